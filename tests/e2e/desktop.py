"""A private X server and the means to drive windows on it like a user.

There is no window manager unless a test starts one (WindowManager):
windows sit where the program puts them, the X input focus (set with
windowfocus) decides who gets keys, and a window's own coordinates are its
client area's."""

import os
import select
import subprocess
import time

import x11
from waits import COMMAND_SECONDS, WAIT_SECONDS, poll, stop_process


class XServer:
    """A private Xvfb; -displayfd lets it pick a free display number."""

    def __init__(self, workdir, screen="1280x1024"):
        self.workdir = workdir
        self.screen = screen
        self.display = None
        self.process = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            with open(os.path.join(self.workdir, "xvfb.log"), "wb") as log:
                self.process = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen + "x24",
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL, stderr=log)
            os.close(write_end)
            write_end = -1
            self.display = ":" + self._read_display(read_end)
        except BaseException:
            self.__exit__()
            raise
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        return self

    def _read_display(self, fd):
        deadline = time.monotonic() + WAIT_SECONDS
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            ready, _, _ = select.select([fd], [], [], max(remaining, 0))
            if not ready:
                raise AssertionError("Xvfb did not report its display")
            chunk = os.read(fd, 64)
            if not chunk:
                raise AssertionError("Xvfb ended before reporting its display")
            text += chunk
        return text.decode().strip()

    def __exit__(self, *exc):
        if self.process:
            stop_process(self.process)


class WindowManager:
    """openbox on a display, with its own default settings: windows get
    frames with a title bar, and the program's own places are kept."""

    def __init__(self, desktop, workdir):
        self.desktop = desktop
        self.home = os.path.join(workdir, "openbox-home")
        self.process = None

    def __enter__(self):
        os.makedirs(self.home, exist_ok=True)
        env = dict(self.desktop.env, HOME=self.home, XDG_CONFIG_HOME=self.home)
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            poll(lambda: self.process.poll() is not None or self.desktop.root_property(
                "_NET_SUPPORTING_WM_CHECK"), "openbox to manage the display")
            if self.process.poll() is not None:
                raise AssertionError("openbox ended at its start")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        if self.process:
            stop_process(self.process)


class Desktop:
    """xdotool and screenshots on one display."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True, timeout=COMMAND_SECONDS)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {args} failed: {result.stderr.strip()}")
        return result

    def visible_windows(self, title):
        """Mapped windows whose title is exactly `title`."""
        pattern = "^" + "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in title) + "$"
        found = self.xdotool("search", "--onlyvisible", "--name", pattern, check=False)
        return [int(line) for line in found.stdout.split()]

    def wait_window(self, title, timeout=WAIT_SECONDS):
        """The one visible window titled `title`, once it is mapped."""
        return poll(lambda: self.visible_windows(title), f'window "{title}"', timeout)[0]

    def wait_window_gone(self, title, timeout=WAIT_SECONDS):
        poll(lambda: not self.visible_windows(title), f'window "{title}" to close', timeout)

    def property(self, window, name):
        """A window's property as xprop prints its value, or None while unset."""
        return self._property(["-id", str(window)], name)

    def root_property(self, name):
        return self._property(["-root"], name)

    def _property(self, which, name):
        # "NAME(TYPE) = value", or "NAME(WINDOW): window id # 0x..."; an
        # unset one is "NAME:  not found."
        result = subprocess.run(["xprop", *which, name], env=self.env, capture_output=True,
                                text=True, timeout=COMMAND_SECONDS, check=False)
        line = result.stdout.strip()
        if result.returncode != 0 or not line.startswith(name + "("):
            return None
        separator = " = " if " = " in line else ": "
        return line.partition(separator)[2].strip() or None

    def frame(self, window):
        """(x, y, width, height) of the window's frame on the screen: its
        client area and the borders a window manager drew around it."""
        out = self.xdotool("getwindowgeometry", "--shell", window).stdout
        values = {key: int(value) for key, value in (line.split("=", 1) for line in out.split())}
        extents = self.property(window, "_NET_FRAME_EXTENTS")
        left, right, top, bottom = map(int, extents.split(",")) if extents else (0, 0, 0, 0)
        return (values["X"] - left, values["Y"] - top, values["WIDTH"] + left + right,
                values["HEIGHT"] + top + bottom)

    def size(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, window, rect):
        """Left click at the centre of rect = (x, y, w, h), in window coordinates."""
        x, y, w, h = rect
        self.xdotool("mousemove", "--window", window, x + w // 2, y + h // 2, "click", "1")

    def focus(self, window):
        # Without a window manager the X input focus decides who gets keys.
        self.xdotool("windowfocus", "--sync", window)

    def keys(self, *names):
        self.xdotool("key", "--delay", "40", *names)

    def replace_text(self, text):
        """Replaces the text of the focused field."""
        self.keys("ctrl+a")
        self.xdotool("type", "--delay", "40", text)

    def close(self, window):
        """Asks a window to close as its close box would."""
        x11.send_delete_window(self.display, window)

    def select_line(self, window, x, y):
        """Triple-clicks a text to select its line; returns the selected text."""
        def selection():
            return x11.selection_text(self.display, "PRIMARY", timeout=2.0)

        before = selection()
        self.xdotool("mousemove", "--window", window, x, y,
                     "click", "--repeat", "3", "--delay", "80", "1")
        return poll(lambda: (text := selection()) != before and text, "a new selection")

    def screenshot(self, path):
        """For debugging a failing test: the whole screen as an image."""
        subprocess.run(["import", "-window", "root", path], env=self.env,
                       capture_output=True, timeout=COMMAND_SECONDS, check=False)


