"""How long a window takes to answer: the window manager's ping
(_NET_WM_PING, in the Extended Window Manager Hints), sent here as a window
manager would send it. The toolkit answers it on the thread that runs the
window, when it next turns to its events, by sending the message back to the
root window; the time until it comes back is how long the window would have
ignored a key or a click."""

import ctypes
import select
import threading
import time

from harness import TestFailure, check

CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class Pinger:
    """Pings one window over a connection of its own."""

    def __init__(self, display_name, window):
        x = self._x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(_Event)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._dpy = x.XOpenDisplay(display_name.encode())
        check(self._dpy, f"cannot open display {display_name}")
        self._window = window
        self._root = x.XDefaultRootWindow(self._dpy)
        self._protocols = x.XInternAtom(self._dpy, b"WM_PROTOCOLS", 0)
        self._ping = x.XInternAtom(self._dpy, b"_NET_WM_PING", 0)
        # The answer goes to the root window, to those who watch its structure.
        x.XSelectInput(self._dpy, self._root, STRUCTURE_NOTIFY_MASK)
        x.XFlush(self._dpy)
        self._stamp = 1000
        self.rounds = []  # (sent, seconds until answered), by the monotonic clock

    def close(self):
        self._x.XCloseDisplay(self._dpy)

    def ping(self, timeout=10):
        x = self._x
        self._stamp += 1
        event = _Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = self._window
        event.xclient.message_type = self._protocols
        event.xclient.format = 32
        event.xclient.data[0] = self._ping
        event.xclient.data[1] = self._stamp
        event.xclient.data[2] = self._window
        sent = time.monotonic()
        check(x.XSendEvent(self._dpy, self._window, 0, 0, ctypes.byref(event)), "XSendEvent failed")
        x.XFlush(self._dpy)
        fd = x.XConnectionNumber(self._dpy)
        while True:
            while x.XPending(self._dpy):
                x.XNextEvent(self._dpy, ctypes.byref(event))
                if (event.type == CLIENT_MESSAGE and event.xclient.data[0] == self._ping
                        and event.xclient.data[1] == self._stamp):
                    answered = time.monotonic() - sent
                    self.rounds.append((sent, answered))
                    return answered
            left = sent + timeout - time.monotonic()
            if left <= 0:
                raise TestFailure(f"no answer to the ping within {timeout} s")
            select.select([fd], [], [], min(left, 0.05))


class PingLoop:
    """Pings every `every` seconds on a thread of its own until stopped."""

    def __init__(self, display_name, window, every=0.01):
        self.pinger = Pinger(display_name, window)
        self._every = every
        self._stop = threading.Event()
        self._error = None
        self._thread = threading.Thread(target=self._run, daemon=True)

    def _run(self):
        try:
            while not self._stop.is_set():
                self.pinger.ping()
                time.sleep(self._every)
        except Exception as error:  # reported by stop()
            self._error = error

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        self._stop.set()
        self._thread.join(30)
        self.pinger.close()
        if self._error:
            raise self._error

    def longest_after(self, moment):
        """The longest round trip of a ping sent at `moment` or later, with
        the time it was sent."""
        after = [(answered, sent) for sent, answered in self.pinger.rounds if sent >= moment]
        check(after, "no ping was answered after the moment asked for")
        return max(after)
