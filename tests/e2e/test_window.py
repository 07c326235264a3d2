"""The program opens its window titled "Tastoro" at 820 x 537 client pixels,
centred, keeps running while the window is open, and ends cleanly when the
window is closed the way a window manager closes it.

With --scale 2 (QT_SCALE_FACTOR=2) the window, 1640 x 1074 pixels, is larger
than the 1280 x 1024 screen: centred, its title bar would be off the screen,
so it opens in the screen's top-left corner instead."""

import argparse
import sys
import time

from harness import CLIENT_SIZE, Session, check, run

SCREEN = (1280, 1024)


def test(binary, workdir, scale):
    extra_env = {"QT_SCALE_FACTOR": str(scale)} if scale != 1 else {}
    with Session(workdir, accessibility=False) as session:
        program = session.launch(binary, extra_env)
        title = session.xdotool("getwindowname", program.window)
        check(title == "Tastoro", f"window title is {title!r}")
        geometry = program.geometry()
        size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        expected_size = tuple(c * scale for c in CLIENT_SIZE)
        check(size == expected_size, f"client size is {size}, expected {expected_size}")
        # Centred on the screen, give or take the odd pixel, but never
        # starting left of or above it.
        position = (int(geometry["X"]), int(geometry["Y"]))
        centred = tuple(max(0, (s - c) // 2) for s, c in zip(SCREEN, expected_size))
        check(all(abs(p - c) <= 1 for p, c in zip(position, centred)) and min(position) >= 0,
              f"window at {position}, expected about {centred}")

        # Idle with its window open, the program must simply stay.
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            check(program.process.poll() is None,
                  f"tastoro exited with {program.process.returncode} while its window was open")
            time.sleep(0.1)

        program.close_window()
        code = program.wait_exit(10)
        check(code == 0, f"tastoro exited with {code} after its window was closed")
        program.check_no_crash_output()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scale", type=int, default=1)
    args, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]
    name = "window" if args.scale == 1 else f"window_x{args.scale}"
    run(lambda binary, workdir: test(binary, workdir, args.scale), name)


if __name__ == "__main__":
    main()
