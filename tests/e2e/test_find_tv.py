"""The options dialog's "Find TV" with the real search, on an emulated home
network: the PC and the TV each in a namespace of their own, plugged into one
switch (lan.py), the TV with a fake SSDP device telling its name and model
and the fake TV on its remote-control port, away from the program's default
TV address.

The PC's host name resolves to 127.0.1.1, as on Debian and Ubuntu desktops:
the detected "PC RemoteHost :" is a loopback address, which a TV filled in
replaces with the address that reaches that TV. Fields, the status strip and
the button's state are read through the accessibility tree, which moves no
focus; the user's part is real input."""

import contextlib
import os
import sys

import accessibility
import harness
import waits
from accessibility import AccessibilityBus, OptionsDialog
from harness import (PC_ADDRESS, PC_CIDR, PC_MAC, PC_MAC_TEXT, PROBE_REPORT, FakeTv, NetNamespace,
                     Program, packet_line)
from lan import FakeSsdp, Lan, SsdpForger
from layout import CANCEL_BUTTON, FIND_TV_BUTTON, OK_BUTTON, RED, TV_HOST_FIELD

HOST_NAME = "tq-desk"
DEBIAN_HOST_ADDRESS = "127.0.1.1"  # what Debian's hosts file gives the host name
DEFAULT_TV_ADDRESS = "192.168.1.33"  # the program's own default; nothing there
TV_ADDRESS = "192.168.1.57"
TV_NAME = "[TV] Living Room"
TV_MODEL = "UE40D5500"
# The subnet probe tries addresses in order, 64 at a time for 500 ms each:
# this one comes last, about 1.5 s after the probe's start.
LATE_TV_ADDRESS = "192.168.1.250"
SPEAKER_ADDRESS = "192.168.1.40"  # answers the search; no remote-control port
SECOND_TV_ADDRESS = "192.168.1.58"
LIST_TITLE = "TVs found"  # the list's popup window; no screen reader sees it as a window
TYPED_ADDRESS = "192.168.1.77"

TV_HOST, TV_MODEL_FIELD, PC_HOST = "TV RemoteHost :", "TV Model :", "PC RemoteHost :"
ONE_FOUND = "1 TV found"
NONE_FOUND = "No TV found on this network"


def fields(dialog):
    return {label: dialog.field(label) for label in (TV_HOST, TV_MODEL_FIELD, PC_HOST)}


