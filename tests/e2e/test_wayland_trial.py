"""Trials typed natively on Wayland with key time stamps the test chooses.
The compositor hands each key's stamp to the program as the moment the key
was struck, so the intervals are exactly those of the stamps however the
keys were delivered: as struck, late and spread out, or held back and then
delivered in a burst. A trial whose keys share one stamp ends with the
error box. The trials are then in the history window (Ctrl+H), whose
question and file dialogs open too; every window lies on the output."""

import os
import time

from harness import TestFailure, check, expected_statistics, poll, run
from test_history import history_rows
from wayland_session import CTRL, DELETE, ENTER, ESCAPE, KEY_CODES, WaylandSession, content_rect

# name, line, intervals between the keys' stamps (ms), gap between their
# deliveries (ms; None: as stamped), how long before the first delivery the
# first key was stamped (ms).
CASES = [
    ("as struck", "fgh jkl", [180, 240, 310, 150, 275, 205], None, 0),
    ("late and spread out", "qwer", [95, 130, 110], 450, 1500),
    ("held back, then in a burst", "asdf", [250, 250, 250], 30, 1000),
]
SPEED = "Average speed (cpm)..."


def type_stamped(keyboard, line, intervals, delivery, lag):
    stamp = keyboard.now() - lag
    for i, character in enumerate(line):
        if i:
            stamp += intervals[i - 1]
            time.sleep((intervals[i - 1] if delivery is None else delivery) / 1000)
        code = KEY_CODES[character]
        keyboard.send(stamp, code, True)
        keyboard.send(stamp + 20, code, False)


def check_on_output(session, view):
    x, y, width, height = content_rect(view)
    output = session.outputs()[0]["rect"]
    check(x >= 0 and y >= 0 and x + width <= output["width"] and y + height <= output["height"],
          f"the window {view['name']!r} at {x},{y} size {width}x{height} is not wholly on the "
          f"{output['width']}x{output['height']} output")


def dialog(program, title, close_key=ESCAPE):
    """Checks that the window `title` opened on the output, then closes it with a key."""
    view = program.view(title)
    check_on_output(program.session, view)
    program.session.keyboard.tap(close_key)
    poll(lambda: not [v for v in program.session.views() if v.get("name") == title], 5,
         f"the window {title!r} to close")


def test(binary, workdir):
    with WaylandSession(workdir, os.environ["TASTORO_VIRTUAL_KEYBOARD"]) as session:
        program = session.launch(binary)
        check_on_output(session, program.view("Tastoro"))
        program.wait_active()
        a11y = program.a11y
        keyboard = session.keyboard

        speeds = []
        for name, line, intervals, delivery, lag in CASES:
            program.enter_reference_line(line)
            type_stamped(keyboard, line, intervals, delivery, lag)
            figures, table = expected_statistics(line, [f"{ms / 1000:.3f}" for ms in intervals])
            try:
                poll(lambda: a11y.table() == table, 5, "the table")
            except TestFailure:
                raise TestFailure(f"{name}: keys stamped {intervals} ms apart gave the table "
                                  f"{a11y.table()}, expected {table}")
            shown = a11y.figures()
            check(shown == figures, f"{name}: the figures are {shown}, expected {figures}")
            speeds.append(shown[SPEED])

        # Both keys at one moment: no speed can be computed.
        program.enter_reference_line("ab")
        stamp = keyboard.now()
        for character in "ab":
            keyboard.send(stamp, KEY_CODES[character], True)
            keyboard.send(stamp + 20, KEY_CODES[character], False)
        dialog(program, "tastoro", close_key=ENTER)
        program.wait_active()

        keyboard.chord(CTRL, KEY_CODES["h"])
        history = program.view("История испытаний — Tastoro")
        check_on_output(session, history)
        rows = history_rows(program, len(CASES) + 1)
        check([r[3] for r in rows] == [""] + speeds[::-1],
              f"the history lists the speeds {[r[3] for r in rows]}, newest first; the window showed {speeds}")
        keyboard.tap(DELETE)
        dialog(program, "История испытаний")
        keyboard.chord(CTRL, KEY_CODES["e"])
        dialog(program, "Экспорт в CSV")
        program.check_running("the dialogs")


if __name__ == "__main__":
    run(test, "wayland_trial")
