"""A practice line typed with the keyboard on the wrong layout: the same
physical keys with the US layout active are refused, and after the second
one a note by the typing box asks to switch the layout. Switched to the
Russian layout, the same keys type the line, the note goes and the trial
completes."""

import time

from harness import BUTTON3, Session, check, poll, run

NOTE = "Переключите раскладку клавиатуры"

# X key codes of the Russian letters' keys (the same keys type q, w, e ... on
# the US layout), so that the active layout decides what they type.
KEYCODES = {" ": 65, "ё": 49}
for row, first in (("йцукенгшщзхъ", 24), ("фывапролджэ", 38), ("ячсмитьбю.", 52)):
    for i, c in enumerate(row):
        KEYCODES[c] = first + i


def notes(a11y):
    """The notes shown: labels with the note's name in the showing state."""
    showing = a11y.Atspi.StateType.SHOWING
    return [n for n in a11y.find_all("label", NOTE) if n.get_state_set().contains(showing)]


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y

        program.click(BUTTON3[0] + BUTTON3[2] // 2, BUTTON3[1] + BUTTON3[3] // 2)
        line = poll(lambda: a11y.text("Исходная строка"), 5, "the practice line")
        check(len(line) == 60 and all(c in KEYCODES for c in line), f"unexpected practice line {line!r}")
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus in the typing box")

        # A space types the same on both layouts; start at the first letter.
        start = len(line) - len(line.lstrip(" "))
        keys = [str(KEYCODES[c]) for c in line]
        if start:
            program.key(*keys[:start])
        program.key(keys[start])
        time.sleep(0.3)
        check(not notes(a11y), "the note showed after a single refused key")
        program.key(keys[start])
        note = poll(lambda: (found := notes(a11y)) and found[0], 3, "the note after two refused keys")
        check(a11y.text("Строка набора") == line[:start],
              f"the typing box holds {a11y.text('Строка набора')!r}; a refused character got in")
        check(a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED),
              "the note took the focus from the typing box")
        x, y, _, _ = a11y.extents(note)
        box_x, box_y, _, box_height = a11y.extents(a11y.find("text", "Строка набора"))
        check(box_y + box_height <= y <= box_y + box_height + program.px(10) and abs(x - box_x) <= 1,
              f"the note is at {x},{y}, not just below the typing box at {box_x},{box_y}")
        program.screenshot(f"{workdir}/note.png")

        # xdotool sends a bare key code in the first keyboard group and puts
        # the group back after each call, so neither ISO_Next_Group nor a
        # locked group outlasts it here; putting the Russian layout first is
        # the switch its keys follow.
        session._run(["setxkbmap", "-layout", "ru,us"])
        program.key(keys[start])
        poll(lambda: not notes(a11y), 3, "the note to go at the accepted character")
        program.key(*keys[start + 1:])
        figures = poll(lambda: (f := a11y.figures())["Number of characters.."] and f, 5, "the statistics")
        check(figures["Number of characters.."] == "60",
              f"Number of characters reads {figures['Number of characters..']!r}")


if __name__ == "__main__":
    run(test, "layout_hint")
