"""First run on an emulated LAN: the PC and the TV each live in a network
namespace of their own, joined by a veth pair and nothing else, so the
default TV address is reached only inside these namespaces.

The dialog's search for TVs starts as it opens and finds the TV at the
default address by probing the subnet, with one empty connection; the tests
wait for its end (read through the accessibility tree), so that connection
comes before any key, however slow the machine."""

import os
import sys

import accessibility
import harness
from accessibility import AccessibilityBus, OptionsDialog
from harness import PC_ADDRESS, PC_MAC_TEXT, PROBE_REPORT, TV_ADDRESS, Program, packet_line
from layout import RED

HOST_NAME = "tq-desk"  # resolves to PC_ADDRESS in the PC namespace's hosts file


class FirstRunOnLan(harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        pc = self.namespace("pc")
        tv = self.namespace("tv")
        harness.link_lan(pc, tv)
        self.tv = self.fake_tv(tv, TV_ADDRESS, 55000)
        hosts = self.hosts_file([("127.0.0.1", "localhost"), (PC_ADDRESS, HOST_NAME)])
        bus = self.enterContext(AccessibilityBus(self.workdir))
        self.app = self.program()
        self.app.start(pc, self.desktop.display, hostname=HOST_NAME, hosts_file=hosts,
                       extra_env=bus.program_env())
        self.window = self.desktop.wait_window(Program.TITLE)
        self.dialog = self.desktop.wait_window(Program.OPTIONS_TITLE)
        # The TV found is the one at the default address: nothing changes.
        OptionsDialog(bus).wait_search_end("1 TV found")
        self.assertEqual(self.tv.next_line("the search's connection"), PROBE_REPORT)

    def test_confirming_unchanged_stores_the_detected_identity_and_sends_volup(self):
        # The main window takes no input while the dialog is open.
        self.desktop.click(self.window, RED)
        self.desktop.focus(self.dialog)
        # Escape does not cancel; focus starts on "TV RemoteHost :" and Ok
        # comes eighth in the tab order.
        self.desktop.keys("Escape", *["Tab"] * 7, "space")
        self.assertEqual(self.tv.next_line("the first-run key"),
                         packet_line("key", "KEY_VOLUP", PC_ADDRESS, PC_MAC_TEXT))
        self.assertEqual(harness.read_ini(self.app.ini_text()), [
            ("Samsung_TV", "RemoteHost", TV_ADDRESS),
            ("Samsung_TV", "RemotePort", "55000"),
            ("Samsung_TV", "Model", "D5500"),
            ("Remote_PC", "RemoteHost", PC_ADDRESS),
            ("Remote_PC", "RemoteMac", PC_MAC_TEXT),
            ("Remote_PC", "RemoteName", HOST_NAME),
        ])
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.desktop.click(self.window, RED)
        self.assertEqual(self.tv.next_line("KEY_RED"),
                         packet_line("key", "KEY_RED", PC_ADDRESS, PC_MAC_TEXT))

    def test_cancelling_stores_nothing_and_packets_carry_an_empty_identity(self):
        self.desktop.focus(self.dialog)
        # Enter does not confirm; Cancel comes seventh in the tab order.
        self.desktop.keys("Return", *["Tab"] * 6, "space")
        self.desktop.wait_window_gone(Program.OPTIONS_TITLE)
        self.desktop.click(self.window, RED)
        # The first packet at the default address is the click's, not a
        # first-run key.
        self.assertEqual(self.tv.next_line("KEY_RED"), packet_line("key", "KEY_RED", "", ""))
        self.desktop.close(self.window)
        self.assert_exit_code(self.app, 0)
        self.assertFalse(os.path.exists(self.app.ini_path))


if __name__ == "__main__":
    reason = accessibility.missing_prerequisite()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(harness.SKIP_EXIT_CODE)
    harness.main()
