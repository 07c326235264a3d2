"""Overlapping keys at the end of a line: with "ab" as the line, b is still
down when c goes down. c is refused, and the trial ends at the first key-up
after the last accepted character, b's, while c is still held."""

import time

from harness import Session, check, poll, run

LINE = "ab"


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y

        program.enter_reference_line(LINE)

        program.click_edit2()
        program.keydown("a")
        program.keyup("a")
        poll(lambda: a11y.text("Строка набора") == "a", 5, "'a' in the typing box")

        held = []
        try:
            program.keydown("b")
            held.append("b")
            program.keydown("c")
            held.append("c")
            # Both keys down, before the server starts repeating c.
            time.sleep(0.2)
            box = a11y.text("Строка набора")
            check(box == LINE, f"with b and c down the typing box reads {box!r}, expected {LINE!r}")
            figures = a11y.figures()
            check(not any(figures.values()), f"the trial ended before any key-up: {figures}")

            program.keyup("b")
            held.remove("b")
            poll(lambda: a11y.figures()["Number of characters.."] == str(len(LINE)), 5,
                 "the statistics at b's key-up, with c still down")
        finally:
            for key in held:
                program.keyup(key)

        time.sleep(0.2)
        figures = a11y.figures()
        check(figures["Number of characters.."] == str(len(LINE)),
              f"Number of characters reads {figures['Number of characters..']!r} after c's key-up")
        check(a11y.text("Строка набора") == "", "the typing box was not emptied at completion")
        # One interval: it equals the mean, so its deviation is written 0.
        table = a11y.table()
        check(len(table) == 2 and table[0] == "a" and table[1].endswith("  0"),
              f"the interval table reads {table}")
        check(table[1].split("  ")[0] == figures["Total time............"],
              f"the one interval {table[1]!r} is not the total time {figures['Total time............']!r}")


if __name__ == "__main__":
    run(test, "overlapping_keys")
