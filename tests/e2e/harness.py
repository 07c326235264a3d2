"""Runs the real tastoro under a private Xvfb and drives it as a person would:
mouse clicks and keys through XTest (xdotool), results read back over AT-SPI
and from screenshots.

Every test gets its own X server, session bus and accessibility bus, so tests
can run in parallel. Children are started in their own process groups with a
parent-death signal, and `Session` kills the groups on the way out, so nothing
outlives a failed or killed test.
"""

import contextlib
import csv
import ctypes
import os
import random
import re
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import time
from decimal import ROUND_HALF_UP, Decimal

# Window layout, in the window's own (unscaled) pixels. The panel fills the
# client area, so these are window coordinates too.
CLIENT_SIZE = (820, 537)
EDIT1 = (8, 12, 801)           # left, top, width of the reference line
EDIT2 = (8, 40, 801)           # the typing box
STRIP_TOP, STRIP_HEIGHT = 14, 27
TEXT_INSET = 4                 # first character starts this far inside the box
CHAR_WIDTH = 13                # advance of the line font, fully hinted
BUTTON3 = (8, 472, 393, 25)    # "Генерация случайной строки (60 символов)"
CHBX1 = (144, 504, 121, 17)    # "закрыть строку", box at the left
MEMO1 = (448, 84, 233, 385)    # the interval table
MEMO3 = (12, 256, 421, 205)    # the Russian help text, in window coordinates

# X key codes of the Russian letters' keys (the same keys type q, w, e ... on
# the US layout): with the Russian layout first (setxkbmap -layout ru,us),
# xdotool's bare key codes type Russian.
RUSSIAN_KEYCODES = {" ": 65, "ё": 49}
for _row, _first in (("йцукенгшщзхъ", 24), ("фывапролджэ", 38), ("ячсмитьбю.", 52)):
    for _i, _c in enumerate(_row):
        RUSSIAN_KEYCODES[_c] = _first + _i

# The interval table's menu after "Ритм этого испытания…", which is enabled
# only with results on screen; separators are skipped by the arrow keys.
TABLE_MENU = ("История испытаний…", "Строка для слабых мест", "Тренировать выбранное", "Строка из своего текста",
              "Выбрать свой текст…", "Забыть свой текст…")

YELLOW = (255, 255, 0)         # background of the reference line
STRIP_COLOUR = (0, 78, 152)    # desktop background colour of the cover strip

# What a crashing or corrupt process prints: sanitizer reports, Q_ASSERT,
# uncaught exceptions, glibc's heap checks.
CRASH_MARKERS = re.compile(
    r"Sanitizer|runtime error:|ASSERT|terminate called|double free|corrupted|"
    r"Segmentation fault|core dumped")

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _own_children():
    me = str(os.getpid())
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # state and parent follow the command name, which may hold spaces
        if stat[stat.rindex(")") + 2:].split()[1] == me:
            found.append(int(entry))
    return found


class TestFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def poll(probe, timeout, what, interval=0.05):
    """Calls probe until it returns a true value; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _read_line(fd, timeout, process):
    """Reads one line from a pipe, giving up when the writer dies or times out."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or (process.poll() is not None and not select.select([fd], [], [], 0)[0]):
            return None
        ready, _, _ = select.select([fd], [], [], min(left, 0.1))
        if ready:
            chunk = os.read(fd, 256)
            if not chunk:
                return None
            data += chunk
    return data.decode().strip()


