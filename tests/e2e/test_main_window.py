"""A configured start: every button of the main window puts its packet on
the wire, with the identity from the settings file.

Runs inside a network namespace of its own; the fake TV listens on that
namespace's loopback."""

import harness
from harness import Program, packet_line
from layout import BLUE, GREEN, HDMI, POWER, RED, SENDER, SOURCE, TEXT_FIELD, YELLOW

PC_ADDRESS = "127.0.0.1"
PC_MAC = "02-00-00-00-00-01"

# (button, rectangle in the window's client area, what the fake TV reports)
PICTURE_BUTTONS = [
    ("red A", RED, ("key", "KEY_RED")),
    ("green B", GREEN, ("key", "KEY_GREEN")),
    ("yellow C", YELLOW, ("key", "KEY_YELLOW")),
    ("blue D", BLUE, ("key", "KEY_CYAN")),
    ("Sender", SENDER, ("text", "develop")),
    ("HDMI", HDMI, ("key", "KEY_HDMI")),
    ("Source", SOURCE, ("key", "KEY_SOURCE")),
    ("power", POWER, ("key", "KEY_POWEROFF")),
]


class ConfiguredStart(harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        namespace = self.namespace("loop")
        self.tv = self.fake_tv(namespace, "127.0.0.1")
        self.app = self.program()
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(self.tv.port)),
            ("Samsung_TV", "Model", "D5500"),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC),
            ("Remote_PC", "RemoteName", "tq-e2e"),
        ]))
        self.ini_before = self.app.ini_text()
        self.app.start(namespace, self.desktop.display)
        self.window = self.desktop.wait_window(Program.TITLE)

    def expect_packet(self, kind, value):
        self.assertEqual(self.tv.next_line(f"{kind} {value!r}"),
                         packet_line(kind, value, PC_ADDRESS, PC_MAC))

    def test_every_button_sends_its_packet_with_the_stored_identity(self):
        self.assertEqual(self.desktop.size(self.window), (860, 283))
        # A packet per click, in click order: a stray packet (the first-run
        # key, a double send) would stand in place of an expected one.
        for name, rect, (kind, value) in PICTURE_BUTTONS:
            with self.subTest(button=name):
                self.desktop.click(self.window, rect)
                self.expect_packet(kind, value)
        # A configured start neither asks for options nor writes the file.
        self.assertEqual(self.desktop.visible_windows(Program.OPTIONS_TITLE), [])
        self.assertEqual(self.app.ini_text(), self.ini_before)

    def test_sender_sends_the_typed_text_and_keeps_it(self):
        # ASCII only: xdotool types other letters by remapping a key for a
        # moment, and under load the program sees the key after the remap.
        typed = 'Hello, "TV" 42!'
        self.desktop.focus(self.window)
        self.desktop.click(self.window, TEXT_FIELD)
        self.desktop.replace_text(typed)
        self.desktop.click(self.window, SENDER)
        self.expect_packet("text", typed)
        # The field is not cleared: a second press sends the same text.
        self.desktop.click(self.window, SENDER)
        self.expect_packet("text", typed)

    def test_sender_with_an_empty_field_sends_an_empty_text(self):
        self.desktop.focus(self.window)
        self.desktop.click(self.window, TEXT_FIELD)
        self.desktop.keys("ctrl+a", "BackSpace")
        self.desktop.click(self.window, SENDER)
        self.expect_packet("text", "")

    def test_closing_the_window_ends_the_program_with_code_0(self):
        self.desktop.click(self.window, RED)
        self.expect_packet("key", "KEY_RED")
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)
        self.assertEqual(self.tv.lines_before_probe(), [])


class QtStandardOptions(harness.E2eTestCase):
    """Qt's own options before the program's are Qt's to take: the window
    starts and works as without them."""

    def test_the_window_starts_with_qt_options_first(self):
        namespace = self.namespace("qtopt")
        tv = self.fake_tv(namespace, "127.0.0.1")
        app = self.program()
        app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "127.0.0.1"),
            ("Samsung_TV", "RemotePort", str(tv.port)),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC),
        ]))
        app.start(namespace, self.desktop.display, arguments=("-style", "Fusion"))
        window = self.desktop.wait_window(Program.TITLE)
        self.desktop.click(window, RED)
        self.assertEqual(tv.next_line("KEY_RED from the started window"),
                         packet_line("key", "KEY_RED", PC_ADDRESS, PC_MAC))
        self.desktop.close(window)
        self.assert_exit_code(app, 0)


class InternationalTvName(harness.E2eTestCase):
    """A TV's host name with letters beyond ASCII, as a user types it in the
    settings file, reaches the resolver in its ASCII form: the program's
    private hosts file knows only that form."""

    def test_the_name_is_looked_up_in_its_ascii_form(self):
        namespace = self.namespace("idn")
        tv = self.fake_tv(namespace, "127.0.0.1")
        app = self.program()
        app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", "fernseher.bücher.test"),
            ("Samsung_TV", "RemotePort", str(tv.port)),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC),
        ]))
        hosts = self.hosts_file([("127.0.0.1", "fernseher.xn--bcher-kva.test")])
        app.start(namespace, self.desktop.display, hosts_file=hosts)
        window = self.desktop.wait_window(Program.TITLE)
        self.desktop.click(window, RED)
        self.assertEqual(tv.next_line("KEY_RED sent to the looked-up name"),
                         packet_line("key", "KEY_RED", PC_ADDRESS, PC_MAC))


if __name__ == "__main__":
    harness.main()
