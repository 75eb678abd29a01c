"""The program's accessibility tree, read over AT-SPI with dbus-send: how
the tests see what no X call shows, such as the status bar's texts, and
how they read fields without a click or a key that would move the focus.

A private session bus and a private accessibility bus (at-spi-bus-launcher)
live in the test's directory, on socket files, so a program inside a
network namespace reaches them too; it joins them through its environment.
"""

import os
import re
import shutil
import subprocess

from waits import COMMAND_SECONDS, poll, stop_process

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ROLE_LABEL = 29
STATE_CHECKED = 4  # bit numbers in GetState's answer
STATE_PRESSED = 20
STATE_SHOWING = 24
REGISTRY = "org.a11y.atspi.Registry"
ROOT = "/org/a11y/atspi/accessible/root"


def missing_prerequisite():
    """Why the tree cannot be read here, or None."""
    for tool in ("dbus-daemon", "dbus-send"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    if not os.access(LAUNCHER, os.X_OK):
        return "at-spi-bus-launcher is not installed"
    return None


class AccessibilityBus:
    """A session bus with an accessibility bus behind it."""

    def __init__(self, workdir):
        self.dir = os.path.join(workdir, "a11y")
        self.session = None
        self.launcher = None
        self.address = None  # of the accessibility bus

    def __enter__(self):
        os.mkdir(self.dir, 0o700)
        session_address = "unix:path=" + os.path.join(self.dir, "session")
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=session_address,
                        XDG_RUNTIME_DIR=self.dir)
        try:
            self.session = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address=1",
                 "--address=" + session_address],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            self.session.stdout.readline()  # the address: the bus is up
            self.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=self.env,
                                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL)
            self.address = poll(self._accessibility_address, "the accessibility bus")
        except BaseException:
            self.__exit__()
            raise
        return self

    def _accessibility_address(self):
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                             capture_output=True, text=True, timeout=COMMAND_SECONDS).stdout
        match = re.search(r'string "([^"]+)"', out)
        return match.group(1) if match else None

    def __exit__(self, *exc):
        # The launcher takes its bus down with it; the registry daemon ends
        # with the session bus.
        for process in (self.launcher, self.session):
            if process:
                stop_process(process)
        if self.session:
            self.session.stdout.close()

    def program_env(self):
        """What the program's environment needs to show its tree here."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.env["DBUS_SESSION_BUS_ADDRESS"],
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    # --- reading the tree -----------------------------------------------------

    def _call(self, dest, path, method, *args):
        out = subprocess.run(["dbus-send", "--bus=" + self.address, "--print-reply",
                              "--reply-timeout=10000", "--dest=" + dest, path, method, *args],
                             capture_output=True, text=True, timeout=COMMAND_SECONDS)
        return out.stdout

    def children(self, node):
        out = self._call(*node, "org.a11y.atspi.Accessible.GetChildren")
        return re.findall(r'string "([^"]*)"\s*object path "([^"]*)"', out)

    def role(self, node):
        match = re.search(r"uint32 (\d+)",
                          self._call(*node, "org.a11y.atspi.Accessible.GetRole"))
        return int(match.group(1)) if match else None

    def text(self, node, name):
        """The node's Name or Description, as dbus-send prints it."""
        out = self._call(*node, "org.freedesktop.DBus.Properties.Get",
                         "string:org.a11y.atspi.Accessible", "string:" + name)
        match = re.search(r'variant\s+string "((?:[^"\\]|\\.)*)"', out)
        return match.group(1) if match else None

    def _string(self, node, method, *args):
        match = re.search(r'string "((?:[^"\\]|\\.)*)"', self._call(*node, method, *args))
        return match.group(1) if match else None

    def role_name(self, node):
        return self._string(node, "org.a11y.atspi.Accessible.GetRoleName")

    def states(self, node):
        """The numbers of the node's states."""
        out = self._call(*node, "org.a11y.atspi.Accessible.GetState")
        words = [int(word) for word in re.findall(r"uint32 (\d+)", out)]
        return {32 * index + bit for index, word in enumerate(words) for bit in range(32)
                if word >> bit & 1}

    def actions(self, node):
        """The names of the node's actions, in their order."""
        out = self._call(*node, "org.a11y.atspi.Action.GetActions")
        # Each action is a struct of three strings: name, description, key binding.
        strings = re.findall(r'string "((?:[^"\\]|\\.)*)"', out)
        return strings[0::3]

    def do_action(self, node, action=0):
        """Does the node's action, by its name or its number (0: a button's
        press), as a screen reader would."""
        index = action if isinstance(action, int) else self.actions(node).index(action)
        out = self._call(*node, "org.a11y.atspi.Action.DoAction", f"int32:{index}")
        return "boolean true" in out

    def whole_text(self, node):
        """A field's text."""
        return self._string(node, "org.a11y.atspi.Text.GetText", "int32:0", "int32:-1")

    def find(self, name, role_name=None):
        """The first node named name (and of role_name when given), in the
        order the tree lists them; None while there is none."""
        pending = self.children((REGISTRY, ROOT))
        while pending:
            node = pending.pop(0)
            if self.text(node, "Name") == name and (
                    role_name is None or self.role_name(node) == role_name):
                return node
            pending.extend(self.children(node))
        return None

    def windows(self, title):
        """The program's shown windows titled title."""
        return [window for app in self.children((REGISTRY, ROOT))
                for window in self.children(app)
                if self.text(window, "Name") == title and STATE_SHOWING in self.states(window)]

    def status_bar(self):
        """The labels of the first node whose children are four labels and
        nothing else (the window's status bar), once the program's tree is
        there; None until then."""
        pending = self.children((REGISTRY, ROOT))
        while pending:
            node = pending.pop(0)
            kids = self.children(node)
            if len(kids) == 4 and all(self.role(kid) == ROLE_LABEL for kid in kids):
                return kids
            pending.extend(kids)
        return None


