"""Figures per key and per pair end to end: five trials typed with real
keys, the pair "gh" always slow and an "x" typed where the "k" was due; the
history window's pairs table, read over AT-SPI, puts "gh" first, and the
"k" key of the drawn keyboard tells its errors."""

import time

from harness import Session, check, poll, run

LINE = "fgh jkl"
TRIALS = 5


def type_trial(program):
    kept = program.kept_trials()
    program.type("fg", delay=90)
    time.sleep(0.45)  # the slow pair
    program.type("h j", delay=90)
    program.type("x", delay=90)  # refused: "k" is due
    program.type("kl", delay=90)
    return program.wait_for_trial(kept, LINE)


def pair_rows(program):
    tables = program.a11y.find_all("table", "Сочетания")
    if len(tables) != 1:
        return None
    table = tables[0].get_table_iface()
    rows = [[table.get_accessible_at(r, c).get_name() for c in range(table.get_n_columns())]
            for r in range(table.get_n_rows())]
    return rows or None


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        program.enter_reference_line(LINE)
        program.click_edit2()
        for _ in range(TRIALS):
            type_trial(program)

        program.key("ctrl+h")
        poll(lambda: program.a11y.find_all(name="История испытаний — Tastoro"), 10, "the history window")
        history = session.xdotool("search", "--sync", "--name", "История испытаний").split()[0]

        program.open_tab("Сочетания")
        rows = poll(lambda: (r := pair_rows(program)) and len(r) == len(LINE) - 1 and r, 10,
                    "the pairs of the trials")
        check(rows[0][0] == "gh", f"the weakest pair is {rows[0][0]!r}: {rows}")
        check(rows[0][1] == str(TRIALS), f"gh typed {rows[0][1]} times")
        check(int(rows[0][2]) >= 400, f"gh's median {rows[0][2]} ms")
        by_pair = {r[0]: r for r in rows}
        check("␣j" in by_pair and "h␣" in by_pair, f"the space shows as a mark: {list(by_pair)}")
        # Every "jk" interval held the refused "x".
        check(by_pair["jk"][4] in ("100.0", "100,0"), f"jk's errors {by_pair['jk'][4]}")
        session._run(["import", "-window", history, f"{workdir}/pairs-tab.png"], timeout=20)

        program.open_tab("Клавиатура")
        k = poll(lambda: (keys := program.a11y.find_all("push button", "k")) and keys[0], 10, "the k key")
        description = poll(lambda: (d := k.get_description()) and "набрано" in d and d, 10, "the k key's figures")
        check(f"набрано {TRIALS} раз" in description, description)
        check(f"x ×{TRIALS}" in description, f"the k key does not tell its errors: {description}")
        z = program.a11y.find_all("push button", "z")
        check(len(z) == 1 and "не набиралась" in z[0].get_description(), "the z key")
        session._run(["import", "-window", history, f"{workdir}/keyboard-tab.png"], timeout=20)


if __name__ == "__main__":
    run(test, "key_figures")
