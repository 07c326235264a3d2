"""A held key: the line "abca" ends with the key it starts with. After "abc",
"a" is held for 1.5 s, long enough for the X server to repeat it many times.
The repeats are refused characters, not new key strokes: the trial ends once,
at the real release, and no repeat starts a new trial."""

import time

from harness import Session, check, poll, run

LINE = "abca"
HOLD = 1.5


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y

        # First show that this server repeats a held key: in the reference
        # line, which takes every character, holding "a" types many.
        program.click_edit1()
        program.keydown("a")
        time.sleep(HOLD)
        program.keyup("a")
        repeated = poll(lambda: (t := a11y.text("Исходная строка")) and t, 5, "the held key's text")
        check(set(repeated) == {"a"} and len(repeated) >= 5,
              f"holding a for {HOLD} s typed {repeated!r}: the key did not repeat")

        program.key("ctrl+a")
        program.type(LINE, delay=60)
        poll(lambda: a11y.text("Исходная строка") == LINE, 5, f"the reference line {LINE!r}")

        program.click_edit2()
        program.type(LINE[:-1])
        poll(lambda: a11y.text("Строка набора") == LINE[:-1], 5, f"{LINE[:-1]!r} in the typing box")

        program.keydown("a")
        held_since = time.monotonic()
        try:
            # Well into the repeats and still held: the last character is in,
            # the statistics are not.
            time.sleep(1.0)
            box = a11y.text("Строка набора")
            figures = a11y.figures()
        finally:
            time.sleep(max(0.0, HOLD - (time.monotonic() - held_since)))
            program.keyup("a")
        check(box == LINE, f"while a was held the typing box read {box!r}, expected {LINE!r}")
        check(not any(figures.values()), f"the trial ended before the key was released: {figures}")

        poll(lambda: a11y.figures()["Number of characters.."] == str(len(LINE)), 5,
             f"Number of characters to read {len(LINE)}")
        table = a11y.table()
        check(len(table) == 6 and table[0::2] == ["a", "b", "c"],
              f"the interval table after one completion should have 6 lines: {table}")
        # Give any stray repeat time to show itself before looking.
        time.sleep(0.3)
        check(a11y.text("Строка набора") == "",
              f"the typing box holds {a11y.text('Строка набора')!r} after the completion: "
              "a repeat started a new trial")

        # A new trial starts with the next key and takes the first character.
        program.type("a")
        poll(lambda: a11y.text("Строка набора") == "a", 5, "'a' accepted as a new trial's first character")
        check(a11y.figures()["Number of characters.."] == str(len(LINE)),
              "the first character of a new trial changed the statistics")
        check(len(a11y.table()) == 6, "the first character of a new trial changed the table")


if __name__ == "__main__":
    run(test, "held_key")
