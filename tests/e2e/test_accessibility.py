"""What assistive technology sees over AT-SPI: every input box, the check
box, the link and every push button has a name, in Russian but for the
English panel's own captions; the "Тренировка" panel's buttons carry their
shortcuts and can be pressed; and after a trial typed with real keys the
figures and the interval table can be read and agree with the intervals the
table lists."""

import re

from harness import ENGLISH_ROWS, Session, check, expected_statistics, poll, run

LINE = "Hi, мир 42"

TRAINING = {"История испытаний…": "Ctrl+H", "Ритм этого испытания…": "Ctrl+R",
            "Строка для слабых мест": "Ctrl+L", "Тренировать выбранное": "Ctrl+D",
            "Строка из своего текста": "Ctrl+T",
            "Выбрать свой текст…": "Ctrl+O", "Забыть свой текст…": "Ctrl+Shift+T",
            "Ежедневная цель…": "Ctrl+G", "Профиль клавиатуры: основной…": "Ctrl+P",
            "Темп ритм-тренера…": "Ctrl+Shift+B"}
# Checkable buttons of the panel, which Qt's bridge calls check boxes.
TRAINING_SWITCHES = {"Ритм-тренер: бит для набора": "Ctrl+B"}

EXPECTED_NAMES = {
    "text": {"Исходная строка", "Строка набора", "Таблица интервалов", "Закрывающая строка",
             "Справка на английском", "Справка"},
    "push button": {"Clear", "Russian language", "Очистить", "Английский язык",
                    "Генерация случайной строки (60 символов)",
                    "Сдвинуть закрывающую строку вправо", "Сдвинуть закрывающую строку влево",
                    *TRAINING},
    "check box": {"закрыть строку", *TRAINING_SWITCHES},
}
# The English statistics panel's buttons are named by their English captions.
ENGLISH_CAPTIONS = {"Clear", "Russian language"}


def check_names(a11y):
    for role, expected in EXPECTED_NAMES.items():
        names = [n.get_name() for n in a11y.find_all(role)]
        check(all(names), f"a {role} has no accessible name: {names}")
        check(sorted(names) == sorted(expected), f"{role} names are {names}, expected {expected}")
        for name in set(names) - ENGLISH_CAPTIONS:
            check(not re.search("[A-Za-z]", name), f"the {role} {name!r} is not named in Russian")
    link = a11y.find("label", "Домашняя страница")
    check(link.get_state_set().contains(a11y.Atspi.StateType.SHOWING), "the link is not showing")
    panel = a11y.find("panel", "Тренировка")
    in_panel = [n.get_name() for n in a11y.find_all("push button", root=panel)]
    check(in_panel == list(TRAINING), f"the panel's buttons are {in_panel}")
    in_panel = [n.get_name() for n in a11y.find_all("check box", root=panel)]
    check(in_panel == list(TRAINING_SWITCHES), f"the panel's switches are {in_panel}")
    for (role, name), keys in [*((("push button", n), k) for n, k in TRAINING.items()),
                               *((("check box", n), k) for n, k in TRAINING_SWITCHES.items())]:
        button = a11y.find(role, name)
        check(keys in button.get_description(), f"{name!r} says {button.get_description()!r}, not {keys}")
        # The panel's description names each as its button does, the profile's by the current profile.
        check(f"{name}: {keys}" in panel.get_description(), f"the panel says {panel.get_description()!r}")


def press_history_button(a11y):
    """Pressed over AT-SPI, the panel's history button opens the history
    window, as a screen reader user would open it."""
    button = a11y.find("push button", "История испытаний…")
    button.get_action_iface().do_action(0)
    poll(lambda: a11y.find_all(name="История испытаний — Tastoro"), 10, "the history window")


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
        press_history_button(a11y)


if __name__ == "__main__":
    run(test, "accessibility")
