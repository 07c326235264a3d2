"""The CSV export of awkward lines reads back, with Python's csv module, into
exactly the characters, positions and intervals of the trials, each row
naming its trial and the character its interval ends on."""

import csv
import io
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal

LINES = [
    "plain line",
    "a,b,c",
    'say "hi"',
    "two\nlines\r\nend",
    "ёжик в тумане",
    "emoji 😀 and 𝄞 clef",
    "=SUM(A1:A2)",
    "+-@=",
    '",\n',
    "  spaces  ",
]


def fixed4(value):
    return Decimal(value).quantize(Decimal("0.0001"), rounding=ROUND_HALF_UP)


def main():
    out = subprocess.run([sys.argv[1], *LINES], check=True, stdout=subprocess.PIPE).stdout
    text = out.decode("utf-8")  # strict: the file must be valid UTF-8
    assert not text.startswith("\ufeff"), "the file starts with a byte-order mark"
    assert "\r\n" in text
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    assert rows[0] == ["finished_utc", "position", "character", "interval_ms", "deviation_s",
                       "hold_ms", "refused_before", "trial", "next_character", "beat_ms"], rows[0]
    rows = rows[1:]
    expected = []
    for i, line in enumerate(LINES, start=1):
        intervals = [100 + 37 * k for k in range(len(line) - 1)]
        mean = fixed4(Decimal(sum(intervals)) / 1000 / (len(line) - 1))
        for k, ms in enumerate(intervals):
            deviation = fixed4(mean - Decimal(ms) / 1000)
            expected.append((f"2026-12-16T06:20:0{i % 10}.125Z", str(k + 1), line[k], str(ms), deviation,
                             str(i), line[k + 1]))
    assert len(rows) == len(expected), f"{len(rows)} rows, expected {len(expected)}"
    for row, (finished, position, character, ms, deviation, trial, following) in zip(rows, expected):
        assert row[:4] == [finished, position, character, ms], f"{row} != {[finished, position, character, ms]}"
        assert "," not in row[4] and Decimal(row[4]) == deviation, f"deviation {row[4]!r}, expected {deviation}"
        assert row[5:7] == ["", ""], f"no journal, yet {row[5:7]}"
        assert row[7:] == [trial, following, ""], f"{row[7:]} != {[trial, following, '']}"
    print(f"{len(rows)} rows read back")


if __name__ == "__main__":
    main()
