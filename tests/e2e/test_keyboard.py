"""The on-screen keyboard in the real window: TV keys send their codes, the
typing keys fill the text field that the Sender button sends.

Runs inside a network namespace of its own; the fake TV listens on that
namespace's loopback. Key rectangles come from the keyboard-layout tool,
which lays the keyboard out with this machine's fonts."""

import os
import subprocess

import harness
from harness import Program, packet_line
from waits import COMMAND_SECONDS

PC_ADDRESS = "127.0.0.1"
PC_MAC = "02-00-00-00-00-01"
SENDER = (520, 4, 73, 43)
KEYBOARD_AT = (8, 48)  # the keyboard's panel, in the window's client area


def key_rectangles():
    """Caption (blanks stripped) -> (x, y, w, h) in the window's client area."""
    layout = subprocess.run([os.environ["TQ_KEYBOARD_LAYOUT"]], capture_output=True, text=True,
                            timeout=COMMAND_SECONDS, check=True).stdout
    keys = {}
    for line in layout.splitlines():
        _, left, top, right, bottom, caption = line.split(" ", 5)
        left, top, right, bottom = int(left), int(top), int(right), int(bottom)
        keys[caption.strip()] = (KEYBOARD_AT[0] + left, KEYBOARD_AT[1] + top,
                                 right - left, bottom - top)
    return keys


class OnScreenKeyboard(harness.E2eTestCase):
    keys = None

    @classmethod
    def setUpClass(cls):
        cls.keys = key_rectangles()

    def setUp(self):
        super().setUp()
        namespace = self.namespace("kbd")
        self.tv = self.fake_tv(namespace, "127.0.0.1")
        self.app = self.program()
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.tv.port)),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC),
        ]))
        self.app.start(namespace, self.desktop.display)
        self.window = self.desktop.wait_window(Program.TITLE)

    def press(self, *captions):
        for caption in captions:
            self.desktop.click(self.window, self.keys[caption])

    def expect_packet(self, kind, value):
        self.assertEqual(self.tv.next_line(f"{kind} {value!r}"),
                         packet_line(kind, value, PC_ADDRESS, PC_MAC))

    def send_text_field(self):
        self.desktop.click(self.window, SENDER)

    def test_tv_keys_send_their_codes_and_leave_the_text_field_alone(self):
        for caption, code in (("VOLUP", "KEY_VOLUP"), ("SMARTHUP", "KEY_RSS"),
                              ("Ch List", "KEY_CH_LIST")):
            with self.subTest(key=caption):
                self.press(caption)
                self.expect_packet("key", code)
        self.send_text_field()
        self.expect_packet("text", "develop")

    def test_shift_latches_and_the_typed_text_is_sent(self):
        self.press("q", "Shift", "q", "1")
        self.send_text_field()
        self.expect_packet("text", "qQ!")

    def test_a_double_click_types_one_character(self):
        x, y, w, h = self.keys["e"]
        self.desktop.xdotool("mousemove", "--window", self.window, x + w // 2, y + h // 2,
                             "click", "--repeat", "2", "--delay", "60", "1")
        self.send_text_field()
        self.expect_packet("text", "e")

    def test_clear_empties_the_text_field(self):
        self.press("a", "b", "Clear")
        self.send_text_field()
        self.expect_packet("text", "")


if __name__ == "__main__":
    harness.main()
