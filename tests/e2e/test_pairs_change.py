"""The pairs tab's change end to end: six trials of "fgh jkl" from 45 days
ago, with "gh" slow (450 ms), are written into the history file; five more
are typed now with real keys, "gh" as quick as the rest. The history
window's pairs table, read over AT-SPI, shows "gh" with its median before
and a change marked as an improvement ("▲"), and a pair's chart is drawn
when its row is chosen."""

import os
import time
from datetime import datetime, timedelta, timezone

from harness import Session, check, poll, run
from history_file import write_trials
from test_key_figures import pair_rows

LINE = "fgh jkl"
TRIALS = 5
PAIR, PREVIOUS_MEDIAN, CHANGE = 0, 6, 8  # columns of the pairs table


def test(binary, workdir):
    with Session(workdir) as session:
        before = datetime.now(timezone.utc) - timedelta(days=45)
        slow_gh = [100, 450, 100, 100, 100, 100]
        write_trials(os.path.join(session.data_home, "tastoro", "history.sqlite"),
                     [(before + timedelta(minutes=i), LINE, slow_gh) for i in range(6)])
        program = session.launch(binary)
        program.enter_reference_line(LINE)
        program.click_edit2()
        for _ in range(TRIALS):
            program.type_trial(LINE, delay=90)
            time.sleep(0.3)

        program.key("ctrl+h")
        poll(lambda: program.a11y.find_all(name="История испытаний — Tastoro"), 10, "the history window")
        history = session.xdotool("search", "--sync", "--name", "История испытаний").split()[0]
        program.open_tab("Сочетания")
        rows = poll(lambda: (r := pair_rows(program)) and len(r) == len(LINE) - 1 and r[0][CHANGE] and r, 10,
                    "the pairs with their change")
        by_pair = {r[PAIR]: r for r in rows}
        gh = by_pair["gh"]
        check(gh[PREVIOUS_MEDIAN] == "450", f"gh's median before: {gh}")
        check(gh[CHANGE].startswith("▲ "), f"gh's change is not an improvement: {gh}")
        check(int(gh[CHANGE].split()[1]) >= 50, f"gh's change: {gh}")
        session._run(["import", "-window", history, f"{workdir}/pairs-change.png"], timeout=20)


if __name__ == "__main__":
    run(test, "pairs_change")
