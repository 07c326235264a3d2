"""Every figure of the pairs tab, recomputed from an exported CSV file alone,
matches what the program computes for the same trials.

csv_pairs_sample keeps a known history, exports it and prints the program's
figures per pair as JSON; this script reads only the CSV to count them again
as the README defines them."""

import csv
import json
import math
import statistics
import subprocess
import sys
import tempfile
from collections import defaultdict
from pathlib import Path

PAUSE_OVER_MS = 3000
ENOUGH_CLEAN = 5
INTERVALS_PER_ERROR = 3


def figures_from_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f, strict=True))
    pairs = defaultdict(lambda: {"typed": 0, "clean": [], "errors": 0, "pauses": 0, "checked": 0})
    every_clean = []
    trials = defaultdict(list)
    for row in rows:
        trials[row["trial"]].append(row)
    for trial, trial_rows in trials.items():
        # Rows of a trial are consecutive and in order: position 1, 2, ...
        assert [int(r["position"]) for r in trial_rows] == list(range(1, len(trial_rows) + 1)), trial
        for row in trial_rows:
            pair = pairs[(row["character"], row["next_character"])]
            ms = int(row["interval_ms"])
            pair["typed"] += 1
            if ms > PAUSE_OVER_MS:
                pair["pauses"] += 1
                continue
            journalled = row["refused_before"] != ""
            if journalled:
                pair["checked"] += 1
                if int(row["refused_before"]) > 0:
                    pair["errors"] += 1
                    continue
            pair["clean"].append(ms)
            every_clean.append(ms)
    typist = statistics.median(every_clean) if every_clean else math.nan
    result = {}
    for key, p in pairs.items():
        clean = p["clean"]
        median = statistics.median(clean) if clean else math.nan
        spread = statistics.median(abs(ms - median) for ms in clean) if clean else math.nan
        unevenness = spread / median * 100 if median > 0 else math.nan
        error_rate = p["errors"] / p["checked"] if p["checked"] else math.nan
        too_little = len(clean) < ENOUGH_CLEAN
        weakness = math.nan
        if not too_little and typist > 0 and not math.isnan(median):
            u = 0 if math.isnan(unevenness) else unevenness / 100
            e = 0 if math.isnan(error_rate) else error_rate
            weakness = median / typist * (1 + u) + INTERVALS_PER_ERROR * e
        result[key] = {"typed": p["typed"], "clean": len(clean), "errors": p["errors"], "pauses": p["pauses"],
                       "checked": p["checked"], "median_ms": median, "unevenness_pct": unevenness,
                       "error_rate": error_rate, "too_little_data": too_little, "weakness": weakness}
    ranked = sorted((k for k, f in result.items() if not math.isnan(f["weakness"])),
                    key=lambda k: (-result[k]["weakness"], -result[k]["typed"], k[0], k[1]))
    return typist, result, ["".join(k) for k in ranked], len(trials)


def same(a, b):
    if a is None or (isinstance(a, float) and math.isnan(a)):
        return b is None or (isinstance(b, float) and math.isnan(b))
    if b is None:
        return False
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-12)


def main():
    with tempfile.TemporaryDirectory() as folder:
        csv_path = Path(folder) / "all.csv"
        out = subprocess.run([sys.argv[1], folder, str(csv_path)], check=True, stdout=subprocess.PIPE).stdout
        program = json.loads(out)
        typist, recounted, ranked, trials = figures_from_csv(csv_path)
    assert trials == 120, f"{trials} trials in the file"
    assert same(program["typist_median_ms"], typist), (program["typist_median_ms"], typist)
    assert program["journals_ignored"] == 1, program["journals_ignored"]
    expected = {(p["first"], p["second"]): p for p in program["pairs"]}
    assert set(expected) == set(recounted), set(expected) ^ set(recounted)
    for key in (" t", "t ", "a,", ",b", ' "', 'c"', "ёж", "ж "):
        assert key in {"".join(k) for k in recounted}, f"pair {key!r} missing"
    for key, mine in recounted.items():
        theirs = expected[key]
        for name, value in mine.items():
            if name == "too_little_data" or isinstance(value, int):
                assert theirs[name] == value, f"{key} {name}: program {theirs[name]}, file {value}"
            else:
                assert same(theirs[name], value), f"{key} {name}: program {theirs[name]}, file {value}"
    assert sum(p["errors"] for p in recounted.values()) > 0 and sum(p["pauses"] for p in recounted.values()) > 0
    assert program["ranked"] == ranked, "the ranking differs"
    print(f"{len(recounted)} pairs over {trials} trials recomputed from the file alone")


if __name__ == "__main__":
    main()
