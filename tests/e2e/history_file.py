"""A trial history written the way the program writes it (history/schema.cpp,
layout 2), quickly enough for tens of thousands of trials: the rows of a
few dozen different trials, with their figures, finished 97 s apart (or 20 s
apart up to now), with or without keystroke journals."""

import os
import random
import sqlite3
from datetime import datetime, timedelta, timezone

LETTERS = "йцукенгшщзхфывапролджэячсмитьбю"
LENGTH = 60


def trial_figures(intervals):
    """The figures the program keeps for a trial of these intervals
    (trial/statistics.cpp): length, speed, mean interval, mean deviation,
    arrhythmia."""
    n = len(intervals) + 1
    total = sum(intervals) / 1000
    mean = round(total / (n - 1), 4)
    deviation = round(sum(abs(mean - ms / 1000) for ms in intervals) / (n - 1), 4)
    return n, n / total * 60, mean, deviation, deviation / mean * 100


def _journal(line, rng):
    """A journal as real typing leaves it: each key's hold, an overlap now
    and then, and one refused key (history/journal_text.h)."""
    words = [f"{'c' if i == 0 else 'e'}{rng.randint(50, 140)}{'+' if i % 7 == 3 else ''}" for i in range(len(line))]
    return " ".join(words) + f" | 20:{ord(line[20]):x}>{ord('x'):x}@{rng.randint(2000, 4000)}"


def write_history(path, count, seed=7, recent=False, journals=False):
    """`count` trials of 60 characters into a new file at `path`: from
    2024 on, or with `recent` the last of them a second ago and all within
    the last 30 days (20,000 trials take 4.6 days, 100,000 23); with
    `journals`, each with its keystroke journal."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rng = random.Random(seed)
    patterns = []
    for _ in range(50):
        line = "".join(rng.choice(LETTERS) for _ in range(LENGTH))
        intervals = [rng.randint(90, 330) for _ in range(LENGTH - 1)]
        patterns.append((line, " ".join(map(str, intervals)), trial_figures(intervals),
                         _journal(line, rng) if journals else None))
    step = 20 if recent else 97
    if recent:
        assert step * count < 30 * 86400, f"{count} trials do not fit the last 30 days"
        start = datetime.now(timezone.utc) - timedelta(seconds=step * count)
    else:
        start = datetime(2024, 1, 1, 8, 0, tzinfo=timezone.utc)
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)

    def rows():
        for i in range(count):
            line, intervals, (n, speed, mean, deviation, arrhythmia), journal = patterns[i % len(patterns)]
            finished = (start + timedelta(seconds=step * i)).strftime("%Y-%m-%dT%H:%M:%S.000Z")
            yield finished, line, intervals, n, speed, mean, deviation, arrhythmia, journal

    _insert(db, rows())
    db.close()


SCHEMA = """
    CREATE TABLE trials (id INTEGER PRIMARY KEY, finished_utc TEXT NOT NULL, line TEXT NOT NULL,
                         intervals_ms TEXT NOT NULL, ended_by INTEGER NOT NULL DEFAULT 0,
                         length INTEGER, speed_cpm REAL, mean_interval_s REAL, mean_deviation_s REAL,
                         arrhythmia_pct REAL, journal TEXT, step_ms INTEGER);
    CREATE INDEX trials_by_finish ON trials (finished_utc);
    PRAGMA user_version = 3;
"""


def _insert(db, rows):
    with db:
        db.executemany("INSERT INTO trials (finished_utc, line, intervals_ms, length, speed_cpm, mean_interval_s,"
                       " mean_deviation_s, arrhythmia_pct, journal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)


def write_trials(path, trials):
    """Trials given as (finished, line, intervals in ms) into a new file at
    `path`, each with a journal of plain holds and no refusal."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)

    def rows():
        for finished, line, intervals in trials:
            journal = " ".join(("c" if i == 0 else "e") + "80" for i in range(len(line)))
            yield (finished.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z"), line,
                   " ".join(map(str, intervals)), *trial_figures(intervals), journal)

    _insert(db, rows())
    db.close()


def count_trials(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
    try:
        return db.execute("SELECT count(*) FROM trials").fetchone()[0]
    finally:
        db.close()
