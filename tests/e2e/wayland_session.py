"""Runs the real tastoro as a native Wayland client under sway: headless,
drawn in software, with no input devices but a virtual keyboard of our own
whose keys carry the time stamps the test chooses. Results are read over
AT-SPI, from sway's window tree (where the compositor put each window) and
from screenshots of the whole output (grim), since a Wayland client cannot
tell where its windows are.

sway will not run as root, so under root it runs as the unprivileged user
TASTORO_SWAY_USER (scripts/setup.sh creates it) in a runtime folder of its
own; the programs of the test stay with the caller and reach the compositor
through the socket's full path. The virtual keyboard joins the seat before
the program starts and stays for the whole session, so the seat's keyboard
and keymap never change under the program.
"""

import json
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import time

from harness import Image, Program, Session, TestFailure, _read_line, check, poll

SWAY_USER = os.environ.get("TASTORO_SWAY_USER", "tastoro-test")

# evdev key codes of the US layout.
KEY_CODES = {" ": 57}
for _row, _first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44)):
    for _i, _c in enumerate(_row):
        KEY_CODES[_c] = _first + _i
KEY_CODES.update({c.upper(): code for c, code in KEY_CODES.items() if c.isalpha()})
SHIFT, CTRL, TAB, ENTER, ESCAPE, INSERT, DELETE, END, CAPS_LOCK = 42, 29, 15, 28, 1, 110, 111, 107, 58

# The Fusion style's tooltip background, which both of the program's notes use.
TOOLTIP_BASE = (255, 255, 220)


class VirtualKeyboard:
    """The helper client that puts keys on the seat. Every key waits for the
    compositor to have handled it, so a key sent is a key delivered."""

    def __init__(self, session, binary):
        self.process = session._spawn([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=session._log("virtual-keyboard.log"))
        line = _read_line(self.process.stdout.fileno(), 10, self.process)
        check(line == "ready", f"the virtual keyboard did not start: {line!r}")
        # Stamps of keys whose time the test does not choose follow the real
        # clock from an arbitrary start, as a compositor's would.
        self._origin = time.monotonic()

    def now(self):
        return 1_000_000 + round((time.monotonic() - self._origin) * 1000)

    def send(self, stamp, code, pressed):
        self.process.stdin.write(f"key {stamp} {code} {int(pressed)}\n".encode())
        self.process.stdin.flush()
        answer = _read_line(self.process.stdout.fileno(), 10, self.process)
        check(answer == "ok", f"the virtual keyboard answered {answer!r} to key {code}")

    def tap(self, code, hold_ms=20):
        stamp = self.now()
        self.send(stamp, code, True)
        time.sleep(hold_ms / 1000)
        self.send(stamp + hold_ms, code, False)

    def chord(self, modifier, code):
        """A key with a modifier held, as Ctrl+H is typed."""
        self.send(self.now(), modifier, True)
        self.tap(code)
        self.send(self.now(), modifier, False)

    def type(self, text, delay_ms=60):
        for character in text:
            if character.isupper():
                self.chord(SHIFT, KEY_CODES[character])
            else:
                self.tap(KEY_CODES[character])
            time.sleep(delay_ms / 1000)


class WaylandSession(Session):
    """One private Wayland desktop: sway with one output of `screen` pixels,
    the virtual keyboard, a session bus, the AT-SPI bus, and the programs
    launched in it. Leaving the context stops them all."""

    def __init__(self, workdir, keyboard, screen=(1280, 1024), accessibility=True):
        super().__init__(workdir, accessibility=accessibility)
        self.keyboard_binary = keyboard
        self.screen_size = screen
        self.socket = None
        self.ipc = None
        self.keyboard = None
        self._sway_dir = None

    def _start_display(self):
        self._start_sway()
        # As a Wayland login session has it; Qt picks its platform from this.
        self.env = self._private_env(WAYLAND_DISPLAY=self.socket, XDG_SESSION_TYPE="wayland")
        self.keyboard = VirtualKeyboard(self, self.keyboard_binary)

    def _sway_account(self):
        if os.geteuid() != 0:
            return None
        try:
            return pwd.getpwnam(SWAY_USER)
        except KeyError:
            raise TestFailure(f"sway refuses to run as root and there is no user {SWAY_USER!r} "
                              "to run it as; scripts/setup.sh creates it")

    def _start_sway(self):
        account = self._sway_account()
        # A short path: the socket's full name must fit a socket address.
        self._sway_dir = tempfile.mkdtemp(prefix="tastoro-sway-")
        width, height = self.screen_size
        config = os.path.join(self._sway_dir, "config")
        with open(config, "w") as f:
            f.write(f"xwayland disable\n"
                    f"output * resolution {width}x{height} position 0 0\n"
                    f"focus_follows_mouse no\n")
        kwargs = {}
        if account:
            os.chown(config, account.pw_uid, account.pw_gid)
            os.chown(self._sway_dir, account.pw_uid, account.pw_gid)
            kwargs = dict(user=account.pw_uid, group=account.pw_gid, extra_groups=[])
        os.chmod(self._sway_dir, 0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": self._sway_dir,
               "HOME": self._sway_dir, "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_RENDERER": "pixman", "LC_ALL": "C.UTF-8"}
        log = self._log("sway.log")
        process = self._spawn(["sway", "--config", config], env=env, cwd=self._sway_dir,
                              stdout=log, stderr=log, **kwargs)

        def sockets():
            check(process.poll() is None, f"sway exited with {process.returncode}; see sway.log")
            names = os.listdir(self._sway_dir)
            display = [n for n in names if re.fullmatch(r"wayland-\d+", n)]
            ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
            return display and ipc and (display[0], ipc[0])
        display, ipc = poll(sockets, 15, "sway's sockets")
        self.socket = os.path.join(self._sway_dir, display)
        self.ipc = os.path.join(self._sway_dir, ipc)

        def output():
            try:
                return self.outputs()
            except TestFailure:  # the socket is there before sway answers on it
                return None
        poll(output, 10, "sway's output")

    def close(self):
        super().close()
        if self._sway_dir:
            shutil.rmtree(self._sway_dir, ignore_errors=True)
            self._sway_dir = None

    def swaymsg(self, *args):
        return self._run(["swaymsg", "--socket", self.ipc, *args]).stdout.decode()

    def outputs(self):
        return [o for o in json.loads(self.swaymsg("--raw", "-t", "get_outputs")) if o.get("active")]

    def views(self):
        """Every window on the output, as sway's tree has them."""
        found, stack = [], [json.loads(self.swaymsg("--raw", "-t", "get_tree"))]
        while stack:
            node = stack.pop()
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                found.append(node)
            stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))
        return found

    def _program(self, process, log_path):
        return WaylandProgram(self, process, log_path)

    def screenshot(self, path):
        """The whole output, as the compositor shows it."""
        self._run(["grim", "-t", "ppm", path], timeout=20)
        return Image.load(path, self)


