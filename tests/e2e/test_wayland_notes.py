"""Where the program's two notes land on a Wayland output, found in a
screenshot of the whole output: the Caps Lock note just below the typing
box, and the note that the history is not being saved just below the
window, or, where the screen has no room below (a tiled window filling the
output), inside the output over the window's bottom edge; with sway's
decorations and with Qt's own. A Wayland client does not know where its
window is, so a note placed from a screen position it believes in lands
elsewhere."""

import os

from harness import YELLOW, check, poll, run
from wayland_session import CAPS_LOCK, TOOLTIP_BASE, WaylandSession, content_rect

CAPS_NOTE = "Не включён ли Caps Lock?"
LINE = "abc"

# name, sway's rule for the program's windows, whether the screen has room
# below the window. One sway runs them all, as AT-SPI keeps to the first
# accessibility bus of the test; each case's rule is added after the last.
CASES = [
    ("tiled window filling the output", "floating disable", False),
    ("floating window of its own size", "floating enable", True),
    # Decorations drawn by Qt, as under compositors that draw none: the
    # window's frame is then Qt's own.
    ("floating, decorated by the program", "border csd", True),
]


def colour_rect(image, colour):
    """The smallest rectangle around every pixel of exactly `colour`:
    x, y, width, height; None when there is none."""
    colour = bytes(colour)
    row_bytes = image.width * 3
    xs, ys = [], []
    for y in range(image.height):
        row = image.data[y * row_bytes:(y + 1) * row_bytes]
        if colour not in row:
            continue
        hits = [x for x in range(image.width) if row[3 * x:3 * x + 3] == colour]
        if hits:
            xs += [hits[0], hits[-1]]
            ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def note_rect(image):
    """The note on the output, its one-pixel frame included."""
    inside = colour_rect(image, TOOLTIP_BASE)
    return inside and (inside[0] - 1, inside[1] - 1, inside[2] + 2, inside[3] + 2)


def window_origin(image, a11y):
    """Where the window's own coordinates start on the output, found from
    the yellow reference line inside its one-pixel border: with decorations
    drawn by the program, sway's window rectangle holds them too."""
    x, y, _, _ = colour_rect(image, YELLOW)
    line_x, line_y, _, _ = a11y.extents(a11y.find("text", "Исходная строка"))
    return x - 1 - line_x, y - 1 - line_y


def check_place(what, rect, expected_left, expected_top, shot):
    x, y, _, _ = rect
    check(abs(x - expected_left) <= 1 and abs(y - expected_top) <= 1,
          f"{what} is at {x},{y} on the output, expected {expected_left},{expected_top} (see {shot})")


def one_case(session, binary, case, name, rule, room_below):
    workdir = session.workdir
    session.swaymsg(f'for_window [app_id="^org\\.tastoro\\.Tastoro$"] {rule}')
    blocker = os.path.join(workdir, "data-is-a-file")
    with open(blocker, "w"):
        pass
    program = session.launch(binary, extra_env={"XDG_DATA_HOME": blocker}, log_name=f"tastoro-{case}.log")
    program.wait_active()
    a11y = program.a11y
    keyboard = session.keyboard
    left, top, width, height = content_rect(program.view("Tastoro"))
    program.enter_reference_line(LINE)

    keyboard.tap(CAPS_LOCK)
    keyboard.type(LINE[0] * 2)  # the first character twice, in the wrong case
    showing = a11y.Atspi.StateType.SHOWING
    poll(lambda: any(n.get_state_set().contains(showing) for n in a11y.find_all("label", CAPS_NOTE)),
         5, "the Caps Lock note")
    shot = os.path.join(workdir, f"caps-note-{case}.ppm")

    def caps_note():
        image = session.screenshot(shot)
        rect = note_rect(image)
        return rect and (rect, image)
    rect, image = poll(caps_note, 5, "the Caps Lock note on the output")
    origin_x, origin_y = window_origin(image, a11y)
    box_x, box_y, _, box_height = a11y.extents(a11y.find("text", "Строка набора"))
    check_place(f"{name}: the Caps Lock note", rect, origin_x + box_x, origin_y + box_y + box_height + 2, shot)

    keyboard.tap(CAPS_LOCK)
    keyboard.type(LINE)
    poll(lambda: a11y.figures()["Number of characters.."] == str(len(LINE)), 5, "the trial's figures")
    shot = os.path.join(workdir, f"history-note-{case}.ppm")
    # The Caps Lock note has gone at the first accepted key; the one
    # showing now is the history's.
    rect = poll(lambda: (r := note_rect(session.screenshot(shot))) and r[1] > origin_y + box_y + box_height + 10
                and r, 10, "the history's note on the output")
    output = session.outputs()[0]["rect"]
    x, y, note_width, note_height = rect
    check(x >= 0 and y >= 0 and x + note_width <= output["width"] and y + note_height <= output["height"],
          f"{name}: the history's note at {x},{y} size {note_width}x{note_height} is not wholly on the output")
    if room_below:
        # 4 px below the window's last row.
        check_place(f"{name}: the history's note", rect, left + 8, top + height + 3, shot)
    else:
        # Kept on the output by the compositor, over the window's bottom edge.
        check(abs(x - (left + 8)) <= 1 and top + height - note_height - 10 <= y,
              f"{name}: the history's note is at {x},{y}, not at the bottom left of the window "
              f"at {left},{top} size {width}x{height} (see {shot})")
    program.check_running("the notes")
    program.close_window()
    program.wait_exit()


def test(binary, workdir):
    with WaylandSession(workdir, os.environ["TASTORO_VIRTUAL_KEYBOARD"]) as session:
        for case, (name, rule, room_below) in enumerate(CASES, 1):
            one_case(session, binary, case, name, rule, room_below)


if __name__ == "__main__":
    run(test, "wayland_notes")
