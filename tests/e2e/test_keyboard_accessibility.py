"""The on-screen keyboard as a screen reader finds and uses it: a named
group of 59 push buttons, each pressed through its accessible action, read
over a private accessibility bus; the presses reach the fake TV as clicks
would.

The program and the fake TV share a network namespace of their own; the
fake TV listens on its loopback."""

import sys

import accessibility
import harness
from harness import Program, packet_line
from waits import poll

PC_ADDRESS = "127.0.0.1"
PC_MAC = "02-00-00-00-00-01"
STATE_CHECKED = accessibility.STATE_CHECKED


class KeyboardAccessibility(harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        namespace = self.namespace("a11y")
        self.tv = self.fake_tv(namespace, "127.0.0.1")
        self.bus = self.enterContext(accessibility.AccessibilityBus(self.workdir))
        self.app = self.program()
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.tv.port)),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC),
        ]))
        self.app.start(namespace, self.desktop.display, extra_env=self.bus.program_env())
        self.desktop.wait_window(Program.TITLE)
        self.keyboard = poll(lambda: self.bus.find("On-screen keyboard"),
                             "the on-screen keyboard in the accessibility tree")

    def keys(self):
        """The keyboard's keys by name."""
        return {self.bus.text(key, "Name"): key for key in self.bus.children(self.keyboard)}

    def test_keys_are_named_push_buttons_whose_press_sends_like_a_click(self):
        keys = self.keys()
        self.assertEqual(len(self.bus.children(self.keyboard)), 59)
        self.assertEqual(len(keys), 59)  # every name once
        for name in ("q", "1", "Space", "Shift", "Smart Hub", "Volume up", "Channel list",
                     "Previous channel"):
            self.assertIn(name, keys)
            self.assertEqual(self.bus.role_name(keys[name]), "push button", name)
        self.assertIsNotNone(self.bus.find("Text to send", "text"))

        for name, code in (("Volume up", "KEY_VOLUP"), ("Smart Hub", "KEY_RSS"),
                           ("Channel list", "KEY_CH_LIST")):
            self.assertTrue(self.bus.do_action(keys[name]), name)
            self.assertEqual(self.tv.next_line(code),
                             packet_line("key", code, PC_ADDRESS, PC_MAC))

        # Shift latches: checked, and the letters read as then shown.
        shift = keys["Shift"]
        self.assertNotIn(STATE_CHECKED, self.bus.states(shift))
        self.assertTrue(self.bus.do_action(shift))
        poll(lambda: STATE_CHECKED in self.bus.states(shift), "Shift to read as checked")
        self.assertIn("Q", self.keys())
        # Typing keys type into the text field, as clicks do; nothing is sent.
        self.assertTrue(self.bus.do_action(self.keys()["Q"]))
        field = self.bus.find("Text to send", "text")
        poll(lambda: self.bus.whole_text(field) == "Q", "the text field to show the typed Q")
        self.assertEqual(self.tv.lines_before_probe(), [])


if __name__ == "__main__":
    reason = accessibility.missing_prerequisite()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
