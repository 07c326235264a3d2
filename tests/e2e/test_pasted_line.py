"""Lines pasted or dropped into the yellow box can be typed back with real
keys: a copied line with its line break, one with a tab and CR LF pasted by
the middle button, two lines dragged from the interval table, and one in
decomposed form ("e" + U+0301) typed with keys that send the composed "é"."""

from harness import EDIT1, MEMO1, Session, TestFailure, check, poll, run


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y

        def trial(line, typed, characters):
            poll(lambda: a11y.text("Исходная строка") == line, 5, f"the reference line {line!r}")
            program.click_edit2()
            poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
                 "the focus in the typing box")
            program.type(typed, delay=150)
            try:
                poll(lambda: a11y.figures()["Number of characters.."] == str(characters), 5,
                     f"the figures of {line!r}")
            except TestFailure:
                raise TestFailure(f"no figures after typing {typed!r} on the line {line!r}; "
                                     f"the typing box holds {a11y.text('Строка набора')!r}") from None
            table = a11y.table()
            check(len(table) == 2 * (characters - 1) and all(table), f"the interval table reads {table}")

        def empty_reference_line():
            program.click_edit1()
            program.key("ctrl+a", "BackSpace")
            poll(lambda: a11y.text("Исходная строка") == "", 5, "the reference line emptied")

        session.own_selection("clipboard", "hello\n")
        program.click_edit1()
        program.key("ctrl+v")
        trial("hello", "hello", 5)

        empty_reference_line()
        session.own_selection("primary", "wor\tld\r\n")
        program.click(EDIT1[0] + 400, EDIT1[1] + 14, button=2)
        trial("wor ld", "wor ld", 6)

        empty_reference_line()
        program.click(MEMO1[0] + 50, MEMO1[1] + 50)
        program.key("ctrl+a")  # over the last trial's table
        program.type("dro")
        program.key("Return", "p", "Return")
        program.key("ctrl+a")
        poll(lambda: a11y.text("Таблица интервалов") == "dro\np\n", 5, "two lines in the table")
        program.drag((MEMO1[0] + 9, MEMO1[1] + 7), (EDIT1[0] + 300, EDIT1[1] + 14))
        trial("dro p", "dro p", 5)

        empty_reference_line()
        session.own_selection("clipboard", "e\u0301te\u0301x")
        program.key("ctrl+v")
        trial("e\u0301te\u0301x", "étéx", 4)


if __name__ == "__main__":
    run(test, "pasted_line")
