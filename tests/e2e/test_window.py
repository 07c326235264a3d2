"""The program opens its window titled "Tastoro" at 820 x 537 client pixels,
centred, keeps running while the window is open, and ends cleanly when the
window is closed the way a window manager closes it."""

import time

from harness import CLIENT_SIZE, Session, check, run


def test(binary, workdir):
    with Session(workdir, accessibility=False) as session:
        program = session.launch(binary)
        title = session.xdotool("getwindowname", program.window)
        check(title == "Tastoro", f"window title is {title!r}")
        geometry = program.geometry()
        size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        check(size == CLIENT_SIZE, f"client size is {size}, expected {CLIENT_SIZE}")
        # Centred on the 1280 x 1024 screen, give or take the odd pixel.
        position = (int(geometry["X"]), int(geometry["Y"]))
        centred = ((1280 - CLIENT_SIZE[0]) // 2, (1024 - CLIENT_SIZE[1]) // 2)
        check(all(abs(p - c) <= 1 for p, c in zip(position, centred)),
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


if __name__ == "__main__":
    run(test, "window")
