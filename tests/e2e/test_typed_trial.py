"""A whole trial typed with real keys: the reference line typed into the
yellow box, then retyped in the typing box with a wrong character in the
middle. The wrong character never reaches the box, and the key-up after the
last character shows the statistics and the interval table."""

import re
import subprocess
import time

from harness import ENGLISH_ROWS, Session, check, poll, run

LINE = "xyz abc"
TYPED = "xyzq abc"  # q is refused


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y

        program.enter_reference_line(LINE)

        program.click_edit2()
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus in the typing box")
        # Watch the box while xdotool types: every text seen must be a part
        # of the line already typed, never one holding the refused q.
        typist = subprocess.Popen(["xdotool", "type", "--delay", "120", "--", TYPED],
                                  env=session.env, stdin=subprocess.DEVNULL)
        seen = []
        try:
            while typist.poll() is None:
                text = a11y.text("Строка набора")
                if not seen or seen[-1] != text:
                    seen.append(text)
                time.sleep(0.01)
        finally:
            if typist.poll() is None:
                typist.kill()
            typist.wait()
        check(typist.returncode == 0, f"xdotool type exited {typist.returncode}")
        check(all(LINE.startswith(text) for text in seen),
              f"the typing box held {seen}; a refused character got in")
        check(any(seen), "the typing box was never seen holding any text while typing")

        figures = poll(lambda: (f := a11y.figures())["Number of characters.."] and f, 5,
                       "the statistics")
        check(figures["Number of characters.."] == str(len(LINE)),
              f"Number of characters reads {figures['Number of characters..']!r}")
        for caption in ENGLISH_ROWS:
            check(figures[caption], f"{caption!r} is empty after the trial")
        check(a11y.text("Строка набора") == "", "the typing box was not emptied at completion")

        table = a11y.table()
        check(len(table) == 2 * (len(LINE) - 1),
              f"the interval table has {len(table)} lines, expected {2 * (len(LINE) - 1)}: {table}")
        check(table[0::2] == list(LINE[:-1]),
              f"the table's character lines are {table[0::2]}, expected {list(LINE[:-1])}")
        for value_line in table[1::2]:
            check(re.fullmatch(r"\d+(\.\d{1,3})?  -?\d+(\.\d{1,4})?", value_line),
                  f"table line {value_line!r} is not 'interval  deviation'")


if __name__ == "__main__":
    run(test, "typed_trial")
