"""Keyboard profiles end to end: a trial typed with real keys in the first
profile, a profile added and chosen in the dialog of Ctrl+P, a trial typed in
it, the button naming it; then the history window lists the new profile's
trial alone, "Все профили" both, and the first profile its own; a later run
starts in the profile chosen."""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

from harness import Session, check, poll, run
from test_history import history_rows, type_trial

LINE = "fgh jkl"
NEW_PROFILE = "laptop"


def push(program, name):
    buttons = [n for n in program.a11y.walk()
               if n.get_role_name() == "push button" and n.get_name().replace("&", "") == name]
    check(len(buttons) == 1, f"{len(buttons)} buttons named {name!r}")
    buttons[0].get_action_iface().do_action(0)


def profile_button_name(program):
    try:
        names = [n.get_name() for n in program.a11y.walk()
                 if n.get_role_name() == "push button" and n.get_name().startswith("Профиль клавиатуры")]
    except GLib.Error:  # a closing dialog's objects go while they are walked
        return None
    return names[0] if len(names) == 1 else None


def test(binary, workdir):
    with Session(workdir) as session:
        program = session.launch(binary)
        check(profile_button_name(program) == "Профиль клавиатуры: основной…",
              f"the profile button is named {profile_button_name(program)!r}")
        program.enter_reference_line(LINE)
        program.click_edit2()
        _, first_speed = type_trial(program, 110)

        program.key("ctrl+p")
        poll(lambda: program.a11y.find_all(name="Профили клавиатуры"), 10, "the profile dialog's list")
        push(program, "Добавить…")
        asked = poll(lambda: session._run(["xdotool", "search", "--onlyvisible", "--name", "Новый профиль"],
                                          check_rc=False).stdout.split(), 10, "the name dialog")[0].decode()
        session.xdotool("windowfocus", "--sync", asked)
        program.type(NEW_PROFILE, delay=40)
        program.key("Return")
        poll(lambda: [n for n in program.a11y.walk() if n.get_name().startswith(NEW_PROFILE + " (")], 10,
             "the new profile in the list")
        push(program, "Выбрать")
        poll(lambda: profile_button_name(program) == f"Профиль клавиатуры: {NEW_PROFILE}…", 5,
             "the button naming the new profile")

        program.click_edit2()
        _, second_speed = type_trial(program, 160)

        program.key("ctrl+h")
        poll(lambda: program.a11y.find_all(name="История испытаний — Tastoro"), 10, "the history window")
        rows = history_rows(program, 1)
        check(rows[0][3] == second_speed, f"the new profile's list {rows}, typed at {second_speed} after {first_speed}")
        # The profile choice's list opened with a click; its last item, then its first.
        combos = program.a11y.find_all("combo box", NEW_PROFILE)
        check(len(combos) == 1, f"{len(combos)} profile choices in the history window")
        program.click_node(combos[0])
        time.sleep(0.5)
        program.key("End", "Return")
        rows = history_rows(program, 2)
        check([r[3] for r in rows] == [second_speed, first_speed], f"all profiles' list {rows}")
        combos = program.a11y.find_all("combo box", "Все профили")
        check(len(combos) == 1, f"{len(combos)} profile choices showing all")
        program.click_node(combos[0])
        time.sleep(0.5)
        program.key("Home", "Return")
        rows = history_rows(program, 1)
        check(rows[0][3] == first_speed, f"the first profile's list {rows}")

        program.key("Escape")
        program.close_window()
        program.wait_exit()
        later = session.launch(binary, log_name="tastoro-later.log")
        check(profile_button_name(later) == f"Профиль клавиатуры: {NEW_PROFILE}…",
              f"the later run's button is named {profile_button_name(later)!r}")


if __name__ == "__main__":
    run(test, "profiles")