class StatusBar:
    """The window's four status panels, read through the accessibility bus."""

    def __init__(self, bus):
        self.bus = bus
        self.labels = poll(bus.status_bar, "the status bar in the accessibility tree")

    def text(self, index):
        return self.bus.text(self.labels[index], "Name")

    def tooltip(self, index):
        return self.bus.text(self.labels[index], "Description")

    def wait_text(self, index, expected):
        """Waits until status panel index shows expected."""
        poll(lambda: self.text(index) == expected,
             f"status panel {index} to show {expected!r}", interval=0.1)


class OptionsDialog:
    """The shown options dialog: its fields by their labels, its status strip
    and "Find TV", found once and then read as often as needed."""

    TITLE = "Samsung Tv Options"

    def __init__(self, bus):
        self.bus = bus
        self.fields, self.find_tv, self.status_label = poll(
            self._find, "the options dialog in the accessibility tree", interval=0.2)

    def _find(self):
        windows = self.bus.windows(self.TITLE)
        if len(windows) != 1:
            return None
        # Its panel, then the status strip with its one label.
        panel, strip = self.bus.children(windows[0])
        fields, self.buttons = {}, {}
        pending = self.bus.children(panel)
        while pending:
            node = pending.pop(0)
            role = self.bus.role_name(node)
            if role == "text":
                fields[self.bus.text(node, "Name")] = node
            elif role == "push button":
                self.buttons[self.bus.text(node, "Name")] = node
            else:
                pending.extend(self.bus.children(node))
        # "Find TV" is pressed while a search runs.
        return fields, self.buttons.get("Find TV"), self.bus.children(strip)[0]

    def field(self, label):
        return self.bus.whole_text(self.fields[label])

    def status(self):
        return self.bus.text(self.status_label, "Name")

    def searching(self):
        return STATE_PRESSED in self.bus.states(self.find_tv)

    def press_find_tv(self):
        """Presses "Find TV" through its accessible action, as a screen
        reader does: no pointer, no key, no focus moved."""
        return self.bus.do_action(self.find_tv, "Press")

    def press(self, caption):
        """Presses one of the dialog's buttons through its accessible action."""
        return self.bus.do_action(self.buttons[caption], "Press")

    def wait(self, condition, what):
        poll(condition, what, interval=0.2)

    def wait_search_end(self, status):
        """Waits until the search has ended with status in the strip."""
        self.wait(lambda: self.status() == status and not self.searching(),
                  f'the search to end with "{status}"')
