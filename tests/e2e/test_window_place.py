"""The windows under a real window manager (openbox) and without one: what
their frames offer, and where they show again after a restart.

Each test runs the program inside a network namespace of its own."""

import shutil
import sys
import time

import harness
from harness import Program
from waits import poll

PAD_TITLE = "Remote"
RESTARTS = 5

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



def overlap(a, b):
    """Whether two (x, y, width, height) rectangles share a pixel."""
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2]
            and a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


class WindowPlaces(harness.E2eTestCase):
    """Where the main window and the pad show, at 1280 x 900, where the
    centred main window leaves no room beside it for the pad."""

    SCREEN = "1280x900"
    SCREEN_RECT = (0, 0, 1280, 900)

    def start(self):
        self.app.start(self.namespace_, self.desktop.display)
        return self.desktop.wait_window(Program.TITLE)

    def close(self, main):
        self.desktop.close(main)
        self.assert_exit_code(self.app, 0)

    def settled_frame(self, window):
        """The window's frame once the window manager and the program have
        both placed it: the same twice, a fifth of a second apart."""
        last = [None]

        def same_again():
            frame = self.desktop.frame(window)
            settled, last[0] = frame == last[0], frame
            time.sleep(0.2)
            return settled and frame

        return poll(same_again, "the window to stay in one place")

    def stored(self, section):
        entries = dict(((s, k), v) for s, k, v in harness.read_ini(self.app.ini_text()))
        return int(entries[(section, "Left")]), int(entries[(section, "Top")])

    def assert_near(self, place, expected, what):
        self.assertLessEqual(max(abs(place[0] - expected[0]), abs(place[1] - expected[1])), 1,
                             f"{what}: {place} against {expected}")

    def assert_on_screen(self, frame, what):
        x, y, width, height = frame
        self.assertTrue(0 <= x and x + width <= 1280 and 0 <= y and y + height <= 900,
                        f"{what} {frame} off the screen")

    def check_places_kept_over_restarts(self):
        self.namespace_ = self.namespace("place")
        self.app = self.program()
        self.app.write_ini(harness.ini_text(CONFIGURED))
        main = self.start()
        # The first time the pad opens beside the main window, over nothing.
        self.desktop.focus(main)
        self.desktop.keys("ctrl+r")
        pad = self.desktop.wait_window(PAD_TITLE)
        main_frame, pad_frame = self.settled_frame(main), self.settled_frame(pad)
        self.assertFalse(overlap(main_frame, pad_frame), f"{pad_frame} over {main_frame}")
        self.assert_on_screen(main_frame, "the main window")
        self.assert_on_screen(pad_frame, "the pad")
        # Where a user put it.
        self.desktop.xdotool("windowmove", "--sync", pad, 40, 300)
        pad_frame = self.settled_frame(pad)
        self.close(main)

        for restart in range(RESTARTS):
            with self.subTest(restart=restart):
                self.assert_near(self.stored("Main_Window"), main_frame[:2], "stored main window")
                self.assert_near(self.stored("Remote_Pad"), pad_frame[:2], "stored pad")
                main = self.start()
                pad = self.desktop.wait_window(PAD_TITLE)
                self.assert_near(self.settled_frame(main), main_frame, "main window")
                self.assert_near(self.settled_frame(pad), pad_frame, "pad")
                self.close(main)

    def test_places_are_kept_over_restarts_under_a_window_manager(self):
        self.window_manager()
        self.check_places_kept_over_restarts()

    def test_places_are_kept_over_restarts_without_a_window_manager(self):
        self.check_places_kept_over_restarts()

    def test_places_off_every_screen_are_brought_back(self):
        self.window_manager()
        self.namespace_ = self.namespace("away")
        self.app = self.program()
        self.app.write_ini(harness.ini_text(CONFIGURED + [
            ("Main_Window", "Left", "5000"), ("Main_Window", "Top", "-400"),
            ("Remote_Pad", "Shown", "1"), ("Remote_Pad", "Left", "-3000"),
            ("Remote_Pad", "Top", "2000")]))
        main = self.start()
        pad = self.desktop.wait_window(PAD_TITLE)
        main_frame, pad_frame = self.settled_frame(main), self.settled_frame(pad)
        self.assert_on_screen(main_frame, "the main window")
        self.assert_on_screen(pad_frame, "the pad")
        # Each as near to its old place as the screen allows.
        self.assertEqual((main_frame[0] + main_frame[2], main_frame[1]), (1280, 0))
        self.assertEqual((pad_frame[0], pad_frame[1] + pad_frame[3]), (0, 900))
        self.close(main)
        self.assertEqual(self.stored("Main_Window"), main_frame[:2])
        self.assertEqual(self.stored("Remote_Pad"), pad_frame[:2])


if __name__ == "__main__":
    if shutil.which("openbox") is None or shutil.which("xprop") is None:
        print("skipped: openbox or xprop is not installed")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
