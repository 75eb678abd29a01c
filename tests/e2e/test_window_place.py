"""The windows under a real window manager (openbox): what their frames
offer, and where they show again after a restart.

Each test runs the program inside a network namespace of its own."""

import shutil
import sys

import harness
from harness import Program
from waits import poll

LOOPBACK_MAC = "02-00-00-00-00-01"
CONFIGURED = [
    ("Samsung_TV", "RemoteHost", "127.0.0.1"),
    ("Samsung_TV", "RemotePort", "9"),  # nothing is sent
    ("Remote_PC", "RemoteHost", "127.0.0.1"),
    ("Remote_PC", "RemoteMac", LOOPBACK_MAC),
]


class WindowFrames(harness.E2eTestCase):
    def test_the_main_window_of_fixed_size_offers_no_maximize(self):
        self.window_manager()
        namespace = self.namespace("frame")
        app = self.program()
        app.write_ini(harness.ini_text(CONFIGURED))
        app.start(namespace, self.desktop.display)
        window = self.desktop.wait_window(Program.TITLE)
        actions = poll(lambda: self.desktop.property(window, "_NET_WM_ALLOWED_ACTIONS"),
                       "the window manager's actions for the window")
        for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
            self.assertNotIn("_NET_WM_ACTION_" + action, actions)
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertEqual(self.desktop.size(window), (860, 283))


if __name__ == "__main__":
    if shutil.which("openbox") is None or shutil.which("xprop") is None:
        print("skipped: openbox or xprop is not installed")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
