"""Drilling a chosen pair, end to end, on the system's English dictionary:
five trials of "fgh Jkl jk" typed with real keys, the "J" with Shift. In the
history window's pairs tab the row of "gh" is clicked and "Тренировать
выбранное" pressed: the main window's line holds "gh" at least three times,
and is typed to its end; Ctrl+D gives another such line. The keyboard tab
tells what Shift costs, under its legend and in the "j" key's figures."""

import os

from harness import Session, check, poll, run

DICTIONARY = "/usr/share/hunspell/en_US.dic"
LINE = "fgh Jkl jk"
TRIALS = 5


def enabled(program, role, name):
    """The one node of that role and name in the history window that can be
    pressed: the main window's panel button of the same name takes no focus,
    and the keyboard tab's waits for a key."""
    states = program.a11y.Atspi.StateType
    found = [n for n in program.a11y.find_all(role, name)
             if n.get_state_set().contains(states.ENABLED) and n.get_state_set().contains(states.FOCUSABLE)]
    return found[0] if len(found) == 1 else None


def pair_cell(program, pair):
    tables = program.a11y.find_all("table", "Сочетания")
    if len(tables) != 1:
        return None
    table = tables[0].get_table_iface()
    for r in range(table.get_n_rows()):
        cell = table.get_accessible_at(r, 0)
        if cell.get_name() == pair:
            return cell
    return None


def check_drill_line(line):
    check(0 < len(line) <= 60 and "  " not in line, f"the line {line!r}")
    check(line.count("gh") >= 3, f"'gh' less than three times in {line!r}")


def test(binary, workdir):
    check(os.path.exists(DICTIONARY), f"{DICTIONARY} is missing: scripts/setup.sh installs hunspell-en-us")
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y
        program.enter_reference_line(LINE)
        program.click_edit2()
        for _ in range(TRIALS):
            program.type_trial(LINE, delay=90)

        program.key("ctrl+h")
        poll(lambda: a11y.find_all(name="История испытаний — Tastoro"), 10, "the history window")
        history = session.xdotool("search", "--sync", "--name", "История испытаний").split()[0]

        program.open_tab("Сочетания")
        # The window shows a few rows of the table; the filter keeps the row
        # of gh among them, wherever the pairs' near-equal weaknesses sort it.
        box = poll(lambda: (f := a11y.find_all("text", "Фильтр по символу")) and f[0], 10, "the pairs' filter")
        box.get_editable_text_iface().set_text_contents("h")
        cell = poll(lambda: pair_cell(program, "gh"), 10, "the row of gh")
        program.click_node(cell)
        button = poll(lambda: enabled(program, "push button", "Тренировать выбранное"), 5,
                      "Тренировать выбранное enabled")
        session._run(["import", "-window", history, f"{workdir}/pairs-tab-chosen.png"], timeout=20)
        program.click_node(button)

        line = poll(lambda: (t := a11y.text("Исходная строка")) != LINE and t, 15, "the drill line")
        check_drill_line(line)
        program.click_edit2()
        program.type(line, delay=60)
        poll(lambda: a11y.figures()["Number of characters.."] == str(len(line)), 15,
             "the statistics of the drill line")

        program.key("ctrl+d")
        second = poll(lambda: (t := a11y.text("Исходная строка")) != line and t, 10, "a line from Ctrl+D")
        check_drill_line(second)

        # The capital J, typed with Shift, against the small j.
        session.xdotool("windowraise", history)
        program.open_tab("Клавиатура")
        shift = poll(lambda: [n.get_name() for n in a11y.find_all("label")
                              if n.get_name().startswith("Цена Shift")], 10, "the Shift cost")
        check("мало заглавных" not in shift[0], f"the capitals do not count: {shift[0]}")
        j = poll(lambda: (keys := a11y.find_all("push button", "j")) and keys[0], 10, "the j key")
        description = poll(lambda: (d := j.get_description()) and "Shift" in d and d, 10, "the j key's Shift cost")
        check("«J»" in description, description)
        session._run(["import", "-window", history, f"{workdir}/keyboard-tab-shift.png"], timeout=20)


if __name__ == "__main__":
    run(test, "drill")
