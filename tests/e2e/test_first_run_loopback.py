"""First runs inside a network namespace that holds only its loopback: the
user points the program at the fake TV there, or start-up fails. Also the
starts that depend on where the settings file is and whether it reads.

The PC's host name resolves to 127.0.0.1 and the only interface is the
loopback, whose MAC is all zeros: the detected identity is known exactly."""

import os

import harness
from harness import Program, packet_line
from layout import OK_BUTTON, RED, SOURCE

HOST_NAME = "tq-loop"
# Only a text the packets carry to the fake TV inside the test's namespace;
# nothing connects to it.
EDITED_PC_ADDRESS = "10.9.8.7"  # typed into the dialog, sent only inside the test namespace
DETECTED_MAC = "00-00-00-00-00-00"

PORT_ERROR = "'notaport' is not a valid port number or service name (RemotePort in {})"


class FirstRunOnLoopback(harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        self.space = self.namespace("loop")
        self.tv = self.fake_tv(self.space, "127.0.0.1")
        self.hosts = self.hosts_file([("127.0.0.1", "localhost"), ("127.0.0.1", HOST_NAME)])
        self.app = self.program()

    def start(self, read_only=False):
        self.app.start(self.space, self.desktop.display, hostname=HOST_NAME,
                       hosts_file=self.hosts, read_only=read_only)
        self.window = self.desktop.wait_window(Program.TITLE)

    def enter_tv(self, port_text):
        """Types the fake TV's address and a port into the dialog."""
        dialog = self.desktop.wait_window(Program.OPTIONS_TITLE)
        self.desktop.focus(dialog)
        self.desktop.replace_text("127.0.0.1")
        self.desktop.keys("Tab")
        self.desktop.replace_text(port_text)
        return dialog

    def stored(self):
        return harness.read_ini(self.app.ini_text())

    def test_typed_tv_address_and_edited_pc_address_are_stored_and_used(self):
        self.start()
        self.enter_tv(str(self.tv.port))
        # From "TV RemotePort :" on: Model, then "PC RemoteHost :".
        self.desktop.keys("Tab", "Tab")
        self.desktop.replace_text(EDITED_PC_ADDRESS)
        self.desktop.keys("Tab", "Tab", "Tab", "Tab", "space")  # Mac, Name, Cancel, Ok
        self.assertEqual(self.tv.next_line("the first-run key"),
                         packet_line("key", "KEY_VOLUP", EDITED_PC_ADDRESS, DETECTED_MAC))
        self.assertEqual(self.stored(), [
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.tv.port)),
            ("Samsung_TV", "Model", "D5500"),
            ("Remote_PC", "RemoteHost", EDITED_PC_ADDRESS),
            ("Remote_PC", "RemoteMac", DETECTED_MAC),
            ("Remote_PC", "RemoteName", HOST_NAME),
        ])
        # Later packets carry the edited address too.
        self.desktop.click(self.window, SOURCE)
        self.assertEqual(self.tv.next_line("KEY_SOURCE"),
                         packet_line("key", "KEY_SOURCE", EDITED_PC_ADDRESS, DETECTED_MAC))
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)

    def test_nowhere_writable_ends_start_up_with_code_1_and_sends_nothing(self):
        # The user's settings folder lies inside the read-only one too.
        self.app.config_home = os.path.join(self.app.dir, "config")
        user_ini = os.path.join(self.app.config_home, "telequill", "Telequill.ini")
        self.start(read_only=True)
        dialog = self.enter_tv(str(self.tv.port))
        self.desktop.click(dialog, OK_BUTTON)
        self.dismiss_error_box(f"Unable to write to {user_ini}")
        self.assert_exit_code(self.app, 1)
        self.assertFalse(os.path.exists(self.app.ini_path))
        self.assertFalse(os.path.exists(user_ini))
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_bad_port_is_refused_in_the_dialog_and_the_corrected_one_stored(self):
        self.start()
        dialog = self.enter_tv("notaport")
        self.desktop.click(dialog, OK_BUTTON)
        # The dialog stays, with the focus on the refused port.
        self.desktop.focus(dialog)
        self.desktop.replace_text(str(self.tv.port))
        self.desktop.click(dialog, OK_BUTTON)
        self.assertEqual(self.tv.next_line("the first-run key"),
                         packet_line("key", "KEY_VOLUP", "127.0.0.1", DETECTED_MAC))
        self.assertEqual(self.stored()[1], ("Samsung_TV", "RemotePort", str(self.tv.port)))
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)

    def test_hand_edited_bad_port_is_reported_at_every_press(self):
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", "notaport"),
        ]))
        self.start()
        self.desktop.click(self.window, RED)
        self.dismiss_error_box(PORT_ERROR.format(self.app.ini_path))
        self.desktop.wait_window_gone(Program.ERROR_TITLE)
        # Again at the next press (the same text: no new selection to read).
        self.desktop.click(self.window, RED)
        box = self.desktop.wait_window(Program.ERROR_TITLE)
        self.desktop.focus(box)
        self.desktop.keys("Return")
        self.desktop.wait_window_gone(Program.ERROR_TITLE)
        self.assertTrue(self.app.running())
        self.assertEqual(self.desktop.visible_windows(Program.OPTIONS_TITLE), [])
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_read_only_program_folder_keeps_the_settings_in_the_users_folder(self):
        user_ini = os.path.join(self.app.config_home, "telequill", "Telequill.ini")
        self.start(read_only=True)
        dialog = self.enter_tv(str(self.tv.port))
        self.desktop.click(dialog, OK_BUTTON)
        self.assertEqual(self.tv.next_line("the first-run key"),
                         packet_line("key", "KEY_VOLUP", "127.0.0.1", DETECTED_MAC))
        with open(user_ini, encoding="utf-8") as ini:
            self.assertEqual(harness.read_ini(ini.read()), [
                ("Samsung_TV", "RemoteHost", "127.0.0.1"),
                ("Samsung_TV", "RemotePort", str(self.tv.port)),
                ("Samsung_TV", "Model", "D5500"),
                ("Remote_PC", "RemoteHost", "127.0.0.1"),
                ("Remote_PC", "RemoteMac", DETECTED_MAC),
                ("Remote_PC", "RemoteName", HOST_NAME),
            ])
        self.assertFalse(os.path.exists(self.app.ini_path))
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)

        # The next start finds them there: no dialog, the stored identity.
        self.start(read_only=True)
        self.desktop.click(self.window, SOURCE)
        self.assertEqual(self.tv.next_line("KEY_SOURCE"),
                         packet_line("key", "KEY_SOURCE", "127.0.0.1", DETECTED_MAC))
        self.assertEqual(self.desktop.visible_windows(Program.OPTIONS_TITLE), [])
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)

    def test_unreadable_settings_file_ends_start_up_before_asking_anything(self):
        os.mkdir(self.app.ini_path)  # root reads any file, but not a folder
        self.start()
        self.desktop.wait_window(Program.ERROR_TITLE)
        self.assertEqual(self.desktop.visible_windows(Program.OPTIONS_TITLE), [])
        self.dismiss_error_box(f"Unable to read {self.app.ini_path}: not a regular file")
        self.assert_exit_code(self.app, 1)
        self.assertTrue(os.path.isdir(self.app.ini_path))
        self.assertEqual(self.tv.lines_before_probe(), [])


if __name__ == "__main__":
    harness.main()
