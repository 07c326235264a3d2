"""Keys are timed when they were struck, not when the program got round to
them. One xdotool call types x, y and z 300 ms apart, once undisturbed and
once with the program stopped (SIGSTOP) from about 0.1 s to 0.9 s after the
first key, so that y and z wait in its queue and are handled together. Both
runs must read the same intervals, within 3 ms."""

import os
import signal
import subprocess
import time

from harness import Session, check, poll, run

LINE = "xyz"
# Debian's xdotool (3.20160805) sends the key presses of `type` half its
# --delay apart: 600 sends them 300 ms apart.
DELAY_MS = 600
STOP_AT, CONT_AT = 0.1, 0.9  # seconds after the first key
TOLERANCE = 0.003


def intervals(session, binary, stall):
    program = session.launch(binary, log_name=f"tastoro-{'stalled' if stall else 'undisturbed'}.log")
    a11y = program.a11y
    program.enter_reference_line(LINE)
    program.click_edit2()
    poll(lambda: a11y.has_state("text", "Typing box", a11y.Atspi.StateType.FOCUSED), 5,
         "the focus in the typing box")

    typist = subprocess.Popen(["xdotool", "type", "--delay", str(DELAY_MS), LINE],
                              env=session.env, stdin=subprocess.DEVNULL)
    try:
        if stall:
            # xdotool sends its first key within a few milliseconds of starting.
            start = time.monotonic()
            time.sleep(STOP_AT)
            os.kill(program.process.pid, signal.SIGSTOP)
            try:
                time.sleep(CONT_AT - (time.monotonic() - start))
            finally:
                os.kill(program.process.pid, signal.SIGCONT)
        typist.wait(10)
    finally:
        if typist.poll() is None:
            typist.kill()
            typist.wait()
    check(typist.returncode == 0, f"xdotool type exited {typist.returncode}")

    poll(lambda: a11y.figures()["Number of characters.."] == str(len(LINE)), 5, "the statistics")
    table = a11y.table()
    check(len(table) == 2 * (len(LINE) - 1), f"the interval table reads {table}")
    program.close_window()
    program.wait_exit()
    return [float(table[i].split("  ")[0]) for i in range(1, len(table), 2)]


def test(binary, workdir):
    with Session(workdir) as session:
        undisturbed = intervals(session, binary, stall=False)
        stalled = intervals(session, binary, stall=True)
    print(f"undisturbed {undisturbed} s, stopped from {STOP_AT} s to {CONT_AT} s {stalled} s")
    for i, (calm, held_up) in enumerate(zip(undisturbed, stalled), 1):
        check(abs(calm - held_up) <= TOLERANCE + 1e-9,
              f"interval {i} reads {held_up} s with the program stopped, {calm} s undisturbed")


if __name__ == "__main__":
    run(test, "stall")
