"""The rhythm coach in the real program: a tempo of 150 ms kept in the
settings, the coach switched on by Ctrl+B, a line typed with real keys. The
coach's figures under the statistics buttons are those a model works out from
the intervals the table shows, and the kept trial and its CSV export hold the
beat's tempo."""

import os
import sqlite3
import sys
import time
from decimal import ROUND_HALF_UP, Decimal

from harness import Session, check, poll, run

LINE = "asdf jkl;"
BEAT = 150


def model(intervals, beat):
    offsets = [ms - beat for ms in intervals]
    on_beat = sum(1 for o in offsets if abs(o) * 100 <= beat * 10)
    # Halves away from zero, as the program rounds.
    share = (Decimal(100 * on_beat) / len(intervals)).quantize(Decimal(1), rounding=ROUND_HALF_UP)
    mean = (Decimal(sum(abs(o) for o in offsets)) / len(intervals)).quantize(Decimal(1), rounding=ROUND_HALF_UP)
    drift = sum(offsets)
    drift_text = f"+{drift}" if drift > 0 else str(drift)
    return f"В такт: {share} %   Отклонение от такта: {mean} мс   Уход к концу: {drift_text} мс"


def test(binary, workdir, screenshot=None):
    with Session(workdir) as session:
        settings = os.path.join(session.config_home, "tastoro")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "tastoro.conf"), "w", encoding="utf-8") as f:
            f.write(f"[rhythmCoach]\nbeatMs={BEAT}\nadaptive=false\n")
        program = session.launch(binary)
        a11y = program.a11y

        program.enter_reference_line(LINE)
        program.click_edit2()
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus in the typing box")
        program.key("ctrl+b")
        # A checkable button, which Qt's bridge names a check box.
        named = a11y.find_all(name="Ритм-тренер: бит для набора")
        buttons = [n for n in named if n.get_role_name() in ("check box", "toggle button", "push button")]
        check(len(buttons) == 1, f"the coach's button: {[n.get_role_name() for n in named]}")
        coach = buttons[0]
        poll(lambda: coach.get_state_set().contains(a11y.Atspi.StateType.CHECKED), 5, "the coach switched on")
        if screenshot:
            # For the README: the note that the click cannot be heard here (no
            # sound server) gone first, and keys pressed a beat apart (xdotool
            # waits half its delay after each press, half after each release).
            def note_shown():
                return [n for n in a11y.find_all("label") if n.get_name().startswith("Звук ритма")
                        and n.get_state_set().contains(a11y.Atspi.StateType.SHOWING)]
            poll(lambda: not note_shown(), 10, "the sound's note gone")
            program.click_edit2()
            # The mark above the line, mid-trial.
            program.type(LINE[:4], delay=2 * BEAT)
            time.sleep(0.1)
            program.screenshot(screenshot.replace(".png", "-beat.png"))
            program.type(LINE[4:], delay=2 * BEAT)
        else:
            program.type(LINE, delay=BEAT)

        figures = poll(lambda: (f := a11y.figures())["Number of characters.."] and f, 5, "the statistics")
        check(figures["Number of characters.."] == str(len(LINE)), f"figures {figures}")
        table = a11y.table()
        intervals = [int(Decimal(line.split()[0]) * 1000) for line in table[1::2]]
        check(len(intervals) == len(LINE) - 1, f"intervals {intervals}")
        expected = model(intervals, BEAT)

        def shown():
            return sorted({n.get_name() for n in a11y.find_all("label") if n.get_name().startswith("В такт:")})
        labels = poll(shown, 5, "the coach's figures")
        check(labels == [expected], f"the coach shows {labels}, a model of {intervals} at {BEAT} ms gives {expected}")
        if screenshot:
            time.sleep(0.3)
            program.screenshot(screenshot)

        history = os.path.join(session.data_home, "tastoro", "history.sqlite")
        poll(lambda: os.path.exists(history), 10, "the history file")

        def kept():
            db = sqlite3.connect(f"file:{history}?mode=ro", uri=True, timeout=5)
            try:
                return db.execute("SELECT beat_ms, intervals_ms FROM trials").fetchall()
            except sqlite3.OperationalError:
                return []
            finally:
                db.close()
        rows = poll(kept, 10, "the kept trial")
        check(rows[0][0] == BEAT, f"the trial was kept with beat_ms {rows[0][0]!r}")

        # The export says the beat on every row of the trial.
        if not screenshot:
            program.key("ctrl+h")
            poll(lambda: session.visible_windows("^История испытаний — Tastoro$"), 20, "the history window")
            exported = program.export_all_csv(os.path.join(workdir, "coach.csv"))
            beat = exported[0].index("beat_ms")
            check(len(exported) == len(LINE) and {r[beat] for r in exported[1:]} == {str(BEAT)},
                  f"beat_ms exported as {[r[beat] for r in exported[1:]]}")
        program.close_window()
        program.wait_exit()
        program.check_no_crash_output()


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--screenshot":
        shot = os.path.abspath(sys.argv[2])
        del sys.argv[1:3]
        run(lambda binary, workdir: test(binary, workdir, shot), "rhythm_coach")
    else:
        run(test, "rhythm_coach")
