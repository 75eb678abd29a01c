"""The TV's answer in the window: for each way the fake TV answers, the
status panels say what the user sees, read from the accessibility tree.

The program and the fake TV share a network namespace of their own; the
fake TV listens on its loopback. Each test clicks the red key twice: the
second click shows what the TV's remembered answer does."""

import sys

import accessibility
import harness
from harness import Program, packet_line
from layout import RED

PC_ADDRESS = "127.0.0.1"
PC_MAC = "02-00-00-00-00-01"
OK = "Key Code Send Ok"
ERROR = "Key Code Send Error"
ASKING = "Allow this PC on the TV"
REFUSED = "Refused by the TV"
QUESTION_DELAY_MS = 2500  # long enough to read the asking text


class TvAnswer(harness.E2eTestCase):
    def start(self, answer):
        namespace = self.namespace("answer")
        self.tv = self.fake_tv(namespace, "127.0.0.1", answer=answer,
                               question_delay_ms=QUESTION_DELAY_MS)
        bus = self.enterContext(accessibility.AccessibilityBus(self.workdir))
        self.app = self.program()
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.tv.port)),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC),
        ]))
        self.app.start(namespace, self.desktop.display, extra_env=bus.program_env())
        self.window = self.desktop.wait_window(Program.TITLE)
        self.status = accessibility.StatusBar(bus)
        # The tree is read for real: the last panel's fixed text is there.
        self.assertEqual(self.status.text(3), "Telequill")

    def click_red(self):
        """Clicks the red key; its packet reaches the TV as ever."""
        self.desktop.click(self.window, RED)
        self.assertEqual(self.tv.next_line("the red key"),
                         packet_line("key", "KEY_RED", PC_ADDRESS, PC_MAC))

    def expect_panels(self, outcome, third):
        self.status.wait_text(2, third)
        self.status.wait_text(0, outcome)

    def expect_quiet_tv(self, answer):
        """A TV that says nothing useful: the sender's texts as ever."""
        self.start(answer)
        for _ in range(2):
            self.click_red()
            self.expect_panels(OK, "")
        self.assertEqual(self.status.tooltip(2), "")

    def test_allowed(self):
        self.start("allow")
        for _ in range(2):
            self.click_red()
            self.expect_panels(OK, "")

    def test_refused(self):
        self.start("refuse")
        self.click_red()
        self.expect_panels(ERROR, REFUSED)
        self.assertIn("menu for network remotes", self.status.tooltip(2))
        self.click_red()  # still refused; nothing else changes
        self.expect_panels(ERROR, REFUSED)

    def test_refusal_goes_with_the_tv(self):
        """A refusal is that TV's: once it is gone, the panel no longer
        claims it, and the failure is the sender's own."""
        self.start("refuse")
        self.click_red()
        self.expect_panels(ERROR, REFUSED)
        self.tv.__exit__()  # switched off: its port now refuses connections
        self.desktop.click(self.window, RED)
        self.expect_panels(ERROR, "")
        self.assertEqual(self.status.tooltip(2), "")
        self.assertEqual(self.status.text(1), "127.0.0.1   hata_111")

    def test_asked_then_allowed(self):
        self.start("ask-then-allow")
        self.click_red()
        self.status.wait_text(2, ASKING)
        self.assertIn("TV's own remote", self.status.tooltip(2))
        # The user answers on the TV: the panel gives way to the sender.
        self.expect_panels(OK, "")
        self.assertEqual(self.status.tooltip(2), "")
        self.click_red()  # the TV remembers: allowed at once
        self.expect_panels(OK, "")

    def test_asked_then_refused(self):
        self.start("ask-then-refuse")
        self.click_red()
        self.status.wait_text(2, ASKING)
        self.assertEqual(self.status.text(0), OK)
        self.expect_panels(ERROR, REFUSED)
        self.click_red()
        self.expect_panels(ERROR, REFUSED)

    def test_silent(self):
        self.expect_quiet_tv("silent")

    def test_noise(self):
        self.expect_quiet_tv("noise")


if __name__ == "__main__":
    reason = accessibility.missing_prerequisite()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
