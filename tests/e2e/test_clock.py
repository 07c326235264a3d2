"""Intervals never depend on the time of day. The program and the X server,
whose time the key events carry, run under libfaketime with the wall clock
moved: the first interval crosses local midnight, before the second the
clock is set back an hour, and before the third it jumps a day ahead.
Measured on the time of day they would read about 86,397 s, 3,600 s and
86,400 s; all must read their true durations.

With --server-clock all the X server's monotonic clock, and so its key
events' time stamps, make the same jumps. Stamps that run backwards, or run
a day ahead of the program's own clock, cannot be right: the program's clock
must time those intervals instead."""

import argparse
import os
import sys
import time

from harness import Session, check, poll, run

LIBFAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
LINE = "abcd"
ACROSS_MIDNIGHT = 2.5  # seconds between a and b
AFTER_STEP_BACK = 0.8  # seconds between b and c
AFTER_JUMP = 0.8       # seconds between c and d


def write_offset(path, seconds):
    # Re-read by libfaketime on every clock call (FAKETIME_NO_CACHE).
    with open(path + ".tmp", "w") as f:
        f.write(f"{seconds:+d}\n")
    os.replace(path + ".tmp", path)


def fake_clock(offset_file, monotonic_too):
    env = {
        "LD_PRELOAD": LIBFAKETIME,
        "FAKETIME_TIMESTAMP_FILE": offset_file,
        "FAKETIME_NO_CACHE": "1",
        "TZ": "UTC",
    }
    if not monotonic_too:
        env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
    return env


def test(binary, workdir, server_clock):
    check(os.path.exists(LIBFAKETIME), f"{LIBFAKETIME} is missing (package libfaketime)")
    os.makedirs(workdir, exist_ok=True)
    offset_file = os.path.join(workdir, "faketime")
    write_offset(offset_file, 0)
    # The offset only ever runs with the real clock: a frozen clock can make
    # Xvfb spin in its timer handling.
    with Session(workdir, xvfb_env=fake_clock(offset_file, server_clock == "all")) as session:
        program = session.launch(binary, extra_env={
            **fake_clock(offset_file, False),
            # A sanitizer build wants its runtime first in the library list.
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
        })
        a11y = program.a11y

        program.enter_reference_line(LINE)
        program.click_edit2()

        # The clock to about 23:59:58.5, local (UTC) time.
        now = time.time()
        midnight = (int(now) // 86400 + 1) * 86400
        write_offset(offset_file, round(midnight - 1.5 - now))
        program.type("a", delay=0)
        time.sleep(ACROSS_MIDNIGHT)
        program.type("b", delay=0)
        poll(lambda: a11y.text("Строка набора") == "ab", 5, "'ab' in the typing box")

        write_offset(offset_file, round(midnight - 1.5 - now) - 3600)
        time.sleep(AFTER_STEP_BACK)
        program.type("c", delay=0)
        poll(lambda: a11y.text("Строка набора") == "abc", 5, "'abc' in the typing box")

        write_offset(offset_file, round(midnight - 1.5 - now) + 86400)
        time.sleep(AFTER_JUMP)
        program.type("d", delay=0)
        poll(lambda: a11y.figures()["Number of characters.."] == "4", 5, "the statistics")

        table = a11y.table()
        check(len(table) == 6, f"the interval table reads {table}")
        intervals = [float(table[i].split("  ")[0]) for i in (1, 3, 5)]
        print(f"server clock {server_clock}: across midnight, the step back and the jump ahead "
              f"{intervals} s")
        for what, seconds, expected in zip(("midnight", "the step back", "the jump ahead"),
                                           intervals, (ACROSS_MIDNIGHT, AFTER_STEP_BACK, AFTER_JUMP)):
            check(expected - 0.1 <= seconds <= expected + 1.5,
                  f"the interval across {what} reads {seconds} s, expected about {expected} s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server-clock", choices=("wall", "all"), default="wall")
    args, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]
    name = "clock" if args.server_clock == "wall" else "clock_server_jumps"
    run(lambda binary, workdir: test(binary, workdir, args.server_clock), name)


if __name__ == "__main__":
    main()