class FindTv(harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        self.lan = self.enterContext(Lan())
        self.pc = self.namespace("pc")
        self.lan.join(self.pc, PC_CIDR, mac=PC_MAC)
        self.bus = self.enterContext(AccessibilityBus(self.workdir))
        self.hosts = self.hosts_file([("127.0.0.1", "localhost"),
                                      (DEBIAN_HOST_ADDRESS, HOST_NAME)])
        self.app = self.program()

    def device(self, tag, address):
        space = self.namespace(tag)
        self.lan.join(space, f"{address}/24")
        return space

    def ssdp(self, space, address, *options):
        return self.enterContext(FakeSsdp(space, address, *options))

    def tv_with_ssdp(self, address=TV_ADDRESS):
        space = self.device("tv", address)
        tv = self.fake_tv(space, address, 55000)
        self.ssdp(space, address, "--name", TV_NAME, "--model", TV_MODEL)
        return tv

    def start(self):
        self.app.start(self.pc, self.desktop.display, hostname=HOST_NAME, hosts_file=self.hosts,
                       extra_env=self.bus.program_env())
        self.window = self.desktop.wait_window(Program.TITLE)

    def dialog(self):
        """The options dialog, once it is shown: its X window and its reader."""
        return self.desktop.wait_window(Program.OPTIONS_TITLE), OptionsDialog(self.bus)

    def reopen_options(self, pc_address):
        """Starts with the old default TV stored and opens the options with
        Ctrl+,; returns the window and the dialog."""
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", DEFAULT_TV_ADDRESS),
            ("Samsung_TV", "RemotePort", "55000"),
            ("Samsung_TV", "Model", "D5500"),
            ("Remote_PC", "RemoteHost", pc_address),
            ("Remote_PC", "RemoteMac", PC_MAC_TEXT),
            ("Remote_PC", "RemoteName", HOST_NAME),
        ]))
        self.start()
        self.desktop.focus(self.window)
        self.desktop.keys("ctrl+comma")
        return self.dialog()

    def close_if_shown(self, window):
        """Closes a dialog a failed check left open, for the checks after it."""
        if window in self.desktop.visible_windows(Program.OPTIONS_TITLE):
            self.desktop.close(window)
            self.desktop.wait_window_gone(Program.OPTIONS_TITLE)

    def stored(self):
        return harness.read_ini(self.app.ini_text())

    def test_first_run_fills_in_the_tv_found_and_ok_stores_it(self):
        tv = self.tv_with_ssdp()
        self.start()
        window, dialog = self.dialog()
        dialog.wait(lambda: dialog.field(TV_HOST) == TV_ADDRESS, "the TV found in the host field")
        self.assertEqual(fields(dialog), {TV_HOST: TV_ADDRESS, TV_MODEL_FIELD: TV_MODEL,
                                          PC_HOST: PC_ADDRESS})
        dialog.wait_search_end(ONE_FOUND)
        self.desktop.click(window, OK_BUTTON)
        # The search's connection was an empty one; the key came after it.
        self.assertEqual(tv.next_line("the search's connection"), PROBE_REPORT)
        self.assertEqual(tv.next_line("the first-run key"),
                         packet_line("key", "KEY_VOLUP", PC_ADDRESS, PC_MAC_TEXT))
        self.assertEqual(self.stored(), [
            ("Samsung_TV", "RemoteHost", TV_ADDRESS),
            ("Samsung_TV", "RemotePort", "55000"),
            ("Samsung_TV", "Model", TV_MODEL),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC_TEXT),
            ("Remote_PC", "RemoteName", HOST_NAME),
        ])
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.assertEqual(tv.lines_before_probe(), [])

    def test_what_the_user_types_before_a_tv_is_found_stays(self):
        # No SSDP: the probe of the subnet finds the TV, and only once it
        # runs, after the typing.
        space = self.device("tv", LATE_TV_ADDRESS)
        self.start()
        window = self.desktop.wait_window(Program.OPTIONS_TITLE)
        self.desktop.focus(window)
        self.desktop.replace_text(TYPED_ADDRESS)  # the focus starts in the host field
        tv = self.fake_tv(space, LATE_TV_ADDRESS, 55000)
        # Had the probe run before the TV listened, this would say none.
        _, dialog = self.dialog()
        dialog.wait_search_end(ONE_FOUND)
        self.assertEqual(fields(dialog), {TV_HOST: TYPED_ADDRESS, TV_MODEL_FIELD: "D5500",
                                          PC_HOST: DEBIAN_HOST_ADDRESS})
        self.desktop.click(window, CANCEL_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.assertFalse(os.path.exists(self.app.ini_path))
        self.assertEqual(tv.next_line("the search's connection"), PROBE_REPORT)
        self.assertEqual(tv.lines_before_probe(), [])

    def test_reopened_options_keep_the_stored_tv_until_find_tv_is_pressed(self):
        tv = self.tv_with_ssdp()
        # As a first run before this search existed left it: the old default
        # TV and the loopback address the host name resolved to.
        window, dialog = self.reopen_options(DEBIAN_HOST_ADDRESS)
        # A search would have started as the dialog was shown.
        self.assertFalse(dialog.searching())
        self.assertEqual(dialog.status(), "")
        self.assertEqual(fields(dialog), {TV_HOST: DEFAULT_TV_ADDRESS, TV_MODEL_FIELD: "D5500",
                                          PC_HOST: DEBIAN_HOST_ADDRESS})
        self.desktop.click(window, FIND_TV_BUTTON)
        dialog.wait_search_end(ONE_FOUND)
        self.assertEqual(fields(dialog), {TV_HOST: TV_ADDRESS, TV_MODEL_FIELD: TV_MODEL,
                                          PC_HOST: PC_ADDRESS})
        before = self.app.ini_text()
        self.desktop.click(window, OK_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        # The window stores the values just after the dialog is gone, in one
        # rename: the first change seen is the whole new file.
        waits.poll(lambda: self.app.ini_text() != before, "the settings file written")
        self.assertEqual(self.stored(), [
            ("Samsung_TV", "RemoteHost", TV_ADDRESS),
            ("Samsung_TV", "RemotePort", "55000"),
            ("Samsung_TV", "Model", TV_MODEL),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC_TEXT),
            ("Remote_PC", "RemoteName", HOST_NAME),
        ])
        self.desktop.click(self.window, RED)
        self.assertEqual(tv.next_line("the search's connection"), PROBE_REPORT)
        self.assertEqual(tv.next_line("KEY_RED"),
                         packet_line("key", "KEY_RED", PC_ADDRESS, PC_MAC_TEXT))

    def test_a_screen_reader_presses_find_tv_to_start_and_stop_a_search(self):
        tv = self.tv_with_ssdp()
        window, dialog = self.reopen_options(PC_ADDRESS)
        self.assertFalse(dialog.searching())
        # Pressed and let go again at once: a search starts and stops.
        self.assertTrue(dialog.press_find_tv())
        self.assertTrue(dialog.searching())
        self.assertTrue(dialog.press_find_tv())
        dialog.wait(lambda: not dialog.searching() and dialog.status().startswith(
            "Search stopped"), "the search stopped")
        # Pressed and left to run: the TV goes in, the button comes up.
        self.assertTrue(dialog.press_find_tv())
        dialog.wait_search_end(ONE_FOUND)
        self.assertEqual(fields(dialog), {TV_HOST: TV_ADDRESS, TV_MODEL_FIELD: TV_MODEL,
                                          PC_HOST: PC_ADDRESS})
        self.desktop.click(window, CANCEL_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        # Only empty connections reached the TV (the stopped search may have
        # made one too); any byte would show as a packet or an error.
        self.assertEqual(tv.next_line("the search's connection"), PROBE_REPORT)
        self.assertEqual(tv.lines_before_probe(), [])

    def test_ten_thousand_forged_answers_before_the_tvs_do_not_hide_it(self):
        # A second network, a /16, where an attacker's raw socket answers the
        # first search 10,000 times from addresses nobody holds, the /24
        # around the PC among them; the TV answers once they are out,
        # outside that /24, then (a second search) inside it.
        window, dialog = self.reopen_options(PC_ADDRESS)
        for run_number, tv_address in enumerate(("10.77.200.9", "10.77.0.57"), 1):
            with self.subTest(tv=tv_address), contextlib.ExitStack() as stack:
                second = stack.enter_context(Lan("lan2"))
                # A name of its own: the last run's may linger a moment.
                second.join(self.pc, "10.77.0.2/16", device=f"eth{run_number}")
                # The TV answers once the forged answers are out, however slow.
                answer_now = os.path.join(self.workdir, f"forged-{run_number}")
                forger_space = stack.enter_context(NetNamespace("forger"))
                second.join(forger_space, "10.77.0.3/16")
                forger = stack.enter_context(SsdpForger(
                    forger_space, "10.77.0.3", "10.77.0.2", "10.77.0.0/16", 10000,
                    exclude=["10.77.0.2", tv_address], done_file=answer_now))
                tv_space = stack.enter_context(NetNamespace("tv"))
                second.join(tv_space, f"{tv_address}/16")
                tv = stack.enter_context(FakeTv(tv_space, tv_address, 55000))
                stack.enter_context(FakeSsdp(tv_space, tv_address, "--name", TV_NAME,
                                             "--model", TV_MODEL, "--answer-after", answer_now))
                # A search cut short by a failed run ends before the next starts.
                dialog.wait(lambda: not dialog.searching(), "the last search to end")
                self.desktop.click(window, FIND_TV_BUTTON)
                words = forger.next_line("the forged answers").split()
                self.assertEqual(words[:2], ["forged", "10000"])
                dialog.wait_search_end(ONE_FOUND)
                self.assertEqual(dialog.field(TV_HOST), tv_address)
                self.assertEqual(dialog.field(TV_MODEL_FIELD), TV_MODEL)
                self.assertEqual(tv.next_line("the search's connection"), PROBE_REPORT)
        self.desktop.click(window, CANCEL_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)

    def test_the_list_of_tvs_closes_with_the_dialog_and_the_next_click_counts(self):
        tv = self.tv_with_ssdp()
        space = self.device("tv2", SECOND_TV_ADDRESS)
        self.fake_tv(space, SECOND_TV_ADDRESS, 55000)
        self.ssdp(space, SECOND_TV_ADDRESS, "--name", "[TV] Bedroom", "--model", "UE32D4000")
        self.app.write_ini(harness.ini_text([
            ("Samsung_TV", "RemoteHost", TV_ADDRESS),
            ("Samsung_TV", "RemotePort", "55000"),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC_TEXT),
        ]))
        self.start()

        def escape_then_cancel_by_keyboard(window, dialog):
            self.desktop.keys("Escape")
            self.desktop.wait_window_gone(LIST_TITLE)
            self.assertTrue(self.desktop.visible_windows(Program.OPTIONS_TITLE))
            # From the host field, Tab walks the five other fields to Cancel.
            self.desktop.keys(*["Tab"] * 6, "space")

        def cancel_by_mouse(window, _):
            # As with any menu on X11, the click outside it closes it only.
            self.desktop.click(window, CANCEL_BUTTON)
            self.desktop.wait_window_gone(LIST_TITLE)
            self.assertTrue(self.desktop.visible_windows(Program.OPTIONS_TITLE))
            self.desktop.click(window, CANCEL_BUTTON)

        routes = {
            "Escape, then Cancel by keyboard": escape_then_cancel_by_keyboard,
            "Cancel by mouse": cancel_by_mouse,
            "Cancel by its accessible action": lambda _, dialog: self.assertTrue(
                dialog.press("Cancel")),
        }
        def find_both(window, dialog):
            # A machine under load may hear one answer too late; the list is
            # what is tested here, so a search that missed one goes again.
            for _ in range(3):
                self.desktop.click(window, FIND_TV_BUTTON)
                dialog.wait(dialog.searching, "the search started")
                dialog.wait(lambda: not dialog.searching(), "the search's end")
                if dialog.status() == "2 TVs found":
                    return
            self.fail(f"the search ended with {dialog.status()!r}")

        for name, close in routes.items():
            with self.subTest(name):
                self.desktop.focus(self.window)
                self.desktop.keys("ctrl+comma")
                window, dialog = self.dialog()
                try:
                    find_both(window, dialog)
                    # Offered, never dropped open by itself over the fields.
                    self.assertFalse(self.desktop.visible_windows(LIST_TITLE))
                    self.desktop.click(window, TV_HOST_FIELD)
                    self.desktop.focus(window)
                    self.desktop.keys("alt+Down")
                    self.desktop.wait_window(LIST_TITLE)
                    close(window, dialog)
                    self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
                    self.assertFalse(self.desktop.visible_windows(LIST_TITLE))
                    # The first click after it reaches the window, not a list left behind.
                    self.desktop.click(self.window, RED)
                    red = packet_line("key", "KEY_RED", PC_ADDRESS, PC_MAC_TEXT)
                    for _ in range(8):  # the searches' empty connections come first
                        line = tv.next_line("KEY_RED")
                        if line != PROBE_REPORT:
                            break
                    self.assertEqual(line, red)
                finally:
                    self.close_if_shown(window)

    def test_nothing_on_the_network_is_said_in_the_status_strip(self):
        # A device that answers the search but is no TV.
        self.ssdp(self.device("speaker", SPEAKER_ADDRESS), SPEAKER_ADDRESS,
                  "--name", "Kitchen speaker")
        self.start()
        window, dialog = self.dialog()
        dialog.wait_search_end(NONE_FOUND)
        self.assertEqual(fields(dialog), {TV_HOST: DEFAULT_TV_ADDRESS, TV_MODEL_FIELD: "D5500",
                                          PC_HOST: DEBIAN_HOST_ADDRESS})
        self.desktop.click(window, CANCEL_BUTTON)
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.assertFalse(os.path.exists(self.app.ini_path))


if __name__ == "__main__":
    reason = accessibility.missing_prerequisite()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
