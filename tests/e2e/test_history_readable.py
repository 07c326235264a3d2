"""The history window read at the size it opens, end to end. A history of
200 trials of the last hours, the newest a line of 43 characters, is written
before the program starts; Ctrl+H opens the window at its own size, and
over AT-SPI: every column heading of the list ("Аритмия", "Шаг", "Ошибки"
among them) lies within the list, the rhythm tab's bars are labelled with
their characters (every bar or every n-th, never "…"), and the pairs tab
shows its "Слабость" column within the table. Screenshots of both tabs are
kept in the work folder."""

import os
import sqlite3

from harness import Session, check, poll, run
from history_file import write_history

HISTORY_TITLE = "История испытаний — Tastoro"
SHORT = 43


def find_all(program, role=None, name=None):
    """Nodes of that role and name, leaving out the tables' cells."""
    return program.a11y.find_all(role, name, into_tables=False)


def write_recent_history(path):
    """200 trials, one every 97 s up to now; the odd ones, the newest among
    them, cut to 43 characters."""
    write_history(path, 200)
    db = sqlite3.connect(path)
    with db:
        db.execute("UPDATE trials SET finished_utc = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (id * 97) || "
                   "' seconds')")
        rows = db.execute("SELECT id, line, intervals_ms FROM trials WHERE id % 2 = 1").fetchall()
        for row_id, line, intervals in rows:
            kept = intervals.split()[:SHORT - 1]
            total = sum(map(int, kept)) / 1000
            mean = total / len(kept)
            deviation = sum(abs(mean - int(ms) / 1000) for ms in kept) / len(kept)
            db.execute("UPDATE trials SET line = ?, intervals_ms = ?, length = ?, speed_cpm = ?, "
                       "mean_interval_s = ?, mean_deviation_s = ?, arrhythmia_pct = ? WHERE id = ?",
                       (line[:SHORT], " ".join(kept), SHORT, SHORT / total * 60, round(mean, 4),
                        round(deviation, 4), deviation / mean * 100, row_id))
    newest = db.execute("SELECT line FROM trials ORDER BY finished_utc DESC LIMIT 1").fetchone()[0]
    db.close()
    return newest


def screen_box(program, node):
    r = node.get_extents(program.a11y.Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def headings(program, table):
    """Each column heading of the table: its text and where it shows."""
    iface = table.get_table_iface()
    found = []
    for column in range(iface.get_n_columns()):
        heading = iface.get_column_header(column)
        check(heading is not None, f"no heading for column {column}")
        found.append((heading.get_name().replace("\n", " "), screen_box(program, heading)))
    return found


def check_headings_inside(program, table, wanted):
    tx, _, tw, _ = screen_box(program, table)
    shown = headings(program, table)
    names = [name for name, _ in shown]
    for name in wanted:
        check(any(n.startswith(name) for n in names), f"no column {name!r} in {names}")
    for name, (x, _, w, _) in shown:
        check(w > 0 and x >= tx and x + w <= tx + tw,
              f"column {name!r} at x {x}..{x + w} lies outside the table at {tx}..{tx + tw}")


def table_named(program, name):
    tables = find_all(program, "table", name)
    return tables[0] if len(tables) == 1 else None


def test(binary, workdir):
    # Wide enough for the window's own size, the pairs' columns against the
    # period before included.
    with Session(workdir, screen="1600x1024x24") as session:
        newest = write_recent_history(os.path.join(session.data_home, "tastoro", "history.sqlite"))
        program = session.launch(binary)
        program.key("ctrl+h")
        poll(lambda: find_all(program, name=HISTORY_TITLE), 10, "the history window")
        window = session.xdotool("search", "--sync", "--name", "История испытаний").split()[0]
        size = session.xdotool("getwindowgeometry", window).split("Geometry:")[1].strip()
        check(size == "1390x670", f"the history window opened at {size}, not its own size")

        trials = poll(lambda: (t := table_named(program, "Испытания")) and t.get_table_iface().get_n_rows() == 200
                      and t, 15, "200 rows in the list")
        check_headings_inside(program, trials, ["Дата и время", "Скорость", "Аритмия", "Шаг", "Ошибки"])

        # The rhythm of the newest trial, the one selected.
        program.click_node(poll(lambda: (t := find_all(program, "page tab", "Ритм")) and t[0], 10,
                                 "the rhythm tab"))
        chart = poll(lambda: (c := find_all(program, name="График ритма")) and c[0], 10, "the rhythm chart")
        marker = "подписи под столбцами: "
        description = poll(lambda: (d := chart.get_description()) and marker in d and d, 10,
                           "the rhythm chart's labels")
        labels = description.split(marker)[1].split(" ")
        bars = SHORT - 1
        check("…" not in description, f"a label is cut: {description}")
        check(len(labels) >= bars / 4, f"{len(labels)} labels for {bars} bars: {labels}")
        check(any(labels == list(newest[:bars:step]) for step in range(1, 5)),
              f"the labels {labels} are not the line's characters every n-th bar: {newest[:bars]!r}")
        session._run(["import", "-window", window, f"{workdir}/rhythm-tab.png"], timeout=20)

        program.click_node(poll(lambda: (t := find_all(program, "page tab", "Сочетания")) and t[0], 10,
                                 "the pairs tab"))
        pairs = poll(lambda: (t := table_named(program, "Сочетания")) and t.get_table_iface().get_n_rows() > 0
                     and t, 20, "the pairs of the last 30 days")
        check_headings_inside(program, pairs, ["Сочетание", "Раз", "Медиана", "Слабость"])
        weakest = pairs.get_table_iface().get_accessible_at(0, 5).get_name()
        check(weakest and weakest[0].isdigit(), f"the weakest pair's weakness reads {weakest!r}")
        session._run(["import", "-window", window, f"{workdir}/pairs-tab.png"], timeout=20)
        # One choice of trials for the keyboard and the pairs.
        # A combo box is named by its current item.
        choices = ("выбранные испытания", "последние 7 дней", "последние 30 дней", "всё время")
        periods = [n for n in find_all(program, "combo box") if n.get_name() in choices]
        check(len(periods) == 1, f"{len(periods)} period selectors")


if __name__ == "__main__":
    run(test, "history_readable")
