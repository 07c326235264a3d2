"""Writes the made-up history behind docs/coach-progress.png: 42 trials of
one line typed with the rhythm coach over three and a half weeks, the beat
falling from 320 to 190 ms while the intervals keep closer to it.

    python3 docs/coach_progress_history.py DATA_HOME
    XDG_DATA_HOME=DATA_HOME build/app/tastoro   # Ctrl+H, Alt+П, Alt+Г, Down
"""
import datetime
import os
import random
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from history_file import trial_figures  # noqa: E402  (the figures as the program computes them)

LINE = "привет как дела у тебя всё хорошо спасибо отлично погода тут"
TRIALS = 42


def main(data_home):
    folder = os.path.join(data_home, "tastoro")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "history.sqlite")
    if os.path.exists(path):
        sys.exit(f"{path} exists")
    random.seed(7)
    db = sqlite3.connect(path)
    db.executescript("""
        CREATE TABLE trials (id INTEGER PRIMARY KEY, finished_utc TEXT NOT NULL, line TEXT NOT NULL,
            intervals_ms TEXT NOT NULL, ended_by INTEGER NOT NULL DEFAULT 0, length INTEGER, speed_cpm REAL,
            mean_interval_s REAL, mean_deviation_s REAL, arrhythmia_pct REAL, journal TEXT, step_ms INTEGER,
            profile_id INTEGER NOT NULL DEFAULT 1, beat_ms INTEGER, line_source TEXT);
        CREATE INDEX trials_by_finish ON trials (finished_utc);
        CREATE TABLE profiles (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
        INSERT INTO profiles VALUES (1, 'основной');
        CREATE INDEX trials_by_profile ON trials (profile_id, finished_utc);
        PRAGMA user_version = 4;
    """)
    start = datetime.datetime(2026, 11, 20, 18, 0)
    for i in range(TRIALS):
        progress = i / (TRIALS - 1)
        finished = start + datetime.timedelta(days=0.6 * i, minutes=random.randint(0, 90))
        beat = round(320 - 130 * progress)
        spread = 0.22 - 0.16 * progress
        intervals = [max(40, round(beat * (1 + random.gauss(0, spread)))) for _ in range(len(LINE) - 1)]
        db.execute("INSERT INTO trials (finished_utc, line, intervals_ms, length, speed_cpm, mean_interval_s,"
                   " mean_deviation_s, arrhythmia_pct, beat_ms, line_source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   (finished.strftime("%Y-%m-%dT%H:%M:%S.000Z"), LINE, " ".join(map(str, intervals)),
                    *trial_figures(intervals), beat, "random"))
    db.commit()


if __name__ == "__main__":
    main(sys.argv[1])
