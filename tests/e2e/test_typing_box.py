"""The typing box holds exactly the accepted characters, whatever else the
user does to it with real keys and the mouse. Line "abcdef", "ab" typed; then
every paste route (with text on the clipboard and the primary selection),
a drag and drop, Home, Delete and Backspace, and the select-all that comes
with the focus after Tab / Shift+Tab or the check box: the box holds only
what was typed right, new characters land at its end, and the line
completes with the box emptied."""

from harness import CHBX1, EDIT2, MEMO1, Session, TestFailure, check, poll, run


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y
        session.own_selection("clipboard", "XYZ")
        session.own_selection("primary", "PQR")

        program.enter_reference_line("abcdef")
        program.click_edit2()
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus in the typing box")
        program.type("ab")

        def box_holds(text, after):
            # Let the events settle; a late paste would show here.
            try:
                poll(lambda: a11y.text("Строка набора") == text, 3, f"{text!r} in the box")
            except TestFailure:
                raise TestFailure(f"after {after} the typing box holds "
                                     f"{a11y.text('Строка набора')!r}, expected {text!r}") from None

        program.key("shift+Insert")
        program.key("ctrl+v")
        program.click(EDIT2[0] + 300, EDIT2[1] + 14, button=2)
        # The context menu's Paste, by its accelerator; then the menu goes.
        program.click(EDIT2[0] + 300, EDIT2[1] + 14, button=3)
        program.key("p")
        program.key("Escape")
        box_holds("ab", "Shift+Insert, Ctrl+V, a middle click and the context menu's Paste")

        # Text dragged from the interval table onto the box.
        program.click(MEMO1[0] + 50, MEMO1[1] + 50)
        program.type("DRAG")
        program.key("ctrl+a")
        poll(lambda: a11y.text("Таблица интервалов") == "DRAG", 5, "DRAG in the table")
        program.drag((MEMO1[0] + 9, MEMO1[1] + 7), (EDIT2[0] + 300, EDIT2[1] + 14))
        program.check_running("a drag onto the typing box")
        check(a11y.text("Таблица интервалов") == "DRAG", "the text dragged onto the typing box left the table")
        box_holds("ab", "a drag onto the typing box")

        program.click_edit2()
        program.key("Home")
        program.type("c")
        box_holds("abc", "Home, then c")
        program.key("End", "Left", "Delete", "BackSpace")
        box_holds("abc", "End, Left, Delete, Backspace")
        program.key("Tab", "shift+Tab")
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus back in the typing box")
        program.type("d")
        box_holds("abcd", "Tab, Shift+Tab, then d")
        program.click(CHBX1[0] + 7, CHBX1[1] + CHBX1[3] // 2)
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus back in the typing box after the check box")
        program.type("e")
        box_holds("abcde", "the check box, then e")

        program.type("f")
        poll(lambda: a11y.figures()["Number of characters.."] == "6", 5, "the figures of the line")
        check(a11y.text("Строка набора") == "", "the typing box was not emptied at completion")


if __name__ == "__main__":
    run(test, "typing_box")
