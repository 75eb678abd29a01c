"""The remote pad in the real program: its keys pressed as a screen reader
presses them, a held key against a TV that never answers, and its place
kept across a restart in a section of its own.

Each test runs the program inside network namespaces of its own."""

import re
import sys
import time

import accessibility
import harness
from harness import PC_ADDRESS, PC_MAC_TEXT, TV_ADDRESS, Program, packet_line
from waits import WAIT_SECONDS, poll, run

PAD_TITLE = "Remote"
ROLE_PUSH_BUTTON = 43
STATE_FOCUSED = 12
LOOPBACK_MAC = "02-00-00-00-00-01"


class PadTree:
    """The pad's keys, found by name under its window in the tree."""

    def __init__(self, bus):
        self.bus = bus
        self.window = poll(lambda: bus.windows(PAD_TITLE), "the pad in the tree")[0]
        self.buttons = {}
        pending = [self.window]
        while pending:
            node = pending.pop(0)
            for kid in bus.children(node):
                if bus.role(kid) == ROLE_PUSH_BUTTON:
                    self.buttons[bus.text(kid, "Name")] = kid
                else:
                    pending.append(kid)

    def press(self, name):
        """The button's first action, "Press", as a screen reader does it."""
        self.bus._call(*self.buttons[name], "org.a11y.atspi.Action.DoAction", "int32:0")

    def extents(self, name):
        """The key's (x, y, width, height) on the screen."""
        out = self.bus._call(*self.buttons[name], "org.a11y.atspi.Component.GetExtents",
                             "uint32:0")
        return tuple(map(int, re.findall(r"int32 (-?\d+)", out)))

    def centre(self, name):
        """The key's centre on the screen."""
        x, y, w, h = self.extents(name)
        return x + w // 2, y + h // 2

    def reading_order(self):
        """The keys' names as they are read on the screen: rows from top to
        bottom, each from left to right."""
        return sorted(self.buttons, key=lambda name: self.extents(name)[1::-1])

    def focused(self, name):
        return STATE_FOCUSED in self.bus.states(self.buttons[name])

    def focused_key(self):
        return next((name for name in self.buttons if self.focused(name)), None)


def pad_and_window_entries(text):
    """The pad's entries whole; the main window's place, which the test does
    not choose, by its keys alone."""
    return [entry if entry[0] == "Remote_Pad" else entry[:2] for entry in harness.read_ini(text)]


