"""Pasting with nothing to paste, natively on Wayland: in a fresh session
no client has set a selection, and Ctrl+V and Shift+Insert in each text box
must leave the program running and the boxes unchanged."""

import os

from harness import check, poll, run
from wayland_session import CTRL, END, INSERT, KEY_CODES, SHIFT, WaylandSession

# In this order: the cover strip, shown last, lies over the reference line.
BOXES = ("Таблица интервалов", "Справка", "Исходная строка", "Строка набора", "Закрывающая строка")


def test(binary, workdir):
    with WaylandSession(workdir, os.environ["TASTORO_VIRTUAL_KEYBOARD"]) as session:
        program = session.launch(binary)
        program.wait_active()
        a11y = program.a11y
        keyboard = session.keyboard
        program.enter_reference_line("ab")
        for name in BOXES:
            if name == "Закрывающая строка":
                a11y.find("check box", "закрыть строку").grab_focus()
                keyboard.tap(KEY_CODES[" "])
                poll(lambda: a11y.has_state("check box", "закрыть строку", a11y.Atspi.StateType.CHECKED),
                     5, "the strip shown")
            before = a11y.text(name)
            program.focus(name)
            # Focus from elsewhere than a click selects a line's text, which
            # a paste of nothing would rightly replace; a click would not.
            keyboard.tap(END)
            for modifier, key, keys in ((CTRL, KEY_CODES["v"], "Ctrl+V"), (SHIFT, INSERT, "Shift+Insert")):
                keyboard.chord(modifier, key)
                program.check_running(f"{keys} in {name}")
            check(a11y.text(name) == before, f"{name} changed from {before!r} to {a11y.text(name)!r}")
        # Keys still reach the program after the last paste.
        program.focus("Исходная строка")
        keyboard.tap(END)
        keyboard.type("c")
        poll(lambda: a11y.text("Исходная строка") == "abc", 5, "a key typed after the pastes")


if __name__ == "__main__":
    run(test, "wayland_paste")