def content_rect(view):
    """Where the compositor put a window's own surface: x, y, width, height."""
    r, w = view["rect"], view["window_rect"]
    return r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"]


class WaylandProgram(Program):
    """The running tastoro, seen through the compositor."""

    def wait_for_window(self, timeout=20):
        self.view("Tastoro", timeout)
        self.window = "Tastoro"

    def view(self, title, timeout=10):
        """The program's window titled `title`, once it is mapped."""
        def find():
            self.check_running(f"waiting for the window {title!r}")
            found = [v for v in self.session.views()
                     if v["pid"] == self.process.pid and v.get("name") == title and v.get("visible")]
            return found and found[0]
        return poll(find, timeout, f"the window titled {title!r} on the output")

    def wait_active(self, timeout=10):
        """Until the main window has the keyboard: keys sent before are lost."""
        app, active = self.a11y.app, self.a11y.Atspi.StateType.ACTIVE

        def window_active():
            windows = [app.get_child_at_index(i) for i in range(app.get_child_count())]
            return any(w.get_name() == "Tastoro" and w.get_state_set().contains(active) for w in windows)
        poll(window_active, timeout, "the window active")

    def focus(self, name):
        """Puts the keyboard focus in the text box `name`. The seat has no
        pointer to click with, so the focus is asked for over AT-SPI."""
        a11y = self.a11y
        a11y.find("text", name).grab_focus()
        poll(lambda: a11y.has_state("text", name, a11y.Atspi.StateType.FOCUSED), 5, f"the focus in {name}")

    def enter_reference_line(self, line):
        """Types `line` over whatever the reference line held, then moves on
        to the typing box with Tab."""
        keyboard, a11y = self.session.keyboard, self.a11y
        self.focus("Исходная строка")
        keyboard.chord(CTRL, KEY_CODES["a"])
        keyboard.type(line, delay_ms=20)
        poll(lambda: a11y.text("Исходная строка") == line, 5, f"the reference line {line!r}")
        keyboard.tap(TAB)
        poll(lambda: a11y.has_state("text", "Строка набора", a11y.Atspi.StateType.FOCUSED), 5,
             "the focus in the typing box")

    def close_window(self):
        self.session.swaymsg(f"[pid={self.process.pid}] kill")

    def screenshot(self, path):
        return self.session.screenshot(path)
