"""The on-screen keyboard in the real window: TV keys send their codes, the
typing keys fill the text field that the Sender button sends, and the PC's
own keyboard reaches the TV and the text without a mouse.

Runs inside a network namespace of its own; the fake TV listens on that
namespace's loopback. Key rectangles come from the keyboard-layout tool,
which lays the keyboard out as the program does."""

import os

import harness
from harness import Program, packet_line
from layout import SENDER, TEXT_FIELD, OnScreenKeys

PC_ADDRESS = "127.0.0.1"
PC_MAC = "02-00-00-00-00-01"
VISIBLE_RIGHT = 852  # the raised panel's frame clips the keyboard there

# The last key of each row: the ones that a wider caption font pushes out.
RIGHTMOST_KEYS = (("PRE-CH", "KEY_PRECH"), ("INFO", "KEY_INFO"), ("RIGHT", "KEY_RIGHT"),
                  ("EXIT", "KEY_EXIT"), ("DOWN", "KEY_DOWN"))


def dejavu_only_config(workdir):
    """A fontconfig file that offers DejaVu and nothing else."""
    path = os.path.join(workdir, "dejavu-only.conf")
    with open(path, "w", encoding="ascii") as config:
        config.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                     "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                     f"<cachedir>{workdir}/fontconfig</cachedir></fontconfig>\n")
    return path


class OnScreenKeyboard(OnScreenKeys, harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        self.tv_namespace = self.namespace("kbd")
        self.tv = self.fake_tv(self.tv_namespace, "127.0.0.1")
        self.app = self.program()
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.tv.port)),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC),
        ]))
        self.window = None

    def start(self, extra_env=None):
        self.app.start(self.tv_namespace, self.desktop.display, extra_env=extra_env)
        self.window = self.desktop.wait_window(Program.TITLE)

    def click_repeatedly(self, caption, count):
        x, y, w, h = self.keys[caption]
        self.desktop.xdotool("mousemove", "--window", self.window, x + w // 2, y + h // 2,
                             "click", "--repeat", count, "--delay", "60", "1")

    def expect_packet(self, kind, value):
        self.assertEqual(self.tv.next_line(f"{kind} {value!r}"),
                         packet_line(kind, value, PC_ADDRESS, PC_MAC))

    def expect_text_sent(self, text):
        self.desktop.click(self.window, SENDER)
        self.expect_packet("text", text)

    def test_tv_keys_send_their_codes_and_leave_the_text_field_alone(self):
        self.start()
        for caption, code in (("VOLUP", "KEY_VOLUP"), ("SMARTHUP", "KEY_RSS"),
                              ("Ch List", "KEY_CH_LIST")):
            with self.subTest(key=caption):
                self.press(caption)
                self.expect_packet("key", code)
        self.expect_text_sent("develop")

    def test_a_tv_key_between_letters_leaves_the_text_alone(self):
        self.start()
        self.press("a", "VOLUP", "b")
        self.expect_packet("key", "KEY_VOLUP")
        self.expect_text_sent("ab")

    def test_shift_latches_and_the_typed_text_is_sent(self):
        self.start()
        self.press("q", "Shift", "q", "1")
        self.expect_text_sent("qQ!")

    def test_a_double_click_types_two_letters(self):
        self.start()
        self.click_repeatedly("l", 2)
        self.expect_text_sent("ll")

    def test_three_quick_clicks_send_three_keys(self):
        self.start()
        self.click_repeatedly("VOLUP", 3)
        for _ in range(3):
            self.expect_packet("key", "KEY_VOLUP")
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_clear_empties_the_text_field(self):
        self.start()
        self.press("a", "b", "Clear")
        self.expect_text_sent("")

    def test_text_typed_into_the_field_is_kept_by_the_next_key(self):
        self.start()
        self.desktop.focus(self.window)
        self.desktop.click(self.window, TEXT_FIELD)
        self.desktop.replace_text("Hi")
        self.press("Shift", "1")
        self.expect_text_sent("Hi!")

    def test_return_in_the_text_field_sends_it(self):
        self.start()
        self.desktop.focus(self.window)
        self.desktop.click(self.window, TEXT_FIELD)
        self.desktop.replace_text("channel 5")
        self.desktop.keys("Return")
        self.expect_packet("text", "channel 5")

    def test_pc_keys_reach_the_tv_while_the_keyboard_has_the_focus(self):
        self.start()
        self.desktop.focus(self.window)  # the keyboard has the focus from the start
        for key, code in (("Up", "KEY_UP"), ("Down", "KEY_DOWN"), ("Left", "KEY_LEFT"),
                          ("Right", "KEY_RIGHT"), ("Return", "KEY_ENTER"),
                          ("Next", "KEY_CHDOWN"), ("Escape", "KEY_RETURN")):
            with self.subTest(key=key):
                self.desktop.keys(key)
                self.expect_packet("key", code)
        self.expect_text_sent("develop")

    def test_pc_typing_with_backspace_fills_the_text(self):
        self.start()
        self.desktop.focus(self.window)
        self.desktop.keys("h", "i", "space", "T", "V", "x", "BackSpace", "exclam")
        self.expect_text_sent("hi TV!")

    def test_rightmost_keys_send_with_only_dejavu_installed(self):
        # Where the keys lie with the usual fonts must hold without them.
        for caption, _ in RIGHTMOST_KEYS:
            x, _, w, _ = self.keys[caption]
            self.assertLessEqual(x + w, VISIBLE_RIGHT, caption)
        self.start({"FONTCONFIG_FILE": dejavu_only_config(self.workdir)})
        for caption, code in RIGHTMOST_KEYS:
            with self.subTest(key=caption):
                self.press(caption)
                self.expect_packet("key", code)


if __name__ == "__main__":
    harness.main()
