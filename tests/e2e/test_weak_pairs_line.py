"""A line for the weak pairs, end to end, on the system's Russian hunspell
dictionary: five trials of a Russian line typed with real keys, the pair
"жд" always slow, make it the typist's weakest pair; "Строка для слабых
мест" from the interval table's menu (opened with the menu key) and then
Ctrl+L each give a line of dictionary words holding that pair, and the first
is typed to its end. With "как в тексте" ticked in the history window's
pairs tab, Ctrl+L gives the line as prose, a capital first and a full stop
last, typed to its end with Shift for the capitals and the comma; the "Дни"
tab then counts today in the streak."""

import os
import time

from harness import RUSSIAN_KEYCODES, Session, check, poll, run

DICTIONARY = "/usr/share/hunspell/ru_RU.dic"
LINE = "каждый вечер"   # eleven pairs, each typed five times: enough to rank
SLOW_AT = LINE.index("жд") + 1
SLOW_PAIR = "жд"
TRIALS = 5


def keys(text):
    return [str(RUSSIAN_KEYCODES[c]) for c in text]


def prose_keys(text):
    """Real keys of the Russian layout: Shift for a capital and the comma,
    which shares its key with the full stop."""
    out = []
    for c in text:
        if c == ",":
            out.append(f"shift+{RUSSIAN_KEYCODES['.']}")
        elif c != c.lower():
            out.append(f"shift+{RUSSIAN_KEYCODES[c.lower()]}")
        else:
            out.append(str(RUSSIAN_KEYCODES[c]))
    return out


def window_nodes(a11y, title, role):
    """The nodes of that role in the window of that title, walked without
    going into tables and the keyboard's keys: their many cells make a
    whole walk take seconds."""
    app = a11y.app
    stack = [w for w in (app.get_child_at_index(i) for i in range(app.get_child_count()))
             if w is not None and w.get_name() == title]
    found = []
    while stack:
        node = stack.pop()
        if node.get_role_name() == role:
            found.append(node)
        if node.get_role_name() not in ("table", "tree table", "list", "push button"):
            stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    return found


def named(nodes, name):
    return [n for n in nodes if n.get_name() == name]


def dictionary_words():
    with open(DICTIONARY, encoding="utf-8") as f:
        next(f)
        return {line.split("/")[0].strip() for line in f}


def check_word_line(line, words):
    check(0 < len(line) <= 60 and line == line.strip() and "  " not in line, f"the line {line!r} is not single-spaced")
    listed = line.split(" ")
    check(len(set(listed)) == len(listed), f"a word twice in {line!r}")
    strangers = [w for w in listed if w not in words or w != w.lower()]
    check(not strangers, f"{strangers} in {line!r} are no lowercase words of {DICTIONARY}")
    check(SLOW_PAIR in line, f"the weakest pair {SLOW_PAIR!r} is not in {line!r}")


def test(binary, workdir):
    check(os.path.exists(DICTIONARY), f"{DICTIONARY} is missing: scripts/setup.sh installs hunspell-ru")
    words = dictionary_words()
    with Session(workdir) as session:
        session._run(["setxkbmap", "-layout", "ru,us"])
        program = session.launch(binary)
        a11y = program.a11y
        program.click_edit1()
        program.key(*keys(LINE))
        poll(lambda: a11y.text("Исходная строка") == LINE, 5, f"the reference line {LINE!r}")

        program.click_edit2()
        for _ in range(TRIALS):
            kept = program.kept_trials()
            program.key(*keys(LINE[:SLOW_AT]))
            time.sleep(0.5)
            program.key(*keys(LINE[SLOW_AT:]))
            table = program.wait_for_trial(kept, LINE)
        slow = float(table[2 * (SLOW_AT - 1) + 1].split()[0])
        check(slow >= 0.4, f"the pair {SLOW_PAIR!r} took {slow} s, not slow at all")

        program.choose_from_table_menu("Строка для слабых мест", results_shown=True)
        line = poll(lambda: (t := a11y.text("Исходная строка")) != LINE and t, 15, "the weak pairs' line")
        check_word_line(line, words)
        check(a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), "the typing box has no focus")
        check(a11y.text("Строка набора") == "", "the typing box was not emptied")

        program.key(*keys(line))
        figures = poll(lambda: (f := a11y.figures())["Number of characters.."] == str(len(line)) and f, 10,
                       "the statistics of the weak pairs' line")
        check(all(figures.values()), f"figures missing after the line: {figures}")

        program.key("ctrl+l")
        second = poll(lambda: (t := a11y.text("Исходная строка")) != line and t, 10, "a line from Ctrl+L")
        check_word_line(second, words)

        # "как в тексте", ticked in the pairs tab, read by the next Ctrl+L.
        program.key("ctrl+h")
        title = "История испытаний — Tastoro"
        pairs_tab = poll(lambda: (t := named(window_nodes(a11y, title, "page tab"), "Сочетания")) and t[0], 10,
                         "the history window's pairs tab")
        pairs_tab.do_action(0)
        box = poll(lambda: (b := named(window_nodes(a11y, title, "check box"), "как в тексте")) and b[0], 5,
                   "как в тексте")
        box.do_action(0)
        poll(lambda: box.get_state_set().contains(a11y.Atspi.StateType.CHECKED), 5, "как в тексте ticked")
        session.xdotool("windowraise", program.window)
        program.click_edit2()
        program.key("ctrl+l")
        prose = poll(lambda: (t := a11y.text("Исходная строка")) not in (line, second) and t, 10, "a prose line")
        check(len(prose) <= 60 and prose[0].isupper() and prose.endswith("."), f"the line {prose!r} is no prose")
        check(", " in prose, f"no comma in {prose!r}")
        session.xdotool("key", "--delay", "25", *prose_keys(prose))
        poll(lambda: a11y.figures()["Number of characters.."] == str(len(prose)), 10,
             "the statistics of the prose line")

        # Today in the "Дни" tab, a sibling of the pairs tab: under a minute
        # typed, a streak of one day.
        tabs = pairs_tab.get_parent()
        days_tab = [t for t in (tabs.get_child_at_index(i) for i in range(tabs.get_child_count()))
                    if t.get_name() == "Дни"]
        check(len(days_tab) == 1, "no days tab beside the pairs tab")
        days_tab[0].do_action(0)
        days = poll(lambda: (names := [n.get_name() for n in window_nodes(a11y, title, "label")])
                    and "Серия: 1 день подряд" in names and names, 10, "a streak of one day")
        check("Сегодня: 0 / 15 мин" in days and "Самая длинная серия: 1 день" in days, f"the days tab: {days}")


if __name__ == "__main__":
    run(test, "weak_pairs_line")
