"""A private X server and the means to drive windows on it like a user.

There is no window manager: windows sit where the program puts them, the
X input focus (set with windowfocus) decides who gets keys, and a window's
own coordinates are its client area's."""

import os
import select
import subprocess
import time

import x11
from waits import COMMAND_SECONDS, WAIT_SECONDS, poll, stop_process


class XServer:
    """A private Xvfb; -displayfd lets it pick a free display number."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.display = None
        self.process = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            with open(os.path.join(self.workdir, "xvfb.log"), "wb") as log:
                self.process = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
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


