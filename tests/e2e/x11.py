"""The two X requests xdotool of Debian 12 cannot make, through libX11.

Closing a window as a window manager would (xdotool can only destroy it,
which the program sees as a lost display), and reading a selection (to
read the message of an error box after selecting it with the mouse)."""

import contextlib
import ctypes
import ctypes.util
import time

_CLIENT_MESSAGE = 33
_SELECTION_NOTIFY = 31
_ANY_PROPERTY_TYPE = 0
_CURRENT_TIME = 0

Display = ctypes.c_void_p
Window = Atom = ctypes.c_ulong


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", Display),
                ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Selection(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", Display),
                ("requestor", Window), ("selection", Atom), ("target", Atom),
                ("property", Atom), ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage),
                ("xselection", _Selection), ("pad", ctypes.c_long * 24)]


def available():
    return ctypes.util.find_library("X11") is not None


def _library():
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    signatures = {
        "XOpenDisplay": (Display, [ctypes.c_char_p]),
        "XCloseDisplay": (ctypes.c_int, [Display]),
        "XInternAtom": (Atom, [Display, ctypes.c_char_p, ctypes.c_int]),
        "XSendEvent": (ctypes.c_int, [Display, Window, ctypes.c_int, ctypes.c_long,
                                      ctypes.POINTER(_Event)]),
        "XFlush": (ctypes.c_int, [Display]),
        "XDefaultRootWindow": (Window, [Display]),
        "XCreateSimpleWindow": (Window, [Display, Window, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                         ctypes.c_ulong, ctypes.c_ulong]),
        "XConvertSelection": (ctypes.c_int, [Display, Atom, Atom, Atom, Window,
                                             ctypes.c_ulong]),
        "XPending": (ctypes.c_int, [Display]),
        "XNextEvent": (ctypes.c_int, [Display, ctypes.POINTER(_Event)]),
        "XGetWindowProperty": (ctypes.c_int, [
            Display, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
            ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_void_p)]),
        "XFree": (ctypes.c_int, [ctypes.c_void_p]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(x, name)
        function.restype = result
        function.argtypes = arguments
    return x


@contextlib.contextmanager
def _connection(display):
    x = _library()
    connection = x.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        yield x, connection
    finally:
        x.XCloseDisplay(connection)


def send_delete_window(display, window):
    """Asks a window to close, as its close box would (WM_DELETE_WINDOW)."""
    with _connection(display) as (x, connection):
        event = _Event()
        message = event.xclient
        message.type = _CLIENT_MESSAGE
        message.window = window
        message.message_type = x.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        message.format = 32
        message.data[0] = x.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        x.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        x.XFlush(connection)


def selection_text(display, selection, timeout):
    """The text of selection ("PRIMARY", "CLIPBOARD"), or None when nobody
    offers one in time."""
    with _connection(display) as (x, connection):
        requestor = x.XCreateSimpleWindow(connection, x.XDefaultRootWindow(connection),
                                          0, 0, 1, 1, 0, 0, 0)
        target = x.XInternAtom(connection, b"TQ_E2E_SELECTION", 0)
        x.XConvertSelection(connection, x.XInternAtom(connection, selection.encode(), 0),
                            x.XInternAtom(connection, b"UTF8_STRING", 0), target, requestor,
                            _CURRENT_TIME)
        x.XFlush(connection)
        notice = _wait_selection_notify(x, connection, timeout)
        if notice is None or notice.property == 0:
            return None
        return _read_property(x, connection, requestor, target)


def _wait_selection_notify(x, connection, timeout):
    deadline = time.monotonic() + timeout
    event = _Event()
    while time.monotonic() < deadline:
        while x.XPending(connection):
            x.XNextEvent(connection, ctypes.byref(event))
            if event.type == _SELECTION_NOTIFY:
                return event.xselection
        time.sleep(0.02)
    return None


def _read_property(x, connection, window, name):
    kind, unit, count, left = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    status = x.XGetWindowProperty(connection, window, name, 0, 1 << 16, 1, _ANY_PROPERTY_TYPE,
                                  ctypes.byref(kind), ctypes.byref(unit), ctypes.byref(count),
                                  ctypes.byref(left), ctypes.byref(data))
    if status != 0 or not data.value:
        return None
    try:
        return ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
    finally:
        x.XFree(data)
