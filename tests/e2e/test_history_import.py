"""Merging another machine's history end to end: a trial typed with real
keys in a second data folder, another in the first, the second folder's
history imported through the history window's file dialog into the profile
the dialog offers, the counts in the window's message and both trials in
its list; imported again, nothing is added; `tastoro --import` says the
same without a window, and a file that is not a history is refused. With
`--source-profiles`, a trial goes to a profile of its profile's name in the
file, made for it."""

import os
import shutil
import sqlite3
import subprocess
from contextlib import closing

from gi.repository import GLib

from harness import Session, check, poll, run

LINE = "fgh jkl"


def type_trial(program):
    program.enter_reference_line(LINE)
    program.click_edit2()
    program.type(LINE, delay=120)
    poll(lambda: (t := program.a11y.table()) and len(t) == 2 * (len(LINE) - 1), 5, "the interval table of the trial")


def history_rows(program, count):
    def read():
        tables = program.a11y.find_all("table", "Испытания")
        if len(tables) != 1:
            return None
        table = tables[0].get_table_iface()
        return table.get_n_rows() if table.get_n_rows() == count else None
    return poll(read, 10, f"{count} rows in the history window's table")


def status_text(program, start):
    """The line of the history window's status that starts with `start`."""
    def read():
        for node in program.a11y.walk():
            try:
                if node.get_role_name() != "label":
                    continue
                lines = [line for line in node.get_name().split("\n") if line.startswith(start)]
            except GLib.GError:  # a node gone while walking
                continue
            if lines:
                return lines[0]
        return None
    return poll(read, 20, f"a note starting {start!r}")


def import_through_dialog(session, program, path, by_key):
    if by_key:
        program.key("ctrl+i")
    else:
        button = [n for n in program.a11y.walk()
                  if n.get_role_name() == "push button" and n.get_name() == "Импорт истории"]
        check(len(button) == 1, "the import button by its accessible name")
        button[0].get_action_iface().do_action(0)
    dialog = poll(lambda: session._run(["xdotool", "search", "--onlyvisible", "--name", "Импорт истории"],
                                       check_rc=False).stdout.split(), 10, "the file dialog")[0].decode()
    session.xdotool("windowfocus", "--sync", dialog)
    program.key("ctrl+a")
    program.type(path, delay=20)
    program.key("Return")
    # The profile dialog, with the other machine's profile offered first: taken as offered.
    ok = poll(lambda: [n for n in program.a11y.walk() if n.get_role_name() == "push button"
                       and n.get_name().replace("&", "") == "Импортировать"], 10, "the profile dialog")
    check(len(ok) == 1, "the profile dialog's button")
    ok[0].get_action_iface().do_action(0)


def test(binary, workdir):
    other_home = os.path.join(workdir, "other-data")
    shutil.rmtree(other_home, ignore_errors=True)
    with Session(workdir) as session:
        other = session.launch(binary, extra_env={"XDG_DATA_HOME": other_home}, log_name="tastoro-other.log")
        type_trial(other)
        other.close_window()
        other.wait_exit()
        other_history = os.path.join(other_home, "tastoro", "history.sqlite")
        check(os.path.exists(other_history), "the other data folder's history")
        before = os.stat(other_history)

        program = session.launch(binary)
        type_trial(program)
        program.key("ctrl+h")
        history_rows(program, 1)

        import_through_dialog(session, program, other_history, by_key=True)
        message = status_text(program, "Добавлено:")
        check(message == "Добавлено: 1, уже было: 0, отклонено: 0.", f"the message {message!r}")
        history_rows(program, 2)

        import_through_dialog(session, program, other_history, by_key=False)
        poll(lambda: status_text(program, "Добавлено:") == "Добавлено: 0, уже было: 1, отклонено: 0.", 20,
             "the second import's message")
        history_rows(program, 2)
        after = os.stat(other_history)
        check((after.st_mtime_ns, after.st_size) == (before.st_mtime_ns, before.st_size),
              "the imported file was changed")
        program.close_window()
        program.wait_exit()

        env = dict(session.env, XDG_DATA_HOME=session.data_home)
        env.pop("DISPLAY", None)
        script = subprocess.run([binary, "--import", other_history], env=env, capture_output=True, timeout=30)
        check(script.returncode == 0, f"--import ended with {script.returncode}: {script.stderr!r}")
        check(script.stdout.decode().strip() == "Добавлено: 0, уже было: 1, отклонено: 0.",
              f"--import printed {script.stdout!r}")
        garbage = os.path.join(workdir, "garbage.sqlite")
        with open(garbage, "wb") as f:
            f.write(b"x" * 4096)
        refused = subprocess.run([binary, "--import", garbage], env=env, capture_output=True, timeout=30)
        check(refused.returncode == 2 and "не импортирован" in refused.stderr.decode(),
              f"a garbage file: {refused.returncode} {refused.stderr!r}")

        # A copy of the other history whose profile is renamed and whose trial
        # is moved on is a new trial, from a profile this history has not got.
        renamed = os.path.join(workdir, "renamed.sqlite")
        shutil.copyfile(other_history, renamed)
        with closing(sqlite3.connect(renamed)) as db:
            db.execute("UPDATE profiles SET name = 'ноутбук'")
            db.execute("UPDATE trials SET finished_utc = '2026-01-02T03:04:05.000Z'")
            db.commit()
        both = subprocess.run([binary, "--import", renamed, "--profile", "x", "--source-profiles"], env=env,
                              capture_output=True, timeout=30)
        check(both.returncode == 64, f"--profile with --source-profiles ended with {both.returncode}")
        by_source = subprocess.run([binary, "--import", renamed, "--source-profiles"], env=env, capture_output=True,
                                   timeout=30)
        check(by_source.returncode == 0 and by_source.stdout.decode().strip()
              == "Добавлено: 1, уже было: 0, отклонено: 0.", f"--source-profiles: {by_source!r}")
        own_history = os.path.join(session.data_home, "tastoro", "history.sqlite")
        with closing(sqlite3.connect(own_history)) as db:
            kept = db.execute("SELECT p.name, count(*) FROM trials t JOIN profiles p ON p.id = t.profile_id"
                              " GROUP BY p.name ORDER BY p.name").fetchall()
        check(kept == [("ноутбук", 1), ("основной", 2)], f"the trials by profile: {kept}")


if __name__ == "__main__":
    run(test, "history_import")
