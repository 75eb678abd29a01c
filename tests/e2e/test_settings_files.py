"""Settings files as users and their editors leave them: a FIFO or a device
in the file's place, text saved as UTF-16 or with classic Mac line ends,
values too long to show or not in UTF-8, and the file removed or emptied
while the window runs.

Each test runs the program inside network namespaces of its own. Where the
built-in TV address matters, a fake TV listens at 192.168.1.33 on the
test's own emulated LAN and must receive nothing."""

import hashlib
import os

import harness
import waits
from harness import PC_ADDRESS, PC_MAC_TEXT, TV_ADDRESS, Program, packet_line
from layout import BLUE, GREEN, OK_BUTTON, RED, YELLOW

PC_MAC = "02-00-00-00-00-01"
LONG_MODEL = b"M" * 3000  # longer than the 2047 characters a field shows
LATIN1_NAME = b"caf\xe9"  # a Latin-1 byte: no UTF-8


def make_fifo(path):
    os.mkfifo(path, 0o600)


def make_zero_device(path):
    """A node that reads like /dev/zero, made where the test says (never
    in /dev itself)."""
    os.mknod(path, 0o600 | 0o020000, os.makedev(1, 5))  # S_IFCHR


HUGE_BYTES = 200_000_000


def grow_huge(path):
    """Makes the file 200 MB without writing them: a sparse tail of zeros
    after whatever it holds."""
    with open(path, "ab"):
        pass
    os.truncate(path, HUGE_BYTES)


def write_utf16(path):
    with open(path, "wb") as ini:
        # Python's "utf-16" writes the byte order mark FF FE first, as Notepad does.
        ini.write("[Samsung_TV]\r\nRemoteHost=127.0.0.1\r\n".encode("utf-16"))


class UnreadableSettingsFiles(harness.E2eTestCase):
    """Start-up stops with a message before any dialog, and nothing is sent
    or written, where it used to hang, fill memory or guess."""

    def setUp(self):
        super().setUp()
        self.space = self.namespace("loop")
        self.tv = self.fake_tv(self.space, "127.0.0.1")

    def test_each_ends_start_up_with_its_reason(self):
        cases = [
            ("FIFO", make_fifo, "not a regular file"),
            ("character device", make_zero_device, "not a regular file"),
            ("UTF-16 text", write_utf16, "UTF-16 text; save it as UTF-8"),
            ("200 MB", grow_huge,
             f"{HUGE_BYTES} bytes, more than the 64 KiB a settings file may hold"),
        ]
        for number, (what, make, reason) in enumerate(cases):
            case_dir = os.path.join(self.workdir, f"case{number}")
            os.mkdir(case_dir)
            with self.subTest(what), Program(case_dir) as app:
                make(app.ini_path)
                before = self.file_state(app.ini_path)
                app.start(self.space, self.desktop.display)
                self.dismiss_error_box(f"Unable to read {app.ini_path}: {reason}")
                self.assert_exit_code(app, 1)
                self.assertEqual(self.desktop.visible_windows(Program.OPTIONS_TITLE), [])
                self.assertEqual(self.file_state(app.ini_path), before)
        self.assertEqual(self.tv.lines_before_probe(), [])

    @staticmethod
    def file_state(path):
        info = os.lstat(path)
        contents = None
        if os.path.isfile(path):
            digest = hashlib.sha256()
            with open(path, "rb") as ini:
                while chunk := ini.read(1 << 20):  # the 200 MB one, piece by piece
                    digest.update(chunk)
            contents = digest.hexdigest()
        return info.st_mode, info.st_ino, info.st_mtime_ns, contents