class RemotePad(harness.E2eTestCase):
    def start_program(self, namespace, entries, bus=None):
        self.app = self.program()
        self.app.write_ini(harness.ini_text(entries))
        self.start_again(namespace, bus)

    def start_again(self, namespace, bus=None):
        extra_env = bus.program_env() if bus else None
        self.app.start(namespace, self.desktop.display, extra_env=extra_env)
        self.window = self.desktop.wait_window(Program.TITLE)

    def toggle_pad(self, window):
        self.desktop.focus(window)
        self.desktop.keys("ctrl+r")

    def show_pad(self):
        self.toggle_pad(self.window)
        return self.desktop.wait_window(PAD_TITLE)

    def close_program(self):
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)

    def test_keys_pressed_through_the_tree_reach_the_tv_in_order(self):
        namespace = self.namespace("pad")
        tv = self.fake_tv(namespace, "127.0.0.1")
        bus = self.enterContext(accessibility.AccessibilityBus(self.workdir))
        self.start_program(namespace, [
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(tv.port)),
            ("Remote_PC", "RemoteHost", "127.0.0.1"),
            ("Remote_PC", "RemoteMac", LOOPBACK_MAC),
        ], bus)
        self.show_pad()
        pad = PadTree(bus)
        keys = [("5", "KEY_5"), ("Channel up", "KEY_CHUP"), ("Volume up", "KEY_VOLUP"),
                ("Pause", "KEY_PAUSE"), ("Power off", "KEY_POWEROFF"), ("Red", "KEY_RED"),
                ("Subtitles", "KEY_SUBTITLE"), ("Enter", "KEY_ENTER")]
        for name, _ in keys:
            pad.press(name)
        for name, code in keys:
            self.assertEqual(tv.next_line(name),
                             packet_line("key", code, "127.0.0.1", LOOPBACK_MAC))
        # One press, one packet: a press through the tree repeats nothing.
        self.assertEqual(tv.lines_before_probe(), [])
        accessibility.StatusBar(bus).wait_text(0, "Key Code Send Ok")

    def test_tab_and_shift_tab_reach_every_key_in_reading_order(self):
        namespace = self.namespace("pad")
        bus = self.enterContext(accessibility.AccessibilityBus(self.workdir))
        self.start_program(namespace, [("Samsung_TV", "RemoteHost", "127.0.0.1"),
                                       ("Samsung_TV", "RemotePort", "9")], bus)
        pad_window = self.show_pad()
        pad = PadTree(bus)
        order = pad.reading_order()
        self.assertEqual(len(order), 45)
        self.desktop.focus(pad_window)
        poll(lambda: pad.focused("Enter"), "the focus on Enter")
        start = order.index("Enter")
        for step, key in (("Tab", 1), ("shift+Tab", -1)):
            walked = []
            for i in range(1, len(order) + 1):
                expected = order[(start + key * i) % len(order)]
                self.desktop.keys(step)
                try:
                    poll(lambda: pad.focused(expected), f"{step} to {expected}", timeout=5)
                except AssertionError:
                    self.fail(f"{step} after {walked[-3:]} went to {pad.focused_key()!r}, "
                              f"not {expected!r}")
                walked.append(expected)

    def test_a_held_volume_key_starts_nothing_after_its_release(self):
        """Volume up held while the TV does not answer, let go, then the TV
        back: the press's own attempt may still get through, but no repeat
        was started while it waited, and none is sent late."""
        pc = self.namespace("pc")
        tv_space = self.namespace("tv")
        harness.link_lan(pc, tv_space)
        tv = self.fake_tv(tv_space, TV_ADDRESS, port=55000)
        harness.black_hole(pc, TV_ADDRESS)
        bus = self.enterContext(accessibility.AccessibilityBus(self.workdir))
        self.start_program(pc, [
            ("Samsung_TV", "RemoteHost", TV_ADDRESS),
            ("Samsung_TV", "RemotePort", "55000"),
            # Long enough for the press's attempt to outlive the hold and
            # reach the TV with its next SYN, three seconds after the first.
            ("Samsung_TV", "ConnectTimeout", "6000"),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC_TEXT),
        ], bus)
        self.show_pad()
        x, y = PadTree(bus).centre("Volume up")

        def attempts():
            out = run(pc.exec_argv(["ss", "-Htn", "state", "syn-sent",
                                    "dst", f"{TV_ADDRESS}:55000"]))
            return {line.split()[-2].rsplit(":", 1)[1] for line in out.splitlines()}

        first_seen = {}  # local port: when its attempt was first seen

        def watch(seconds):
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                now = time.monotonic()
                for port in attempts():
                    first_seen.setdefault(port, now)
                time.sleep(0.01)

        self.desktop.xdotool("mousemove", x, y, "mousedown", "1")
        watch(1.6)  # held past the first repeats' times
        self.desktop.xdotool("mouseup", "1")
        released = time.monotonic()
        harness.heal(pc, TV_ADDRESS)
        watch(4.0)  # the press's attempt connects; whatever waited would follow
        self.assertEqual(len(first_seen), 1, "attempts while held")
        late = [when - released for when in first_seen.values() if when > released + 0.25]
        self.assertEqual(late, [], "attempts started after the release")
        volume_up = packet_line("key", "KEY_VOLUP", PC_ADDRESS, PC_MAC_TEXT)
        self.assertEqual(tv.next_line("the press's packet"), volume_up)
        self.assertEqual(tv.lines_before_probe(), [])

    def test_its_place_survives_a_restart_and_the_seed_keeps_its_bytes(self):
        namespace = self.namespace("pad")
        seed = ("\ufeff; my TV\r\n[Samsung_TV]\r\n  RemoteHost = 127.0.0.1 \r\nRemotePort=9\r\n"
                "\r\n[Remote_PC]\r\nRemoteHost=127.0.0.1\r\nRemoteMac=" + LOOPBACK_MAC
                + "\r\nRemoteName=pc\r\n")
        self.app = self.program()
        with open(self.app.ini_path, "w", encoding="utf-8", newline="") as ini:
            ini.write(seed)
        self.start_again(namespace)
        pad_window = self.show_pad()
        self.desktop.xdotool("windowmove", "--sync", pad_window, 700, 400)
        time.sleep(0.5)  # the program hears of the move
        self.close_program()
        with open(self.app.ini_path, encoding="utf-8", newline="") as ini:
            stored = ini.read()
        self.assertTrue(stored.startswith(seed), stored)
        self.assertEqual(pad_and_window_entries(stored[len(seed):]), [
            ("Remote_Pad", "Shown", "1"), ("Remote_Pad", "Left", "700"),
            ("Remote_Pad", "Top", "400"), ("Main_Window", "Left"), ("Main_Window", "Top")])

        self.start_again(namespace)
        pad_window = self.desktop.wait_window(PAD_TITLE)
        out = self.desktop.xdotool("getwindowgeometry", "--shell", pad_window).stdout
        place = dict(line.split("=", 1) for line in out.split())
        self.assertEqual((place["X"], place["Y"]), ("700", "400"))
        self.toggle_pad(pad_window)  # hidden from the pad itself
        self.desktop.wait_window_gone(PAD_TITLE)
        self.close_program()
        with open(self.app.ini_path, encoding="utf-8", newline="") as ini:
            stored = ini.read()
        self.assertTrue(stored.startswith(seed), stored)
        self.assertEqual(pad_and_window_entries(stored[len(seed):]), [
            ("Remote_Pad", "Shown", "0"), ("Remote_Pad", "Left", "700"),
            ("Remote_Pad", "Top", "400"), ("Main_Window", "Left"), ("Main_Window", "Top")])


if __name__ == "__main__":
    reason = accessibility.missing_prerequisite()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
