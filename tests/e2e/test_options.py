"""The options dialog reopened from the running window (Ctrl+, or the
context menu's "Options…"): what Ok, Cancel and the close box store, and
which TV and identity the next click uses.

Runs inside a network namespace of its own; the fake TVs listen on that
namespace's loopback."""

import os

import harness
from harness import Program, packet_line
from layout import CANCEL_BUTTON, OK_BUTTON, PANEL_GAP, RED, STATUS_BAR
from waits import poll

PC_ADDRESS = "127.0.0.1"
PC_MAC = "02-00-00-00-00-01"
NEW_PC_ADDRESS = "10.9.8.7"  # a text the packets carry; nothing connects to it

# A file as an editor on another system leaves it: byte order mark, CR LF
# and LF mixed, indentation, blanks around "=", comments.
HAND_EDITED = ("\ufeff; set up by hand\r\n"
               "[Samsung_TV]\r\n"
               "  RemoteHost = 127.0.0.1\r\n"
               "RemotePort={port}\n"
               "Model=D5500\r\n"
               "\r\n"
               "[Remote_PC]\n"
               "RemoteHost =  " + PC_ADDRESS + "\r\n"
               "RemoteMac=" + PC_MAC + "\r\n"
               "RemoteName=tq-e2e\r\n")


class ReopenedOptions(harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        self.space = self.namespace("loop")
        self.tv = self.fake_tv(self.space, "127.0.0.1")
        self.app = self.program()
        self.write_bytes(HAND_EDITED.format(port=self.tv.port).encode("utf-8"))
        self.before = self.ini_bytes()
        self.app.start(self.space, self.desktop.display)
        self.window = self.desktop.wait_window(Program.TITLE)

    def write_bytes(self, data):
        with open(self.app.ini_path, "wb") as ini:
            ini.write(data)

    def ini_bytes(self):
        with open(self.app.ini_path, "rb") as ini:
            return ini.read()

    def open_with_shortcut(self):
        self.desktop.focus(self.window)
        self.desktop.keys("ctrl+comma")
        return self.desktop.wait_window(Program.OPTIONS_TITLE)

    def open_from_menu(self, rect):
        """Right click at rect's centre, then the menu's one entry."""
        shown = set(self.program_windows())
        x, y, w, h = rect
        self.desktop.xdotool("mousemove", "--window", self.window, x + w // 2, y + h // 2,
                             "click", "3")
        menu = poll(lambda: set(self.program_windows()) - shown, "the context menu").pop()
        width, height = self.desktop.size(menu)
        self.desktop.click(menu, (0, 0, width, min(height, 24)))
        return self.desktop.wait_window(Program.OPTIONS_TITLE)

    def open_with_menu_key(self, keys):
        """The context menu opened by keys on the focused control (the
        on-screen keyboard, when the window starts), then its first entry."""
        shown = set(self.program_windows())
        self.desktop.focus(self.window)
        self.desktop.keys(keys)
        menu = poll(lambda: set(self.program_windows()) - shown, "the context menu").pop()
        width, height = self.desktop.size(menu)
        self.desktop.click(menu, (0, 0, width, min(height, 24)))
        return self.desktop.wait_window(Program.OPTIONS_TITLE)

    def program_windows(self):
        found = self.desktop.xdotool("search", "--onlyvisible", "--pid", self.app.process.pid,
                                     check=False)
        return [int(line) for line in found.stdout.split()]

    def replace_port(self, dialog, text):
        self.desktop.focus(dialog)
        self.desktop.keys("Tab")  # from "TV RemoteHost :"
        self.desktop.replace_text(text)

    def retype_refused(self, dialog, text):
        """Types over the field a refused Ok has put the focus on."""
        self.desktop.focus(dialog)
        self.desktop.replace_text(text)

    def expect_red(self, pc_address):
        self.desktop.click(self.window, RED)
        self.assertEqual(self.tv.next_line("KEY_RED"),
                         packet_line("key", "KEY_RED", pc_address, PC_MAC))

    def test_the_menu_key_and_shift_f10_open_the_menu_from_the_on_screen_keyboard(self):
        for keys in ("Menu", "shift+F10"):
            with self.subTest(keys=keys):
                dialog = self.open_with_menu_key(keys)
                self.desktop.click(dialog, CANCEL_BUTTON)
                self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.expect_red(PC_ADDRESS)  # the window goes on, nothing was sent before

    def test_ok_without_edits_leaves_the_file_byte_for_byte(self):
        # The byte order mark hides no section: the stored TV is used.
        self.expect_red(PC_ADDRESS)
        inode = os.stat(self.app.ini_path).st_ino
        dialog = self.open_with_shortcut()
        self.desktop.click(dialog, OK_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.expect_red(PC_ADDRESS)
        self.assertEqual(self.ini_bytes(), self.before)
        self.assertEqual(os.stat(self.app.ini_path).st_ino, inode)

    def test_new_port_and_pc_address_are_stored_and_used_by_the_next_click(self):
        with harness.FakeTv(self.space, "127.0.0.1") as other_tv:
            dialog = self.open_from_menu(PANEL_GAP)
            self.replace_port(dialog, str(other_tv.port))
            self.desktop.keys("Tab", "Tab")  # Model, then "PC RemoteHost :"
            self.desktop.replace_text(NEW_PC_ADDRESS)
            self.desktop.click(dialog, OK_BUTTON)
            self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
            self.desktop.click(self.window, RED)
            self.assertEqual(other_tv.next_line("KEY_RED at the new port"),
                             packet_line("key", "KEY_RED", NEW_PC_ADDRESS, PC_MAC))
        # Only the two values changed; every other byte stayed.
        expected = (self.before
                    .replace(f"RemotePort={self.tv.port}\n".encode(),
                             f"RemotePort={other_tv.port}\n".encode())
                    .replace(b"RemoteHost =  " + PC_ADDRESS.encode(),
                             b"RemoteHost =  " + NEW_PC_ADDRESS.encode()))
        self.assertEqual(self.ini_bytes(), expected)
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_bad_port_is_refused_and_cancel_stores_nothing(self):
        dialog = self.open_from_menu(STATUS_BAR)
        self.replace_port(dialog, "notaport")
        self.desktop.click(dialog, OK_BUTTON)
        # Still open, the focus on the refused port.
        self.retype_refused(dialog, "65536")
        self.desktop.click(dialog, OK_BUTTON)
        self.desktop.click(dialog, CANCEL_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.assertEqual(self.ini_bytes(), self.before)
        self.expect_red(PC_ADDRESS)

        # Refused, then corrected in the same dialog: only the good port lands.
        dialog = self.open_with_shortcut()
        self.replace_port(dialog, "notaport")
        self.desktop.click(dialog, OK_BUTTON)
        self.retype_refused(dialog, "echo")
        self.desktop.click(dialog, OK_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        # Stored just after the dialog is gone, in one rename.
        poll(lambda: self.ini_bytes() != self.before, "the settings file written")
        self.assertEqual(self.ini_bytes(), self.before.replace(
            f"RemotePort={self.tv.port}\n".encode(), b"RemotePort=echo\n"))

    def test_close_box_changes_nothing(self):
        dialog = self.open_with_shortcut()
        self.replace_port(dialog, "1")
        self.desktop.close(dialog)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.expect_red(PC_ADDRESS)
        self.assertEqual(self.ini_bytes(), self.before)
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)


if __name__ == "__main__":
    harness.main()
