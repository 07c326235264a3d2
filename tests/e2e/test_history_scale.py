"""The history at scale, end to end. A history of many trials (20,000 by
default; --trials 100000 for the full size, on demand) is written in the
program's own layout before it starts. Ctrl+H opens the history window over
all of them and Escape closes it (with --never-opened it is left closed, and
the trial loads the history's module); then a trial typed with real keys
must leave the main window answering: from the trial's end until it is
saved, the window manager's ping comes back within --max-stall-ms (50 ms)
every time.
Last, "Экспорт всех в CSV…" through the file dialog shows a progress dialog
and writes a file that Python's csv reads back, the typed trial last.

With --weak-line the trials, with their keystroke journals, all finished in
the last 30 days instead: Ctrl+L must bring a line for the weak pairs while
the main window's ping comes back within --max-stall-ms from the key on,
twice (the first also opens the file and reads the dictionary).

    python3 tests/e2e/test_history_scale.py --trials 100000 build/app/tastoro
    python3 tests/e2e/test_history_scale.py --weak-line --trials 100000 build/app/tastoro"""

import argparse
import csv
import os
import sys
import time

from harness import Session, TestFailure, check, poll, run
from history_file import count_trials, write_history
from wm_ping import PingLoop

LINE = "fgh jkl"
HISTORY_TITLE = "История испытаний — Tastoro"


def history_table(program, rows, timeout):
    def read():
        tables = [n for n in program.a11y.walk(into_tables=False) if n.get_role_name() == "table" and n.get_name() == "Испытания"]
        return tables and tables[0].get_table_iface().get_n_rows() == rows
    poll(read, timeout, f"{rows} rows in the history window's table", interval=0.2)


def test(binary, workdir, trials, max_stall_ms, never_opened):
    export = os.path.join(workdir, "all-trials.csv")
    if os.path.exists(export):
        os.remove(export)
    with Session(workdir) as session:
        history = os.path.join(session.data_home, "tastoro", "history.sqlite")
        started = time.monotonic()
        write_history(history, trials)
        print(f"{trials} trials written in {time.monotonic() - started:.1f} s")
        program = session.launch(binary)
        program.enter_reference_line(LINE)
        # Found now, while the tree is small; read again after the trial.
        program.a11y.figures()

        if not never_opened:
            program.key("ctrl+h")
            window = poll(lambda: session.visible_windows(f"^{HISTORY_TITLE}$"), 20, "the history window")[0]
            history_table(program, trials, 60)
            session.xdotool("windowfocus", "--sync", window)
            program.key("Escape")
            poll(lambda: not session.visible_windows(f"^{HISTORY_TITLE}$"), 10, "the history window to close")

        session.xdotool("windowfocus", "--sync", program.window)
        program.click_edit2()
        # Nothing else asks the program anything meanwhile: its answers over
        # the accessibility bus would take the same thread's time.
        with PingLoop(session.display, int(program.window)) as pings:
            program.type(LINE, delay=110)
            ended = time.monotonic()
            poll(lambda: count_trials(history) == trials + 1, 30, "the trial saved", interval=0.1)
            saved = time.monotonic()
            time.sleep(1)
        check(program.a11y.figures()["Number of characters.."] == str(len(LINE)), "the figures of the trial")
        longest, when = pings.longest_after(ended)
        answered = [r for s, r in pings.pinger.rounds if s >= ended]
        print(f"after the trial: {len(answered)} pings, the longest {longest * 1000:.1f} ms "
              f"at {(when - ended) * 1000:.0f} ms; saved {(saved - ended) * 1000:.0f} ms after the last key")
        check(longest * 1000 <= max_stall_ms,
              f"the main window took {longest * 1000:.1f} ms to answer, {(when - ended) * 1000:.0f} ms "
              f"after the trial ended (at most {max_stall_ms} ms)")

        # Export of all, through the program's own file dialog.
        program.key("ctrl+h")
        window = poll(lambda: session.visible_windows(f"^{HISTORY_TITLE}$"), 20, "the history window")[0]
        history_table(program, trials + 1, 60)
        button = [n for n in program.a11y.walk(into_tables=False)
                  if n.get_role_name() == "push button" and n.get_name().replace("&", "") == "Экспорт всех в CSV…"]
        check(len(button) == 1, "the export-all button")
        button[0].get_action_iface().do_action(0)
        dialog = poll(lambda: session.visible_windows("Экспорт в CSV"), 10, "the file dialog")[0]
        session.xdotool("windowfocus", "--sync", dialog)
        program.key("ctrl+a")
        program.type(export, delay=20)
        program.key("Return")
        started = time.monotonic()

        # The dialog shows only after a quarter second: a quick export may be
        # done before it would appear.
        def progress_or_file():
            if os.path.exists(export):
                return ["none, the export was done first"]
            return session.visible_windows("^История испытаний$")

        try:
            progress = poll(progress_or_file, 3, "the progress dialog or the exported file", interval=0.02)
        except TestFailure:
            program.key("Return")  # the first one closed the file name's completion list
            started = time.monotonic()
            progress = poll(progress_or_file, 5, "the progress dialog or the exported file", interval=0.02)
        if not os.path.exists(export):
            # The file takes its name only once it is complete.
            poll(lambda: os.path.exists(export), 600, "the exported file", interval=0.2)
        print(f"progress dialog {progress}; export of {trials + 1} trials in {time.monotonic() - started:.1f} s")

        with open(export, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f, strict=True))
        check(rows[0] == ["finished_utc", "position", "character", "interval_ms", "deviation_s",
                          "hold_ms", "refused_before", "trial", "next_character", "beat_ms"],
              f"header {rows[0]}")
        check(len(rows) == 1 + trials * 59 + len(LINE) - 1, f"{len(rows)} rows exported")
        typed = rows[-(len(LINE) - 1):]
        check([r[2] for r in typed] == list(LINE[:-1]), f"the typed trial last: {typed}")
        # Only the typed trial has a journal: its keys' holds are known.
        check(all(r[5].isdigit() for r in typed) and rows[1][5] == "", f"holds {[r[5] for r in typed]}, {rows[1]}")
        check(all(int(r[3]) >= 0 and r[0].endswith("Z") for r in rows[1:]), "every row's interval and time")

        program.close_window()
        program.wait_exit(30)


