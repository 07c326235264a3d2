"""How long the windows stop answering while another history is imported
beside them, in the real program under a private Xvfb: a history of
100,000 trials of 60 characters, the history window open over all of them,
and another history of 100,000 (none alike) imported through the window's
"Импорт истории…" (Ctrl+I, the file dialog, the profile dialog's
"Импортировать" pressed over the accessibility bus). The window
manager's ping goes every 10 ms to the main window and to the history window
from the press that starts the import until the list shows the union and
a few seconds more; nothing asks the program anything over the accessibility
bus meanwhile, as its answers would take the same thread's time. Prints,
for the import and for the list read again after it, the longest answer of
each window and how long the main thread ran and waited for a processor
(on a loaded machine the wait is what the longest answers are made of),
and fails when an answer took over --max-stall-ms.

    python3 bench/import_stall.py build/app/tastoro [--trials 100000]

The histories are made by the test driver (build/tests/history/import_driver),
found beside the program unless --driver says where."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness import Session, TestFailure, check, poll, run  # noqa: E402
from history_file import count_trials  # noqa: E402
from wm_ping import PingLoop  # noqa: E402

HISTORY_TITLE = "История испытаний — Tastoro"
SETTLE_S = 10  # pinged this long after the commit, for the list to be read again and shown


def table_rows(program):
    """Rows of the history window's table."""
    for node in program.a11y.walk(into_tables=False):
        if node.get_role_name() == "table" and node.get_name() == "Испытания":
            return node.get_table_iface().get_n_rows()
    return None


def main_thread_ms(pid):
    """Processor time of the program's main thread so far, and time it spent
    ready to run, waiting for a processor (the scheduler's statistics)."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        running, waiting = f.read().split()[:2]
    return int(running) / 1e6, int(waiting) / 1e6


def longest(loop, start, end):
    """The longest answer to a ping sent between start and end, in ms, and
    when it was sent, in seconds after start."""
    rounds = [(answered, sent) for sent, answered in loop.pinger.rounds if start <= sent < end]
    if not rounds:
        return 0.0, 0.0, 0
    answered, sent = max(rounds)
    return answered * 1000, sent - start, len(rounds)


def test(binary, workdir, trials, driver, max_stall_ms, perf):
    with Session(workdir) as session:
        folder = os.path.join(session.data_home, "tastoro")
        source_folder = os.path.join(workdir, "other-machine")
        shutil.rmtree(source_folder, ignore_errors=True)
        started = time.monotonic()
        subprocess.run([driver, "--make", folder, str(trials)], check=True)
        subprocess.run([driver, "--make", source_folder, str(trials), str(trials)], check=True)
        source = os.path.join(source_folder, "history.sqlite")
        history = os.path.join(folder, "history.sqlite")
        print(f"two histories of {trials} trials made in {time.monotonic() - started:.1f} s")

        program = session.launch(binary)
        program.key("ctrl+h")
        window = poll(lambda: session.visible_windows(f"^{HISTORY_TITLE}$"), 30, "the history window")[0]
        poll(lambda: table_rows(program) == trials, 120, f"{trials} rows in the list", interval=0.5)

        session.xdotool("windowfocus", "--sync", window)
        program.key("ctrl+i")
        dialog = poll(lambda: session.visible_windows("^Импорт истории$"), 20, "the file dialog")[0]
        session.xdotool("windowfocus", "--sync", dialog)
        program.key("ctrl+a")
        program.type(source, delay=20)
        program.key("Return")

        def profile_dialog():
            return [w for w in session.visible_windows("^Импорт истории$") if w != dialog]

        try:
            chooser = poll(profile_dialog, 5, "the profile dialog", interval=0.2)[0]
        except TestFailure:
            program.key("Return")  # the first one closed the file name's completion list
            chooser = poll(profile_dialog, 20, "the profile dialog", interval=0.2)[0]
        check(chooser, "the profile dialog")
        ok = [n for n in program.a11y.walk(into_tables=False) if n.get_role_name() == "push button"
              and n.get_name().replace("&", "") == "Импортировать"]
        check(len(ok) == 1, "the profile dialog's button")
        with PingLoop(session.display, int(program.window)) as main, PingLoop(session.display, int(window)) as side:
            if perf:
                recorder = subprocess.Popen(["perf", "record", "-g", "-q", "-o", perf, "-t", str(program.process.pid)],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.3)
            pid = program.process.pid
            sched = [main_thread_ms(pid)]
            pressed = time.monotonic()
            ok[0].get_action_iface().do_action(0)
            poll(lambda: count_trials(history) == 2 * trials, 300, "the import's commit", interval=0.05)
            committed = time.monotonic()
            sched.append(main_thread_ms(pid))
            # The list is read again beside the window and then shown: the
            # ping keeps going long enough for both.
            time.sleep(SETTLE_S)
            stopped = time.monotonic()
            sched.append(main_thread_ms(pid))
            if perf:
                recorder.send_signal(signal.SIGINT)
                recorder.wait(60)
        rows = table_rows(program)
        check(rows == 2 * trials, f"the list shows {rows} rows")

        print(f"import of {trials} into {trials} committed {committed - pressed:.1f} s after the press; "
              f"load average {os.getloadavg()[0]:.1f}")
        worst = 0.0
        phases = (("during the import", pressed, committed), ("after it, the list read again", committed, stopped))
        for i, (phase, start, end) in enumerate(phases):
            ran, waited = (b - a for a, b in zip(sched[i], sched[i + 1]))
            print(f"{phase}: the main thread ran {ran:.0f} ms and waited {waited:.0f} ms for a processor")
            for name, loop in (("main window", main), ("history window", side)):
                ms, at, count = longest(loop, start, end)
                worst = max(worst, ms)
                print(f"  {name}: {count} pings, the longest {ms:.1f} ms at {at:.2f} s")
        check(worst <= max_stall_ms, f"a window took {worst:.1f} ms to answer (at most {max_stall_ms} ms)")
        program.close_window()
        program.wait_exit(30)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--trials", type=int, default=100_000)
    parser.add_argument("--max-stall-ms", type=float, default=50)
    parser.add_argument("--driver")
    parser.add_argument("--perf", help="a perf.data file: where the main thread spent its time, recorded meanwhile"
                        " (needs perf, Debian's linux-perf, which the set-up does not install)")
    args, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]
    binary = os.path.abspath(rest[0]) if rest else ""
    driver = args.driver or os.path.join(os.path.dirname(os.path.dirname(binary)), "tests", "history", "import_driver")
    perf = args.perf and os.path.abspath(args.perf)
    run(lambda b, workdir: test(b, workdir, args.trials, os.path.abspath(driver), args.max_stall_ms, perf),
        f"import_stall_{args.trials}")


if __name__ == "__main__":
    main()
