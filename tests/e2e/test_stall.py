"""Keys are timed when they were struck, not when the program got round to
them. One xdotool call types x, y and z 300 ms apart, once undisturbed and
once with the program stopped (SIGSTOP) from about 0.1 s to 0.9 s after the
first key, so that y and z wait in its queue and are handled together.

In both runs the intervals must be those between the time stamps the X server
gave the keys, which xev reads from the same window; and the stopped run must
read within 3 ms of the undisturbed one. On a loaded machine xdotool itself
may send a key late, which moves its stamp in both readings alike: that much
more difference between the runs is the keys', not the program's."""

import os
import re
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


def key_presses(log_path):
    """(server time, key name) of each KeyPress event that xev printed."""
    with open(log_path) as f:
        found = re.findall(r"KeyPress event,.*?time (\d+),.*?\(keysym 0x[0-9a-f]+, (\w+)\)", f.read(), re.S)
    return [(int(t), name) for t, name in found]


def stamped_intervals(log_path):
    """Seconds between the presses of the line's keys, by their server time."""
    times = [t for t, name in key_presses(log_path) if name in LINE]
    check(len(times) == len(LINE), f"xev saw {len(times)} presses of the line's keys, expected {len(LINE)}")
    return [(b - a) / 1000 for a, b in zip(times, times[1:])]


def intervals(session, binary, stall):
    """The table's intervals and those of the keys' stamps, in seconds."""
    run_name = "stalled" if stall else "undisturbed"
    program = session.launch(binary, log_name=f"tastoro-{run_name}.log")
    a11y = program.a11y
    program.enter_reference_line(LINE)
    program.click_edit2()
    poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
         "the focus in the typing box")

    # Key events go to every client that asks for them on the window.
    xev_log = os.path.join(session.workdir, f"xev-{run_name}.log")
    xev = session._spawn(["stdbuf", "-oL", "xev", "-id", program.window, "-event", "keyboard"],
                         stdout=session._log(os.path.basename(xev_log)), stderr=subprocess.STDOUT)
    # Until xev listens: a Shift stroke starts the trial, but is no character.
    def xev_listens():
        program.key("shift")
        return any(name.startswith("Shift") for _, name in key_presses(xev_log))
    poll(xev_listens, 5, "xev to see a key", interval=0.1)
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
    session._stop(xev)
    read = [float(table[i].split("  ")[0]) for i in range(1, len(table), 2)]
    return read, stamped_intervals(xev_log)


def test(binary, workdir):
    with Session(workdir) as session:
        undisturbed, calm_keys = intervals(session, binary, stall=False)
        stalled, held_keys = intervals(session, binary, stall=True)
    print(f"undisturbed: table {undisturbed} s, key stamps {calm_keys} s; "
          f"stopped from {STOP_AT} s to {CONT_AT} s: table {stalled} s, key stamps {held_keys} s")
    check(stalled == held_keys, f"stopped, the table reads {stalled} s, the keys' stamps {held_keys} s")
    check(undisturbed == calm_keys, f"undisturbed, the table reads {undisturbed} s, the keys' stamps {calm_keys} s")
    for i, (calm, held_up, a, b) in enumerate(zip(undisturbed, stalled, calm_keys, held_keys), 1):
        check(abs(calm - held_up) <= TOLERANCE + abs(a - b) + 1e-9,
              f"interval {i} reads {held_up} s with the program stopped, {calm} s undisturbed")


if __name__ == "__main__":
    run(test, "stall")