class Session:
    """One private desktop: Xvfb with a us,ru keyboard, a session bus,
    optionally the AT-SPI bus, and the programs launched in it. Use as a
    context manager; leaving it stops them all. `xvfb_env` adds to the X
    server's environment, e.g. a fake clock: its key events carry its time.

    Another display server takes the place of Xvfb by overriding
    `_start_display`, and its own view of the programs by `_program`."""

    def __init__(self, workdir, accessibility=True, screen="1280x1024x24", xvfb_env=None):
        self.workdir = workdir
        self.accessibility = accessibility
        self.screen = screen
        self.xvfb_env = xvfb_env or {}
        self.display = None
        self.env = None
        self._children = []   # stopped in reverse order
        self._files = []
        self._programs = []

    def __enter__(self):
        os.makedirs(self.workdir, exist_ok=True)
        # Processes that the buses start outlive their parents; as subreaper
        # this process inherits them and can end them.
        _libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._on_signal)
        try:
            self._start_display()
            # A bus of our own keeps Qt from autolaunching one per test.
            self._start_session_bus()
            if self.accessibility:
                self._start_atspi()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, *exc):
        self.close()
        if exc_type is None:
            for program in self._programs:
                program.check_no_crash_output()
        return False

    def _on_signal(self, signum, frame):
        raise SystemExit(f"stopped by signal {signum}")

    def _spawn(self, args, env=None, **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(args, env=env if env is not None else self.env,
                                   start_new_session=True, preexec_fn=_die_with_parent, **kwargs)
        self._children.append(process)
        return process

    def _log(self, name):
        f = open(os.path.join(self.workdir, name), "wb")
        self._files.append(f)
        return f

    def _run(self, args, timeout=10, check_rc=True, **kwargs):
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=timeout, **kwargs)
        if check_rc and result.returncode != 0:
            raise TestFailure(f"{' '.join(args)} exited {result.returncode}: "
                              f"{result.stderr.decode(errors='replace').strip()}")
        return result

    def _start_display(self):
        """The display server, and `env` for the programs that use it."""
        self._start_xvfb()
        self.env = self._private_env(DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        self._run(["setxkbmap", "-layout", "us,ru"])

    def _start_xvfb(self):
        # Xvfb takes the display's lock file atomically, so a number that
        # another server grabs between our check and its start just makes this
        # one exit, and we try the next.
        log = self._log("xvfb.log")
        numbers = random.sample(range(100, 30000), 40)
        for number in numbers:
            if (os.path.exists(f"/tmp/.X{number}-lock")
                    or os.path.exists(f"/tmp/.X11-unix/X{number}")):
                continue
            read_end, write_end = os.pipe()
            try:
                process = self._spawn(
                    ["Xvfb", f":{number}", "-displayfd", str(write_end), "-noreset",
                     "-nolisten", "tcp", "-screen", "0", self.screen],
                    env={**os.environ, **self.xvfb_env}, pass_fds=(write_end,),
                    stdout=log, stderr=log)
                os.close(write_end)
                write_end = None
                ready = _read_line(read_end, 15, process)
            finally:
                if write_end is not None:
                    os.close(write_end)
                os.close(read_end)
            if ready == str(number):
                self.display = f":{number}"
                return
            self._stop(process)
            self._children.pop()
        raise TestFailure("could not start Xvfb on any free display")

    def _private_env(self, **display):
        """The caller's environment without its desktop (display, buses,
        toolkit settings), with folders of this session's own and `display`
        naming the one the programs are to use."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_SESSION", "WAYLAND", "SWAYSOCK"))}
        for name in ("DISPLAY", "XAUTHORITY", "LANGUAGE"):
            env.pop(name, None)
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.chmod(runtime, 0o700)
        # The trial history of this session only: never the user's, never
        # another test's, and empty at the start of every run.
        self.data_home = os.path.join(self.workdir, "data")
        shutil.rmtree(self.data_home, ignore_errors=True)
        os.makedirs(self.data_home)
        # The same for the settings (the own-text dialog's folder).
        self.config_home = os.path.join(self.workdir, "config")
        shutil.rmtree(self.config_home, ignore_errors=True)
        os.makedirs(self.config_home)
        env.update(LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=self.data_home,
                   XDG_CONFIG_HOME=self.config_home, **display)
        return env

    def _start_session_bus(self):
        process = self._spawn(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=self._log("dbus.log"))
        address = _read_line(process.stdout.fileno(), 10, process)
        check(address, "the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _name_has_owner(self, name):
        result = self._run(["dbus-send", "--session", "--print-reply",
                            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                           check_rc=False)
        return b"boolean true" in result.stdout

    def _start_atspi(self):
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    stdout=self._log("atspi.log"), stderr=subprocess.STDOUT)
        # Asked by name before it is there, the bus would activate a second
        # launcher, so wait for the owner without calling it.
        poll(lambda: self._name_has_owner("org.a11y.Bus"), 10, "the accessibility bus")
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def launch(self, binary, extra_env=None, log_name="tastoro.log"):
        env = dict(self.env)
        env.update(extra_env or {})
        log = self._log(log_name)
        process = self._spawn([binary], env=env, stdout=log, stderr=subprocess.STDOUT)
        program = self._program(process, os.path.join(self.workdir, log_name))
        self._programs.append(program)
        program.wait_for_window()
        return program

    def _program(self, process, log_path):
        return Program(self, process, log_path)

    def _stop(self, process):
        if process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(3)
            except subprocess.TimeoutExpired:
                pass
        # Whatever the group started goes too, even if its leader is gone.
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(process.pid, signal.SIGKILL)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(3)

    def close(self):
        while self._children:
            process = self._children.pop()
            self._stop(process)
            if process.stdout:
                process.stdout.close()
        for pid in _own_children():
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
            with contextlib.suppress(ChildProcessError):
                os.waitpid(pid, 0)
        for f in self._files:
            f.close()
        self._files.clear()

    def visible_windows(self, name):
        """The ids of the shown windows whose title matches the pattern."""
        result = self._run(["xdotool", "search", "--onlyvisible", "--name", name], check_rc=False)
        return result.stdout.decode().split()

    def xdotool(self, *args, timeout=20):
        return self._run(["xdotool", *args], timeout=timeout).stdout.decode().strip()

    def own_selection(self, selection, text):
        """Puts `text` on an X selection ("clipboard" or "primary"): xclip
        owns it and serves it until another client takes it over or the
        session ends."""
        path = os.path.join(self.workdir, f"{selection}.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        self._spawn(["xclip", "-quiet", "-selection", selection, "-i", path],
                    stdout=self._log(f"xclip-{selection}.log"), stderr=subprocess.STDOUT)
        poll(lambda: self.selection(selection) == text, 5, f"xclip serving the {selection} selection")

    def selection(self, selection):
        """The text of an X selection, or None while nobody owns it."""
        result = self._run(["xclip", "-o", "-selection", selection], check_rc=False, timeout=5)
        return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None


class Program:
    """The running tastoro: its window, input to it and pictures of it."""

    def __init__(self, session, process, log_path):
        self.session = session
        self.process = process
        self.log_path = log_path
        self.window = None
        self.scale = 1
        self._a11y = None

    def wait_for_window(self, timeout=20):
        def find():
            check(self.process.poll() is None,
                  f"tastoro exited with {self.process.returncode} before its window showed")
            result = self.session._run(
                ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                 "--name", "^Tastoro$"], check_rc=False)
            ids = result.stdout.split()
            return ids[0].decode() if ids else None
        self.window = poll(find, timeout, "the window titled Tastoro")
        width, _ = self.client_size()
        self.scale = width / CLIENT_SIZE[0]
        # No window manager: give the window the X input focus ourselves.
        self.session.xdotool("windowfocus", "--sync", self.window)

    def geometry(self):
        out = self.session.xdotool("getwindowgeometry", "--shell", self.window)
        return dict(line.split("=", 1) for line in out.splitlines())

    def client_size(self):
        g = self.geometry()
        return int(g["WIDTH"]), int(g["HEIGHT"])

    def px(self, value):
        """A window coordinate of the layout in device pixels."""
        return round(value * self.scale)

    def click(self, x, y, button=1):
        """Clicks at a layout position of the window."""
        self.session.xdotool("mousemove", "--window", self.window, str(self.px(x)), str(self.px(y)),
                             "click", str(button))

    def drag(self, start, end, steps=20):
        """Drags with the left button from one layout position to another,
        in steps slow enough for Qt to start a drag and follow it."""
        def move(x, y):
            self.session.xdotool("mousemove", "--window", self.window, str(self.px(x)), str(self.px(y)))
        move(*start)
        self.session.xdotool("mousedown", "1")
        # Past the drag distance first, then on to the target.
        (x0, y0), (x1, y1) = (start[0] + 20, start[1] + 10), end
        move(x0, y0)
        time.sleep(0.2)
        for i in range(1, steps + 1):
            move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.03)
        time.sleep(0.2)
        self.session.xdotool("mouseup", "1")

    def check_running(self, after):
        check(self.process.poll() is None,
              f"tastoro exited with {self.process.returncode} after {after}: {self.log().strip()[-2000:]}")

    def click_edit1(self):
        self.click(EDIT1[0] + 200, EDIT1[1] + 14)

    def click_edit2(self):
        self.click(EDIT2[0] + 200, EDIT2[1] + 14)

    def enter_reference_line(self, line):
        """Types `line` into the yellow box with real keys and waits until
        the box holds it."""
        self.click_edit1()
        self.type(line, delay=60)
        poll(lambda: self.a11y.text("Исходная строка") == line, 5, f"the reference line {line!r}")

    def choose_from_table_menu(self, item, results_shown):
        """Opens the interval table's menu with the keyboard's menu key, goes
        down to `item` with the arrow keys and presses Return. Qt keeps popup
        menus off the accessibility bus, so the way is counted: the first
        Down selects the first enabled item, and the rhythm item is enabled
        only while a trial's results are on screen."""
        check(item in TABLE_MENU, f"no item {item!r} in the interval table's menu")
        downs = TABLE_MENU.index(item) + (2 if results_shown else 1)
        self.click(MEMO1[0] + MEMO1[2] // 2, MEMO1[1] + 40)
        self.key("Menu")
        time.sleep(0.3)
        self.key(*["Down"] * downs, "Return")

    def click_node(self, node):
        """A click in the middle of an accessible node, with the real mouse."""
        r = node.get_extents(self.a11y.Atspi.CoordType.SCREEN)
        self.session.xdotool("mousemove", str(r.x + r.width // 2), str(r.y + r.height // 2), "click", "1")

    def open_tab(self, name):
        """The history window's tab of that name, clicked."""
        tab = poll(lambda: (t := self.a11y.find_all("page tab", name)) and t[0], 10, f"the {name} tab")
        self.click_node(tab)

    def export_all_csv(self, path):
        """Every kept trial exported through the open history window's button
        and the program's own file dialog, the name typed from the keyboard;
        the file's rows, header first."""
        if os.path.exists(path):  # an earlier run's: the dialog would ask to replace it
            os.remove(path)
        button = [n for n in self.a11y.walk(into_tables=False)
                  if n.get_role_name() == "push button" and n.get_name().replace("&", "") == "Экспорт всех в CSV…"]
        check(len(button) == 1, "the export-all button")
        button[0].get_action_iface().do_action(0)
        dialog = poll(lambda: self.session.visible_windows("Экспорт в CSV"), 10, "the file dialog")[0]
        self.session.xdotool("windowfocus", "--sync", dialog)
        self.key("ctrl+a")
        self.type(path, delay=20)
        self.key("Return")
        try:
            poll(lambda: os.path.exists(path), 3, "the exported file")
        except TestFailure:
            self.key("Return")  # the first one closed the file name's completion list
            poll(lambda: os.path.exists(path), 5, "the exported file")
        with open(path, newline="", encoding="utf-8") as f:
            return list(csv.reader(f, strict=True))

    def type(self, text, delay=120):
        self.session.xdotool("type", "--delay", str(delay), "--", text,
                             timeout=20 + len(text) * delay / 1000 * 2)

    def kept_trials(self):
        """How many trials the history's file holds: none before the first."""
        path = os.path.join(self.session.data_home, "tastoro", "history.sqlite")
        if not os.path.exists(path):
            return 0
        try:
            with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)) as db:
                return db.execute("SELECT count(*) FROM trials").fetchone()[0]
        except sqlite3.OperationalError:  # the file is still being made
            return 0

    def type_trial(self, line, delay, kept_before=None):
        """Types `line` into the typing box as one trial and returns its
        interval table once the history has kept the trial. Two trials typed
        at one steady pace can leave tables alike to the millisecond, so the
        table alone cannot tell a new trial from the last one."""
        kept = self.kept_trials() if kept_before is None else kept_before
        self.type(line, delay=delay)
        return self.wait_for_trial(kept, line)

    def wait_for_trial(self, kept_before, line):
        """The interval table of a trial of `line`, once the history holds
        more than `kept_before` trials."""
        poll(lambda: self.kept_trials() > kept_before, 10, "the trial kept in the history")
        return poll(lambda: (t := self.a11y.table()) and len(t) == 2 * (len(line) - 1) and t, 5,
                    "the interval table of the trial")

    def key(self, *keys):
        self.session.xdotool("key", "--delay", "60", *keys)

    def keydown(self, key):
        self.session.xdotool("keydown", key)

    def keyup(self, key):
        self.session.xdotool("keyup", key)

    def screenshot(self, path):
        self.session._run(["import", "-window", self.window, path], timeout=20)
        return Image.load(path, self.session)

    @property
    def a11y(self):
        if self._a11y is None:
            self._a11y = Accessibility(self.session, self.process.pid)
        return self._a11y

    def close_window(self):
        """Asks the window to close, as a window manager's close button does."""
        send_delete_window(self.session.display, int(self.window))

    def wait_exit(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"tastoro still running {timeout} s after its window was closed")

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def check_no_crash_output(self):
        text = self.log()
        match = CRASH_MARKERS.search(text)
        check(match is None, f"tastoro printed a crash report: {text.strip()}")


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    """Sends WM_DELETE_WINDOW, the close request of the ICCCM."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = xlib.XOpenDisplay(display_name.encode())
    check(dpy, f"cannot open display {display_name}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        check(xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event)), "XSendEvent failed")
        xlib.XFlush(dpy)
    finally:
        xlib.XCloseDisplay(dpy)


class Image:
    """An RGB screenshot, read through ImageMagick as a binary PPM."""

    def __init__(self, width, height, data, path):
        self.width, self.height, self.data, self.path = width, height, data, path

    @classmethod
    def load(cls, path, session):
        raw = session._run(["convert", path, "-depth", "8", "ppm:-"], timeout=20).stdout
        fields = []
        pos = 0
        while len(fields) < 4:  # magic, width, height, maxval; then one whitespace
            while raw[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not raw[pos:pos + 1].isspace():
                pos += 1
            fields.append(raw[start:pos])
        check(fields[0] == b"P6" and fields[3] == b"255", f"unexpected image format {fields}")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, raw[pos + 1:pos + 1 + width * height * 3], path)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


class Accessibility:
    """The program's accessibility tree, read over AT-SPI."""

    def __init__(self, session, pid, timeout=20):
        # libatspi finds the buses through the environment at its first use.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        if session.display:
            os.environ["DISPLAY"] = session.display
        else:  # a Wayland session: the buses alone lead to the program
            os.environ.pop("DISPLAY", None)
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.Atspi = Atspi
        Atspi.init()
        Atspi.set_timeout(5000, -1)

        def find_app():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is None:
                    continue
                try:
                    if app.get_process_id() == pid and app.get_child_count() > 0:
                        return app
                except Exception:
                    continue
            return None
        self.app = poll(find_app, timeout, "tastoro on the accessibility bus", interval=0.1)
        # Names change under us (labels carry their text as name); read live.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self._nodes = {}
        self._rows = {}

    def walk(self, root=None, into_tables=True):
        """Every node under root; without a table's cells when into_tables
        is false, as a list of thousands of rows has as many thousand
        children, each a round trip to ask."""
        stack = [root or self.app]
        while stack:
            node = stack.pop()
            if node is None:  # gone while it was walked: a dialog closing
                continue
            yield node
            if not into_tables and node.get_role_name() == "table":
                continue
            count = node.get_child_count()
            stack.extend(node.get_child_at_index(i) for i in reversed(range(count)))

    def find_all(self, role=None, name=None, root=None, into_tables=True):
        return [n for n in self.walk(root, into_tables)
                if (role is None or n.get_role_name() == role)
                and (name is None or n.get_name() == name)]

    def find(self, role, name):
        """The one node of that role and name; looked up once, then reused."""
        key = (role, name)
        if key not in self._nodes:
            found = self.find_all(role, name)
            check(len(found) == 1, f"expected one {role} named {name!r}, found {len(found)}")
            self._nodes[key] = found[0]
        return self._nodes[key]

    def text(self, name):
        """The text of the text box with that accessible name."""
        return self.find("text", name).get_text_iface().get_text(0, -1)

    def has_state(self, role, name, state):
        return self.find(role, name).get_state_set().contains(state)

    def extents(self, node):
        r = node.get_extents(self.Atspi.CoordType.WINDOW)
        return r.x, r.y, r.width, r.height

    def statistics(self, panel_title):
        """The panel's figures as {row caption: value}. A value label has no
        accessible name of its own (its text is its name), so it is found
        beside its caption label, on the same row."""
        if panel_title not in self._rows:
            panel = self.find("panel", panel_title)
            labels = [n for n in self.walk(panel) if n.get_role_name() == "label"]
            placed = [(self.extents(n), n) for n in labels]
            rows = {}
            for (cx, cy, cw, _), caption in placed:
                name = caption.get_name()
                if name not in ENGLISH_ROWS + RUSSIAN_ROWS:
                    continue
                values = [n for (x, y, _, _), n in placed if y == cy and x >= cx + cw]
                check(len(values) == 1, f"row {name!r} has {len(values)} value labels")
                rows[name] = values[0]
            check(len(rows) == 6, f"panel {panel_title!r} has {len(rows)} caption labels")
            self._rows[panel_title] = rows
        # An empty label in a group box is named after the box.
        return {caption: "" if (value := node.get_name()) == panel_title else value
                for caption, node in self._rows[panel_title].items()}

    def figures(self, timeout=2):
        """The English figures, after checking that the Russian panel shows
        the same values row by row. Each label is a call of its own, so a
        read can fall in the middle of an update: read until two agree."""
        deadline = time.monotonic() + timeout
        while True:
            english = self.statistics("Statistics")
            russian = self.statistics("Статистика")
            if (list(english.values()) == list(russian.values())
                    and english == self.statistics("Statistics")):
                return english
            check(time.monotonic() < deadline, f"the panels differ: {english} and {russian}")
            time.sleep(0.05)

    def table(self):
        """The interval table's lines. The window stores the table in blocks of
        lines joined by U+2028, which AT-SPI passes on as they are."""
        text = self.text("Таблица интервалов")
        return re.split(r"\n|\u2028", text) if text else []


ENGLISH_ROWS = ("Average speed (cpm)...", "Number of characters..", "Total time............",
                "Average time..........", "RMS Deviation.........", "Arrhythmia (%)........")
RUSSIAN_ROWS = ("Ср. скорость (зн/мин).", "Кол-во символов.......", "Общее время (с).......",
                "Среднеее время (с)....", "Ср. кв. отклонение....", "Аритмия (%)...........")


def fixed(value, decimals):
    return str(Decimal(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))


def general(value):
    """The shortest form for values with at most four decimals."""
    value = Decimal(value)
    return "0" if value == 0 else format(value.normalize(), "f")


def expected_statistics(line, intervals):
    """The six figures and the table that the intervals (texts with three
    decimals, as the table shows them) must give."""
    n = len(line)
    xs = [Decimal(x) for x in intervals]
    total = sum(xs, Decimal(0))
    mean = Decimal(fixed(total / (n - 1), 4))
    deviations = [Decimal(fixed(mean - x, 4)) for x in xs]
    mean_dev = Decimal(fixed(sum((abs(d) for d in deviations), Decimal(0)) / (n - 1), 4))
    figures = {
        "Average speed (cpm)...": fixed(Decimal(n) / total * 60, 3) if total else None,
        "Number of characters..": str(n),
        "Total time............": general(total),
        "Average time..........": general(mean),
        "RMS Deviation.........": general(mean_dev),
        "Arrhythmia (%)........": fixed(mean_dev / mean * 100, 3) if mean else None,
    }
    table = []
    for ch, x, d in zip(line, xs, deviations):
        table += [ch, f"{general(x)}  {general(d)}"]
    return figures, table


def run(test, name):
    """Runs one test function with a work directory beside the build's tests
    and prints a one-line verdict; the exit code tells CTest."""
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_TASTORO")
    binary = os.path.abspath(sys.argv[1])
    workdir = os.path.abspath(os.path.join(os.getcwd(), name))
    start = time.monotonic()
    try:
        test(binary, workdir)
    except TestFailure as failure:
        print(f"FAIL {name}: {failure}  (files in {workdir})")
        sys.exit(1)
    print(f"PASS {name} in {time.monotonic() - start:.1f} s  (files in {workdir})")
