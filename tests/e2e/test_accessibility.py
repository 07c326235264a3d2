"""What assistive technology sees over AT-SPI: every input box, the check
box, the link and every push button has a name, and after a trial typed with
real keys the figures and the interval table can be read and agree with the
intervals the table lists."""

import re

from harness import ENGLISH_ROWS, Session, check, expected_statistics, poll, run

LINE = "Hi, мир 42"

EXPECTED_NAMES = {
    "text": {"Reference line", "Typing box", "Interval table", "Cover strip", "Help", "Справка"},
    "push button": {"Clear", "Russian language", "Очистить", "Английский язык",
                    "Генерация случайной строки (60 символов)",
                    "Сдвинуть закрывающую строку вправо", "Сдвинуть закрывающую строку влево"},
    "check box": {"закрыть строку"},
}


def check_names(a11y):
    for role, expected in EXPECTED_NAMES.items():
        names = [n.get_name() for n in a11y.find_all(role)]
        check(all(names), f"a {role} has no accessible name: {names}")
        check(sorted(names) == sorted(expected), f"{role} names are {names}, expected {expected}")
    link = a11y.find("label", "Home page")
    check(link.get_state_set().contains(a11y.Atspi.StateType.SHOWING), "the link is not showing")


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        a11y = program.a11y
        check_names(a11y)
        check(not any(a11y.figures().values()), "figures are shown before any trial")

        program.enter_reference_line(LINE)
        program.click_edit2()
        program.type(LINE, delay=120)
        figures = poll(lambda: (f := a11y.figures())["Number of characters.."] and f, 5,
                       "the statistics")
        table = a11y.table()

        n = len(LINE)
        check(len(table) == 2 * (n - 1), f"the table has {len(table)} lines: {table}")
        check(table[0::2] == list(LINE[:-1]), f"the table's character lines are {table[0::2]}")
        intervals = []
        for value_line in table[1::2]:
            match = re.fullmatch(r"(\d+(?:\.\d{1,3})?)  (-?\d+(?:\.\d{1,4})?)", value_line)
            check(match, f"table line {value_line!r} is not 'interval  deviation'")
            intervals.append(match.group(1))

        want_figures, want_table = expected_statistics(LINE, intervals)
        check(table == want_table, f"the table reads {table}, the intervals give {want_table}")
        for caption in ENGLISH_ROWS:
            check(figures[caption] == want_figures[caption],
                  f"{caption!r} reads {figures[caption]!r}, the intervals give {want_figures[caption]!r}")
        for caption in ("Average speed (cpm)...", "Arrhythmia (%)........"):
            check(re.fullmatch(r"\d+\.\d{3}", figures[caption]),
                  f"{caption!r} is not fixed with 3 decimals: {figures[caption]!r}")
        check(figures["Number of characters.."] == str(n), "wrong number of characters")


if __name__ == "__main__":
    run(test, "accessibility")
