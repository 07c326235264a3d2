"""The cover strip over a practice line, checked in screenshots. After k
accepted characters exactly k + 1 characters of the line must show: the strip
is one uniform rectangle whose left edge lies on the boundary after character
k + 1, and every visible character sits in its own 13-pixel cell.

With --scale 2 the program runs with QT_SCALE_FACTOR=2, where every length
doubles on the screen; the screen is 2560 x 2048 so the doubled window fits.
"""

import argparse
import os
import sys

from harness import (BUTTON3, CHBX1, EDIT1, STRIP_COLOUR, STRIP_HEIGHT, STRIP_TOP, TEXT_INSET,
                     CHAR_WIDTH, YELLOW, Session, TestFailure, check, poll, run)

SHOTS = (0, 1, 10, 59)
TEXT_BOTTOM = 40  # the typing box lies over the reference line from here down


def strip_problem(image, program, line, visible):
    """Why the picture does not show exactly `visible` characters, or None."""
    px = program.px
    text_left = EDIT1[0] + TEXT_INSET
    edit_right = px(EDIT1[0] + EDIT1[2])
    text_rows = range(px(STRIP_TOP), px(TEXT_BOTTOM))
    strip_rows = range(px(STRIP_TOP), px(STRIP_TOP + STRIP_HEIGHT))
    edge = px(text_left + CHAR_WIDTH * visible)

    for x in range(edge, edit_right):
        for y in strip_rows:
            if image.pixel(x, y) != STRIP_COLOUR:
                return (f"pixel ({x}, {y}) right of the boundary after character {visible} is "
                        f"{image.pixel(x, y)}, not the strip's {STRIP_COLOUR}")
    for y in text_rows:
        if image.pixel(edge - 1, y) == STRIP_COLOUR:
            return f"the strip reaches left of x = {edge} (pixel ({edge - 1}, {y}))"

    def ink_columns(left, right):
        return [x for x in range(left, right) if any(image.pixel(x, y) != YELLOW for y in text_rows)]

    # Some glyphs (ъ, for one) reach a pixel into the cell before them, so a
    # space is only required to be blank inside its edges.
    overhang = px(2)
    for i, character in enumerate(line[:visible]):
        left, right = px(text_left + CHAR_WIDTH * i), px(text_left + CHAR_WIDTH * (i + 1))
        if character == " " and ink_columns(left + overhang, right - overhang):
            return f"character {i + 1} is a space but its cell {left}..{right - 1} has ink"
        if character != " " and not ink_columns(left, right):
            return f"character {i + 1} ({character!r}) shows nothing in its cell {left}..{right - 1}"
    # The closing full stop sits in the middle of its cell: after 59
    # characters that pins where the text starts and how wide a character is.
    if visible == len(line) and line.endswith("."):
        left, right = px(text_left + CHAR_WIDTH * (visible - 1)), edge
        dot = ink_columns(left + overhang, right - overhang)
        middle = (dot[0] + dot[-1]) / 2
        if abs(middle - (left + right - 1) / 2) > px(1):
            return (f"the full stop is drawn at {dot[0]}..{dot[-1]}, "
                    f"not in the middle of its cell {left}..{right - 1}")
    return None


def test(binary, workdir, scale):
    screen = "2560x2048x24" if scale != 1 else "1280x1024x24"
    extra_env = {"QT_SCALE_FACTOR": str(scale)} if scale != 1 else {}
    with Session(workdir, screen=screen) as session:
        program = session.launch(binary, extra_env)
        check(program.scale == scale, f"the window is scaled by {program.scale}, expected {scale}")
        a11y = program.a11y

        program.click(BUTTON3[0] + BUTTON3[2] // 2, BUTTON3[1] + BUTTON3[3] // 2)
        line = poll(lambda: (t := a11y.text("Исходная строка")) and t, 5, "the practice line")
        check(len(line) == 60 and line.endswith("."), f"the practice line is {line!r}")
        program.click(CHBX1[0] + 7, CHBX1[1] + CHBX1[3] // 2)
        poll(lambda: a11y.has_state("check box", "закрыть строку", a11y.Atspi.StateType.CHECKED),
             5, "the check box ticked")
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus in the typing box")

        typed = 0
        for accepted in SHOTS:
            if accepted > typed:
                program.type(line[typed:accepted], delay=60)
                typed = accepted
            poll(lambda: a11y.text("Строка набора") == line[:typed], 5,
                 f"{typed} characters in the typing box")
            path = os.path.join(workdir, f"cover_strip_x{scale}_{accepted:02}.png")
            problem = None

            def shows_right_part():
                nonlocal problem
                problem = strip_problem(program.screenshot(path), program, line, accepted + 1)
                return problem is None
            try:
                poll(shows_right_part, 5, f"the strip after {accepted} characters", interval=0.1)
            except TestFailure:
                raise TestFailure(f"after {accepted} characters ({path}): {problem}") from None

        program.type(line[typed:], delay=60)
        poll(lambda: a11y.figures()["Number of characters.."] == "60", 5,
             "the statistics of the practice line")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scale", type=int, default=1)
    args, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]
    name = "cover_strip" if args.scale == 1 else f"cover_strip_x{args.scale}"
    run(lambda binary, workdir: test(binary, workdir, args.scale), name)


if __name__ == "__main__":
    main()
