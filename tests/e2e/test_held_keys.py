"""Keys held on the PC's keyboard with the X server's own repeat on, at a
desktop's usual 660 ms delay and 25 repeats a second (and off): a key that
repeats on the TV's remote repeats by the remote's rule, in the main window
as on the pad; any other key sends once, however long it is held; and
nothing comes after the release.

Runs inside a network namespace of its own; the fake TV listens on its
loopback."""

import shutil
import subprocess
import sys
import time

import harness
from harness import Program, packet_line
from waits import COMMAND_SECONDS

PAD_TITLE = "Remote"
LOOPBACK_MAC = "02-00-00-00-00-01"
HOLD_SECONDS = 2.0
# At the press, then at 500, 700, ... 1900 ms.
REPEATS_IN_A_HOLD = 1 + 8


class HeldKeys(harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        space = self.namespace("held")
        self.tv = self.fake_tv(space, "127.0.0.1")
        self.app = self.program()
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.tv.port)),
            ("Remote_PC", "RemoteHost", "127.0.0.1"),
            ("Remote_PC", "RemoteMac", LOOPBACK_MAC),
        ]))
        self.app.start(space, self.desktop.display)
        self.window = self.desktop.wait_window(Program.TITLE)

    def xset(self, *args):
        subprocess.run(["xset", *args], env=self.desktop.env, check=True,
                       capture_output=True, timeout=COMMAND_SECONDS)

    def hold(self, window, keys):
        """Holds keys (xdotool's names) on window for HOLD_SECONDS; the
        packets that reached the TV, once the release is long past."""
        self.desktop.focus(window)
        self.desktop.xdotool("keydown", keys)
        time.sleep(HOLD_SECONDS)
        self.desktop.xdotool("keyup", keys)
        time.sleep(1.0)  # anything late would come now
        return self.tv.lines_before_probe()

    def show_pad(self):
        self.desktop.focus(self.window)
        self.desktop.keys("ctrl+r")
        return self.desktop.wait_window(PAD_TITLE)

    def check_holds(self, holds):
        """holds: (window, xdotool keys, code, repeats)."""
        for window, keys, code, repeats in holds:
            with self.subTest(keys=keys):
                lines = self.hold(window, keys)
                self.assertEqual(set(lines), {packet_line("key", code, "127.0.0.1",
                                                          LOOPBACK_MAC)}, lines)
                if repeats:
                    # The X server's clock and ours: a repeat either side.
                    self.assertLessEqual(abs(len(lines) - REPEATS_IN_A_HOLD), 1, len(lines))
                else:
                    self.assertEqual(len(lines), 1)

    def test_with_the_desktops_repeat_on_each_key_sends_by_the_remotes_rule(self):
        self.xset("r", "on")
        self.xset("r", "rate", "660", "25")
        pad = self.show_pad()
        self.check_holds([
            # The on-screen keyboard has the window's focus.
            (self.window, "Up", "KEY_UP", True),
            (self.window, "ctrl+shift+p", "KEY_POWEROFF", False),
            # The pad's focus is on its Enter key.
            (pad, "Prior", "KEY_CHUP", True),
            (pad, "5", "KEY_5", False),
        ])

    def test_with_the_desktops_repeat_off_a_held_key_still_repeats(self):
        self.xset("r", "off")
        pad = self.show_pad()
        self.check_holds([
            (self.window, "Next", "KEY_CHDOWN", True),
            (pad, "Left", "KEY_LEFT", True),
        ])


if __name__ == "__main__":
    if shutil.which("xset") is None:
        print("skipped: xset is not installed")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
