"""The program's windows read as a screen reader reads them: a private
session bus with the desktop's accessibility bus behind it (at-spi2-core's
at-spi-bus-launcher), which Qt's accessibility bridge joins, and
tools/accessible-tree, which prints the tree of objects the program shows
there.

Fields and status texts are read this way without a click or a key, so the
reading never moves the focus nor edits anything."""

import os
import shutil
import subprocess
import sys

import harness
from harness import LineProcess, Program
from waits import COMMAND_SECONDS, WAIT_SECONDS, poll, stop_process

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
OPTIONS_TITLE = Program.OPTIONS_TITLE

# A session bus of its own, for this test only: on a Unix socket in the
# test's directory, without any service to start.
_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def missing_prerequisite():
    if shutil.which("dbus-daemon") is None:
        return "dbus-daemon is not installed"
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return "at-spi2-core is not installed"
    if not os.environ.get("TQ_ACCESSIBLE_TREE"):
        return "TQ_ACCESSIBLE_TREE does not name tools/accessible-tree"
    return None


def main():
    """harness.main() for tests that read the windows through the tree."""
    reason = missing_prerequisite()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()


def _accessible_tree(*arguments):
    return subprocess.run([os.environ["TQ_ACCESSIBLE_TREE"], *map(str, arguments)],
                          capture_output=True, text=True,
                          env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"),
                          timeout=COMMAND_SECONDS, check=False)


class AccessibilityBus(LineProcess):
    """A session bus on a socket in workdir, and the accessibility bus the
    launcher starts behind it; the program finds them through the variables
    of program_env()."""

    def __init__(self, workdir, display):
        self.address = None
        self.display = display
        self.launcher = None
        config = os.path.join(workdir, "session-bus.conf")
        with open(config, "w", encoding="ascii") as conf:
            conf.write(_BUS_CONFIG.format(socket=os.path.join(workdir, "session-bus")))
        super().__init__("the session bus", [
            "dbus-daemon", "--nofork", "--nosyslog", "--config-file", config, "--print-address"])

    def check_ready(self, first_line):
        if not first_line.startswith("unix:"):
            raise AssertionError(f"dbus-daemon did not start: {first_line!r}")
        self.address = first_line

    def __enter__(self):
        super().__enter__()
        try:
            self.launcher = subprocess.Popen(
                [BUS_LAUNCHER, "--launch-immediately", "--a11y=1"],
                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address,
                         DISPLAY=self.display),
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Qt looks for the accessibility bus once, as it starts.
            poll(lambda: _accessible_tree(self.address).returncode == 0,
                 "the accessibility bus", interval=0.1)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        # The launcher ends the accessibility bus it started.
        if self.launcher:
            stop_process(self.launcher)
        super().__exit__(*exc)

    def program_env(self):
        # Every D-Bus call of the program stays on these buses.
        return {"DBUS_SESSION_BUS_ADDRESS": self.address,
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


class Node:
    """One object of the tree: role, name, description, text, states and
    children, as accessible-tree prints them."""

    def __init__(self, role, name, description, text, states):
        self.role, self.name, self.description, self.text = role, name, description, text
        self.states = set(filter(None, states.split(",")))
        self.children = []

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, role, name):
        """The one object below this one with role and name, or None."""
        found = [node for node in self.walk() if node.role == role and node.name == name]
        if len(found) > 1:
            raise AssertionError(f"{len(found)} objects are {role} {name!r}")
        return found[0] if found else None

    def __repr__(self):
        return f"<{self.role} {self.name!r} text={self.text!r} {sorted(self.states)}>"


def _unescaped(text):
    out, chars = [], iter(text)
    for char in chars:
        if char != "\\":
            out.append(char)
            continue
        code = next(chars, "")
        if code == "x":
            out.append(chr(int(next(chars) + next(chars), 16)))
        else:
            out.append({"t": "\t", "n": "\n"}.get(code, code))
    return "".join(out)


def parse_tree(lines):
    """The root Node of accessible-tree's output."""
    root, path = None, []
    for line in lines:
        depth, role, name, description, text, states = line.split("\t")
        node = Node(*map(_unescaped, (role, name, description, text)), states)
        depth = int(depth)
        del path[depth:]
        if path:
            path[-1].children.append(node)
        else:
            root = node
        path.append(node)
    return root


class ProgramTree:
    """Reads the tree of one program (by its PID) on an AccessibilityBus."""

    def __init__(self, bus, pid):
        self.bus = bus
        self.pid = pid

    def read(self):
        """The program's root Node, or None while it is not on the bus."""
        result = _accessible_tree(self.bus.address, self.pid)
        if result.returncode == 1:
            return None
        if result.returncode != 0:
            raise RuntimeError(f"accessible-tree failed: {result.stderr.strip()}")
        return parse_tree(result.stdout.splitlines())

    def window(self, title):
        """The program's showing top-level window titled title, or None."""
        root = self.read()
        if root is None:
            return None
        for window in root.children:
            if window.name == title and "showing" in window.states:
                return window
        return None

    def wait(self, title, condition, what, timeout=WAIT_SECONDS):
        """The window titled title once condition(window) holds."""
        return poll(lambda: (window := self.window(title)) and condition(window) and window,
                    what, timeout, interval=0.2)


def field_text(window, label):
    """The text of the field that label names."""
    field = window.find("text", label)
    if field is None:
        raise AssertionError(f"no field {label!r} in {window.name!r}")
    return field.text


# --- the options dialog ------------------------------------------------------

def status_text(dialog):
    """The options dialog's status strip: the one label outside its panel,
    which a screen reader reads by its name."""
    strip = dialog.children[-1]
    labels = [node for node in strip.walk() if node.role == "label"]
    if len(labels) != 1:
        raise AssertionError(f"no status strip found at the end of {dialog.children}")
    return labels[0].name


def searching(dialog):
    """Whether "Find TV" is down: a search runs."""
    return "checked" in dialog.find("check box", "Find TV").states


def search_ended(tree, status):
    """The options dialog once its search has ended with status."""
    return tree.wait(OPTIONS_TITLE, lambda d: status_text(d) == status and not searching(d),
                     f'the search to end with "{status}"')
