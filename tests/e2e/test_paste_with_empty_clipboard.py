"""Pasting with nothing to paste. In a fresh X session no program owns the
clipboard or the primary selection; Ctrl+V, Shift+Insert and a middle click
in each text box must leave the program running and the boxes unchanged."""

from harness import CHBX1, EDIT1, EDIT2, MEMO1, MEMO3, Session, check, poll, run

# Box: accessible name and a point inside it, in layout coordinates. The
# cover strip, shown last, lies over the reference line.
BOXES = {
    "Таблица интервалов": (MEMO1[0] + 100, MEMO1[1] + 100),
    "Справка": (MEMO3[0] + 200, MEMO3[1] + 100),
    "Исходная строка": (EDIT1[0] + 700, EDIT1[1] + 14),
    "Строка набора": (EDIT2[0] + 700, EDIT2[1] + 14),
    "Закрывающая строка": (EDIT1[0] + 700, EDIT1[1] + 14),
}


def test(binary, workdir):
    with Session(workdir) as session:
        check(session.selection("clipboard") is None and session.selection("primary") is None,
              "something owns a selection in the fresh session")
        program = session.launch(binary)
        a11y = program.a11y
        program.enter_reference_line("ab")
        for name, (x, y) in BOXES.items():
            if name == "Закрывающая строка":
                program.click(CHBX1[0] + 7, CHBX1[1] + CHBX1[3] // 2)
                poll(lambda: a11y.has_state("check box", "закрыть строку", a11y.Atspi.StateType.CHECKED),
                     5, "the strip shown")
            before = a11y.text(name)
            program.click(x, y)
            poll(lambda: a11y.has_state("text", name, a11y.Atspi.StateType.FOCUSED), 5,
                 f"the focus in {name}")
            for keys in ("ctrl+v", "shift+Insert"):
                program.key(keys)
                program.check_running(f"{keys} in {name}")
            program.click(x, y, button=2)
            program.check_running(f"a middle click in {name}")
            check(a11y.text(name) == before, f"{name} changed from {before!r} to {a11y.text(name)!r}")


if __name__ == "__main__":
    run(test, "paste_with_empty_clipboard")
