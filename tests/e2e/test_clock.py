"""Intervals come from a monotonic clock, not the time of day. The program
runs under libfaketime with its wall clock (and only that) moved: the first
interval crosses local midnight, and before the second the wall clock is set
back an hour. Measured on the time of day they would read about 86,397 s
and 3,600 s; both must read their true durations."""

import os
import time

from harness import Session, check, poll, run

LIBFAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
LINE = "abc"
ACROSS_MIDNIGHT = 2.5  # seconds between a and b
AFTER_STEP_BACK = 0.8  # seconds between b and c


def write_offset(path, seconds):
    # Re-read by libfaketime on every clock call (FAKETIME_NO_CACHE).
    with open(path + ".tmp", "w") as f:
        f.write(f"{seconds:+d}\n")
    os.replace(path + ".tmp", path)


def test(binary, workdir):
    check(os.path.exists(LIBFAKETIME), f"{LIBFAKETIME} is missing (package libfaketime)")
    with Session(workdir) as session:
        offset_file = os.path.join(workdir, "faketime")
        write_offset(offset_file, 0)
        program = session.launch(binary, extra_env={
            "LD_PRELOAD": LIBFAKETIME,
            "FAKETIME_TIMESTAMP_FILE": offset_file,
            "FAKETIME_NO_CACHE": "1",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            "TZ": "UTC",
            # A sanitizer build wants its runtime first in the library list.
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
        })
        a11y = program.a11y

        program.enter_reference_line(LINE)
        program.click_edit2()

        # The program's wall clock to about 23:59:58.5, local (UTC) time.
        now = time.time()
        midnight = (int(now) // 86400 + 1) * 86400
        write_offset(offset_file, round(midnight - 1.5 - now))
        program.type("a", delay=0)
        time.sleep(ACROSS_MIDNIGHT)
        program.type("b", delay=0)
        poll(lambda: a11y.text("Typing box") == "ab", 5, "'ab' in the typing box")

        write_offset(offset_file, round(midnight - 1.5 - now) - 3600)
        time.sleep(AFTER_STEP_BACK)
        program.type("c", delay=0)
        poll(lambda: a11y.figures()["Number of characters.."] == "3", 5, "the statistics")

        table = a11y.table()
        check(len(table) == 4, f"the interval table reads {table}")
        first, second = (float(table[i].split("  ")[0]) for i in (1, 3))
        check(ACROSS_MIDNIGHT - 0.1 <= first <= ACROSS_MIDNIGHT + 1.5,
              f"the interval across midnight reads {first} s, expected about {ACROSS_MIDNIGHT} s")
        check(AFTER_STEP_BACK - 0.1 <= second <= AFTER_STEP_BACK + 1.5,
              f"the interval across the clock step reads {second} s, expected about {AFTER_STEP_BACK} s")


if __name__ == "__main__":
    run(test, "clock")