class SettingsFileChangedWhileRunning(harness.E2eTestCase):
    """The file removed, emptied, stripped of its TV or grown far too large
    while the window runs: the clicks keep going to the TV last read, never
    to the built-in address, where a TV listens on this LAN."""

    def setUp(self):
        super().setUp()
        self.pc = self.namespace("pc")
        tv_space = self.namespace("tv")
        harness.link_lan(self.pc, tv_space)
        self.default_tv = self.fake_tv(tv_space, TV_ADDRESS, 55000)
        self.chosen_tv = self.fake_tv(self.pc, "127.0.0.1")  # the one the file names
        self.app = self.program()
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.chosen_tv.port)),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC_TEXT),
        ]))
        self.app.start(self.pc, self.desktop.display)
        self.window = self.desktop.wait_window(Program.TITLE)

    def expect_at_chosen_tv(self, rect, key_code):
        self.desktop.click(self.window, rect)
        self.assertEqual(self.chosen_tv.next_line(key_code),
                         packet_line("key", key_code, PC_ADDRESS, PC_MAC_TEXT))

    def test_removed_emptied_without_host_or_huge_keeps_the_tv_last_read(self):
        self.expect_at_chosen_tv(RED, "KEY_RED")
        os.remove(self.app.ini_path)
        self.expect_at_chosen_tv(GREEN, "KEY_GREEN")
        # As an editor that truncates before it writes leaves it.
        open(self.app.ini_path, "wb").close()
        self.expect_at_chosen_tv(YELLOW, "KEY_YELLOW")
        self.app.write_ini(harness.ini_text([("Samsung_TV", "RemotePort", "55000")]))
        self.expect_at_chosen_tv(BLUE, "KEY_CYAN")
        # Naming the built-in TV, but far larger than a settings file: never
        # read, so never obeyed.
        self.app.write_ini(harness.ini_text([("Samsung_TV", "RemoteHost", TV_ADDRESS),
                                             ("Samsung_TV", "RemotePort", "55000")]))
        grow_huge(self.app.ini_path)
        self.expect_at_chosen_tv(RED, "KEY_RED")
        self.assertEqual(self.default_tv.lines_before_probe(), [])
        self.assertEqual(self.chosen_tv.lines_before_probe(), [])
        self.assertEqual(self.desktop.visible_windows(Program.OPTIONS_TITLE), [])
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)


class OptionsRoundTrip(harness.E2eTestCase):
    """A file with classic Mac line ends (CR only), a byte order mark, a
    model longer than a field shows and a name that is no UTF-8: it is read
    as the lines it holds, and the options dialog gives back every byte it
    was not told to change."""

    def setUp(self):
        super().setUp()
        self.space = self.namespace("loop")
        self.tv = self.fake_tv(self.space, "127.0.0.1")
        self.app = self.program()
        self.original = self.file_bytes(self.tv.port)
        with open(self.app.ini_path, "wb") as ini:
            ini.write(self.original)
        self.app.start(self.space, self.desktop.display)
        self.window = self.desktop.wait_window(Program.TITLE)

    @staticmethod
    def file_bytes(port):
        return (b"\xef\xbb\xbf; by hand\r"
                b"[Samsung_TV]\r"
                b"  RemoteHost = 127.0.0.1\r"
                b"RemotePort=" + str(port).encode() + b"\r"
                b"Model=" + LONG_MODEL + b"\r"
                b"\r"
                b"[Remote_PC]\r"
                b"RemoteHost=" + PC_ADDRESS.encode() + b"\r"
                b"RemoteMac=" + PC_MAC.encode() + b"\r"
                b"RemoteName=" + LATIN1_NAME + b"\r")

    def ini_bytes(self):
        with open(self.app.ini_path, "rb") as ini:
            return ini.read()

    def open_options(self):
        self.desktop.focus(self.window)
        self.desktop.keys("ctrl+comma")
        return self.desktop.wait_window(Program.OPTIONS_TITLE)

    def confirm(self, dialog):
        self.desktop.click(dialog, OK_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)

    def expect_red(self, tv):
        self.desktop.click(self.window, RED)
        self.assertEqual(tv.next_line("KEY_RED"),
                         packet_line("key", "KEY_RED", PC_ADDRESS, PC_MAC))

    def test_ok_gives_back_every_byte_it_was_not_told_to_change(self):
        # Read as lines: a configured start (no dialog) that sends to the TV.
        self.assertEqual(self.desktop.visible_windows(Program.OPTIONS_TITLE), [])
        self.expect_red(self.tv)

        inode = os.stat(self.app.ini_path).st_ino
        self.confirm(self.open_options())
        self.assertEqual(self.ini_bytes(), self.original)
        self.assertEqual(os.stat(self.app.ini_path).st_ino, inode)  # not written at all

        with harness.FakeTv(self.space, "127.0.0.1") as other_tv:
            dialog = self.open_options()
            self.desktop.focus(dialog)
            self.desktop.keys("Tab")  # from "TV RemoteHost :" to the port
            self.desktop.replace_text(str(other_tv.port))
            self.confirm(dialog)
            # The window stores the values once the dialog is gone, in one
            # rename: the first change seen is the whole new file.
            waits.poll(lambda: self.ini_bytes() != self.original, "the settings file written")
            self.assertEqual(self.ini_bytes(), self.file_bytes(other_tv.port))
            self.expect_red(other_tv)
        self.assertEqual(self.tv.lines_before_probe(), [])


if __name__ == "__main__":
    harness.main()