def main_thread_ms(pid):
    """Processor time of the program's main thread so far, and time it spent
    ready to run, waiting for a processor (the scheduler's statistics)."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        running, waiting = f.read().split()[:2]
    return int(running) / 1e6, int(waiting) / 1e6


def test_weak_line(binary, workdir, trials, max_stall_ms):
    with Session(workdir) as session:
        history = os.path.join(session.data_home, "tastoro", "history.sqlite")
        started = time.monotonic()
        write_history(history, trials, recent=True, journals=True)
        print(f"{trials} recent trials with journals written in {time.monotonic() - started:.1f} s")
        program = session.launch(binary)
        program.enter_reference_line(LINE)
        program.click_edit2()
        previous = LINE
        for attempt in ("first", "second"):
            with PingLoop(session.display, int(program.window)) as pings:
                program.key("ctrl+l")
                pressed = time.monotonic()
                running, waiting = main_thread_ms(program.process.pid)
                # Asked over the accessibility bus now and then only: each
                # question takes the window's thread a moment too.
                line = poll(lambda: (t := program.a11y.text("Исходная строка")) != previous and t, 60,
                            "the weak pairs' line", interval=0.25)
                came = time.monotonic()
                running_after, waiting_after = main_thread_ms(program.process.pid)
                time.sleep(0.5)
            longest, when = pings.longest_after(pressed)
            print(f"{attempt} Ctrl+L: the line {line!r} in {(came - pressed) * 1000:.0f} ms; the longest ping "
                  f"{longest * 1000:.1f} ms at {(when - pressed) * 1000:.0f} ms; meanwhile the main thread ran "
                  f"{running_after - running:.0f} ms and waited {waiting_after - waiting:.0f} ms for a processor")
            check(longest * 1000 <= max_stall_ms,
                  f"the main window took {longest * 1000:.1f} ms to answer, {(when - pressed) * 1000:.0f} ms "
                  f"after the {attempt} Ctrl+L (at most {max_stall_ms} ms)")
            check(" " in line and len(line) <= 60, f"{line!r} is no line of words")
            previous = line
        program.close_window()
        program.wait_exit(30)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--trials", type=int, default=20_000)
    parser.add_argument("--max-stall-ms", type=float, default=50)
    parser.add_argument("--never-opened", action="store_true")
    parser.add_argument("--weak-line", action="store_true")
    args, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]
    if args.weak_line:
        run(lambda binary, workdir: test_weak_line(binary, workdir, args.trials, args.max_stall_ms),
            f"history_scale_weak_line_{args.trials}")
        return
    run(lambda binary, workdir: test(binary, workdir, args.trials, args.max_stall_ms, args.never_opened),
        f"history_scale_{args.trials}{'_never_opened' if args.never_opened else ''}")


if __name__ == "__main__":
    main()
