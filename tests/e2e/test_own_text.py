"""Practice on one's own text, end to end: a Windows-1251 file chosen with
"Выбрать свой текст…" in the interval table's menu, through the file dialog,
gives its first passage in the reference line, with the book's dash,
guillemets, ellipsis and no-break space as the keyboard types them, and that
passage is typed to its end with the keys of the Russian layout; "Строка из
своего текста" gives the next; a later run of the program, with the original
file gone, goes on with the passage after that. There "Забыть свой текст…",
pressed over AT-SPI in the "Тренировка" panel, asks, and on "Yes" deletes the
kept files; "Строка из своего текста" then opens the file dialog again, with
its file-name field empty, in the folder of the last choice: a bare file name
is enough."""

import os

from harness import RUSSIAN_KEYCODES, Session, TestFailure, check, poll, run

# What the keyboard types for the book's characters.
KEYBOARD_FORM = {"\u2014": "-", "\u00ab": '"', "\u00bb": '"', "\u2026": "...", "\u00a0": " "}
# The Russian layout's keys for the signs of the first passage.
SIGN_KEYS = {"-": "20", '"': "shift+11"}

TEXT = ("осень пришла\u00a0\u2014 сказал он\u2026 \u00abещё вчера\u00bb шумела вся листва. "
        "Осень пришла в город незаметно: ещё вчера на бульварах шумела листва, "
        "а сегодня ветер гонит по мостовой жёлтые листья. Дворники с утра сметают "
        "их в кучи, и дети прыгают в эти кучи с разбега. Вечером над рекой "
        "поднимается туман, и фонари на набережной светят сквозь него мягко.")


def keyboard_form(text):
    return "".join(KEYBOARD_FORM.get(c, c) for c in text)


def keys(text):
    return [SIGN_KEYS.get(c) or str(RUSSIAN_KEYCODES[c]) for c in text]


def passages(text):
    """Whole words while they fit in 60 characters, one passage after another."""
    found, current = [], ""
    for word in keyboard_form(text).split():
        if current and len(current) + 1 + len(word) > 60:
            found.append(current)
            current = word
        else:
            current = f"{current} {word}" if current else word
    return found + [current]


def choose_file(session, program, path, select_all=True):
    dialog = poll(lambda: session._run(["xdotool", "search", "--onlyvisible", "--name", "Выбрать свой текст"],
                                       check_rc=False).stdout.split(), 10, "the file dialog")[0].decode()
    session.xdotool("windowfocus", "--sync", dialog)
    if select_all:
        program.key("ctrl+a")
    program.type(path, delay=20)
    program.key("Return")
    try:
        poll(lambda: not session._run(["xdotool", "search", "--onlyvisible", "--name", "Выбрать свой текст"],
                                      check_rc=False).stdout.split(), 3, "the file dialog to close")
    except TestFailure:
        program.key("Return")  # the first one closed the file name's completion list


def test(binary, workdir):
    os.makedirs(workdir, exist_ok=True)
    source = os.path.join(workdir, "story-cp1251.txt")
    with open(source, "wb") as f:
        f.write(TEXT.encode("cp1251"))
    expected = passages(TEXT)
    check(len(expected) >= 3, f"the text makes only {len(expected)} passages")

    check(expected[0] == 'осень пришла - сказал он... "ещё вчера" шумела вся листва.',
          f"the first passage would be {expected[0]!r}")

    with Session(workdir) as session:
        session._run(["setxkbmap", "-layout", "ru,us"])
        program = session.launch(binary)
        a11y = program.a11y
        program.choose_from_table_menu("Выбрать свой текст…", results_shown=False)
        choose_file(session, program, source)
        poll(lambda: a11y.text("Исходная строка") == expected[0], 10,
             f"the first passage {expected[0]!r}; the line reads {a11y.text('Исходная строка')!r}")
        # No window manager hands the focus back when the dialog goes.
        session.xdotool("windowfocus", "--sync", program.window)
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus in the typing box")

        # Every character of the passage has its key: typed to the end, the
        # trial ends with the figures of the whole line.
        program.key(*keys(expected[0]))
        try:
            poll(lambda: a11y.figures()["Number of characters.."] == str(len(expected[0])), 10,
                 "the figures of the typed passage")
        except TestFailure:
            raise TestFailure(f"no figures after typing {expected[0]!r}; "
                              f"the typing box holds {a11y.text('Строка набора')!r}") from None

        program.choose_from_table_menu("Строка из своего текста", results_shown=True)
        poll(lambda: a11y.text("Исходная строка") == expected[1], 5,
             f"the second passage {expected[1]!r}; the line reads {a11y.text('Исходная строка')!r}")
        with open(os.path.join(session.data_home, "tastoro", "owntext.txt"), encoding="utf-8") as f:
            check(f.read() == TEXT, "the kept copy is not the text in UTF-8, as it was")

        program.close_window()
        program.wait_exit()
        os.remove(source)

        later = session.launch(binary, log_name="tastoro-later.log")
        later.choose_from_table_menu("Строка из своего текста", results_shown=False)
        poll(lambda: later.a11y.text("Исходная строка") == expected[2], 5,
             f"the third passage {expected[2]!r} in the later run; the line reads "
             f"{later.a11y.text('Исходная строка')!r}")

        forget_and_choose_again(session, later, workdir)


def forget_and_choose_again(session, program, workdir):
    a11y = program.a11y
    kept = [os.path.join(session.data_home, "tastoro", name) for name in ("owntext.txt", "owntext-place.txt")]
    check(all(os.path.exists(path) for path in kept), "the kept files are missing before forgetting")
    a11y.find("push button", "Забыть свой текст…").get_action_iface().do_action(0)
    yes = poll(lambda: a11y.find_all("push button", "Yes"), 5, "the question's Yes button")
    check(len(a11y.find_all("push button", "No")) == 1, "the question has no No button")
    yes[0].get_action_iface().do_action(0)
    poll(lambda: not any(os.path.exists(path) for path in kept), 5, "the kept files deleted")

    other = "Зимой река замерзает, и по льду можно дойти до самого леса."
    with open(os.path.join(workdir, "winter.txt"), "w", encoding="utf-8") as f:
        f.write(other)
    a11y.find("push button", "Строка из своего текста").get_action_iface().do_action(0)
    dialog = poll(lambda: [d for d in a11y.find_all("dialog") if d.get_name() == "Выбрать свой текст"], 10,
                  "the file dialog over AT-SPI")[0]
    focused = poll(lambda: [n.get_text_iface().get_text(0, -1) for n in a11y.find_all("text", root=dialog)
                            if n.get_state_set().contains(a11y.Atspi.StateType.FOCUSED)], 5,
                   "the focus in the file dialog's file-name field")
    check(focused == [""], f"the file dialog's file-name field holds {focused}, not nothing")
    choose_file(session, program, "winter.txt", select_all=False)
    poll(lambda: a11y.text("Исходная строка") == other, 10,
         f"the new text's passage; the line reads {a11y.text('Исходная строка')!r}")


if __name__ == "__main__":
    run(test, "own_text")
