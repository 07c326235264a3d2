"""The trial history end to end: two trials typed with real keys, the
history window opened with Ctrl+H and its rows read over AT-SPI, all trials
exported through the file dialog and the CSV compared with what was typed,
and a later run of the program that still sees both trials."""

import os

from harness import Session, check, poll, run

LINE = "fgh jkl"
SPEED = "Average speed (cpm)..."


def intervals_ms(table):
    """The intervals of the interval table's value lines, in milliseconds."""
    return [round(float(line.split("  ")[0]) * 1000) for line in table[1::2]]


def type_trial(program, delay):
    table = program.type_trial(LINE, delay)
    figures = program.a11y.figures()
    return intervals_ms(table), figures[SPEED]


def history_rows(program, count):
    a11y = program.a11y

    def read():
        tables = a11y.find_all("table", "Испытания")
        if len(tables) != 1:
            return None
        table = tables[0].get_table_iface()
        if table.get_n_rows() != count:
            return None
        rows = []
        for r in range(count):
            rows.append([table.get_accessible_at(r, c).get_name() for c in range(table.get_n_columns())])
        return rows
    return poll(read, 10, f"{count} rows in the history window's table")


def test(binary, workdir):
    export = os.path.join(workdir, "trials-export.csv")
    if os.path.exists(export):
        os.remove(export)
    with Session(workdir) as session:
        program = session.launch(binary)
        program.enter_reference_line(LINE)
        program.click_edit2()
        first, first_speed = type_trial(program, 110)
        second, second_speed = type_trial(program, 160)

        program.key("ctrl+h")
        frames = poll(lambda: program.a11y.find_all(name="История испытаний — Tastoro"), 10,
                      "the history window")
        check(len(frames) == 1, f"{len(frames)} history windows")
        rows = history_rows(program, 2)
        # Newest first; the figures are the texts the main window showed.
        for row, speed in zip(rows, (second_speed, first_speed)):
            check(row[1] == LINE and row[2] == str(len(LINE)), f"history row {row}")
            check(row[3] == speed, f"history row {row} shows speed {row[3]!r}, the window showed {speed!r}")
        for name in ("График прогресса", "Экспорт всех в CSV…", "Удалить всю историю…"):
            check(program.a11y.find_all(name=name) or
                  [n for n in program.a11y.walk() if n.get_name().replace("&", "") == name],
                  f"nothing named {name!r} in the history window")

        # Export through the program's own file dialog, with the keyboard.
        exported = program.export_all_csv(export)
        check(exported[0] == ["finished_utc", "position", "character", "interval_ms", "deviation_s",
                              "hold_ms", "refused_before", "trial", "next_character", "beat_ms"],
              f"header {exported[0]}")
        body = exported[1:]
        check(len({r[7] for r in body}) == 2, f"trial ids {sorted({r[7] for r in body})}")
        check(len(body) == 2 * (len(LINE) - 1), f"{len(body)} rows exported")
        for t, typed in enumerate((first, second)):
            rows = body[t * (len(LINE) - 1):(t + 1) * (len(LINE) - 1)]
            check([r[2] for r in rows] == list(LINE[:-1]), f"trial {t + 1} characters {[r[2] for r in rows]}")
            check([int(r[1]) for r in rows] == list(range(1, len(LINE))), f"trial {t + 1} positions")
            check([int(r[3]) for r in rows] == typed,
                  f"trial {t + 1} intervals {[r[3] for r in rows]}, the table showed {typed}")
            check(len({r[0] for r in rows}) == 1 and rows[0][0].endswith("Z"), f"trial {t + 1} finish times")
            # Real keys come up again: each one's hold is known, and nothing was refused.
            check(all(r[5].isdigit() and int(r[5]) < 2000 for r in rows), f"trial {t + 1} holds {[r[5] for r in rows]}")
            check(all(r[6] == "0" for r in rows), f"trial {t + 1} refusals {[r[6] for r in rows]}")
            check([r[8] for r in rows] == list(LINE[1:]), f"trial {t + 1} next characters {[r[8] for r in rows]}")
            check(len({r[7] for r in rows}) == 1 and rows[0][7].isdigit(), f"trial {t + 1} ids {[r[7] for r in rows]}")

        program.close_window()
        program.wait_exit()

        later = session.launch(binary, log_name="tastoro-later.log")
        later.key("ctrl+h")
        rows = history_rows(later, 2)
        check([r[3] for r in rows] == [second_speed, first_speed], f"the later run sees {rows}")


if __name__ == "__main__":
    run(test, "history")
