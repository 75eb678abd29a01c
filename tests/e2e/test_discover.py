"""telequill-send --discover on an emulated home network: the PC, the TV
and other devices each in a network namespace of their own, plugged into
one switch (a bridge in its own namespace), with no way out.

Covers the multicast search (name and model from the TV's description), a
device that answers the search but not on the TV's port, a device whose
LOCATION names the TV's remote-control port, hundreds of devices that answer
before the TV, ten thousand answers forged from silent addresses before the
TV's, a device on the PC itself, the probe of the
PC's subnet when nothing answers the search, the limit given with
--timeout, a PC on two networks, and a search that finds nothing. Every
connection the search makes to a TV is an empty one: the fake TV reports
each, and a byte sent would show as a packet or an error."""

import contextlib
import os
import subprocess
import sys
import tempfile
import time
import unittest

import harness
from harness import (PC_ADDRESS, PC_CIDR, PROBE_REPORT, TV_ADDRESS, TV_CIDR, FakeTv, NetNamespace,
                     Program)
from lan import FakeSsdp, Lan, SsdpFlood, SsdpForger, udp_counters
from waits import COMMAND_SECONDS, run

TV_NAME = "[TV] Living Room"
TV_MODEL = "UE40D5500"
SPEAKER_ADDRESS = "192.168.1.40"  # answers the search, has no remote-control port
OTHER_ADDRESS = "192.168.1.50"


class Discover(unittest.TestCase):
    def setUp(self):
        self.workdir = self.enterContext(
            tempfile.TemporaryDirectory(prefix=f"tq-discover-{os.getpid()}-"))
        # No settings file: the port searched is the default, 55000.
        self.app = Program(self.workdir, name="telequill-send")
        self.lan = self.enterContext(Lan())
        self.pc = self.device("pc", PC_CIDR)

    def device(self, tag, cidr):
        space = self.enterContext(NetNamespace(tag))
        self.lan.join(space, cidr)
        return space

    def fake_tv(self, space, address, port=55000):
        return self.enterContext(FakeTv(space, address, port))

    def fake_ssdp(self, space, address, *options):
        return self.enterContext(FakeSsdp(space, address, *options))

    def discover(self, *arguments, streams=""):
        """Runs telequill-send --discover in the PC's namespace; returns
        (exit code, stdout, stderr)."""
        argv, env = self.app.command(self.pc, ["--discover", *arguments], streams=streams)
        started = time.monotonic()
        result = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=COMMAND_SECONDS, check=False)
        self.seconds = time.monotonic() - started
        return result.returncode, result.stdout, result.stderr

    def assert_only_empty_connections(self, tv, count=1):
        """The TV saw `count` connections from the search, none with a byte.

        A connection made now that sends a byte marks the end of the search's
        reports: the fake TV reports connections in order, and that one's
        report cannot be an empty connection's."""
        marker = ("import socket, sys\n"
                  "with socket.create_connection((sys.argv[1], int(sys.argv[2])), 10) as c:\n"
                  "    c.sendall(b'.')\n")
        run(tv.namespace.exec_argv([sys.executable, "-c", marker, tv.host, str(tv.port)]))
        reports = []
        while (line := tv.next_line("the marker's report")) == PROBE_REPORT:
            reports.append(line)
        self.assertEqual(reports, [PROBE_REPORT] * count)

    def test_a_tv_that_answers_the_search_comes_with_its_name_and_model(self):
        tv_space = self.device("tv", TV_CIDR)
        tv = self.fake_tv(tv_space, TV_ADDRESS)
        ssdp = self.fake_ssdp(tv_space, TV_ADDRESS, "--name", TV_NAME, "--model", TV_MODEL,
                              "--repeat", "2")
        # A TV that does not answer the search stays unseen: no probe
        # follows a search that found one.
        quiet_space = self.device("quiet", f"{OTHER_ADDRESS}/24")
        quiet_tv = self.fake_tv(quiet_space, OTHER_ADDRESS)
        self.assertEqual(self.discover(),
                         (0, f"{TV_ADDRESS}\t55000\t{TV_NAME}\t{TV_MODEL}\n", ""))
        self.assert_only_empty_connections(tv)
        self.assert_only_empty_connections(quiet_tv, 0)
        lines = ssdp.lines_so_far()
        # Three rounds, each asking for renderers and root devices.
        searches = [line.split()[1] for line in lines if line.startswith("search ")]
        self.assertEqual(sorted(searches), sorted(
            ["urn:schemas-upnp-org:device:MediaRenderer:1", "upnp:rootdevice"] * 3))
        # One description fetch, despite the repeated answers.
        self.assertEqual([line for line in lines if line.startswith("description ")],
                         [f"description /description.xml to {PC_ADDRESS}"])

    def test_a_device_without_the_port_is_not_listed(self):
        tv_space = self.device("tv", TV_CIDR)
        tv = self.fake_tv(tv_space, TV_ADDRESS)
        self.fake_ssdp(tv_space, TV_ADDRESS, "--name", TV_NAME, "--model", TV_MODEL)
        speaker_space = self.device("speaker", f"{SPEAKER_ADDRESS}/24")
        speaker = self.fake_ssdp(speaker_space, SPEAKER_ADDRESS, "--name", "Kitchen speaker")
        self.assertEqual(self.discover(),
                         (0, f"{TV_ADDRESS}\t55000\t{TV_NAME}\t{TV_MODEL}\n", ""))
        self.assert_only_empty_connections(tv)
        self.assertIn("answered", " ".join(speaker.lines_so_far()))

    def test_a_description_elsewhere_than_at_the_answering_address_is_not_fetched(self):
        tv_space = self.device("tv", TV_CIDR)
        tv = self.fake_tv(tv_space, TV_ADDRESS)
        # Another device serves a description on the address the TV names.
        other_space = self.device("other", f"{OTHER_ADDRESS}/24")
        other = self.fake_ssdp(other_space, OTHER_ADDRESS, "--silent")
        self.fake_ssdp(tv_space, TV_ADDRESS, "--location-host", OTHER_ADDRESS,
                       "--http-port", str(other.http_port))
        self.assertEqual(self.discover(), (0, f"{TV_ADDRESS}\t55000\t\t\n", ""))
        self.assert_only_empty_connections(tv)
        self.assertFalse([line for line in other.lines_so_far()
                          if line.startswith("description ")])

    def test_a_location_on_the_remote_control_port_is_not_fetched(self):
        # The device names its own remote-control port as the place of its
        # description: a GET there would reach the TV as a frame of "G...".
        tv_space = self.device("tv", TV_CIDR)
        tv = self.fake_tv(tv_space, TV_ADDRESS)
        self.fake_ssdp(tv_space, TV_ADDRESS, "--name", TV_NAME, "--model", TV_MODEL,
                       "--location-port", "55000")
        self.assertEqual(self.discover(), (0, f"{TV_ADDRESS}\t55000\t\t\n", ""))
        # The port check, and nothing else: a GET would be reported between
        # it and the empty connection made now (the fake TV reports in turn).
        self.assertEqual(tv.next_line("the port check"), PROBE_REPORT)
        self.assertEqual(tv.lines_before_probe(), [])

    def test_hundreds_of_devices_answering_first_do_not_hide_the_tv(self):
        # A second network, a /16, where 500 devices answer each search at
        # once and the TV only half a second later, outside the /24 around
        # the PC that a probe would try.
        second = self.enterContext(Lan("lan2"))
        second.join(self.pc, "10.77.0.2/16", device="eth1")
        crowd_space = self.enterContext(NetNamespace("crowd"))
        second.join(crowd_space, "10.77.0.3/16")
        flood = self.enterContext(SsdpFlood(crowd_space, "10.77.0.3", "10.77.1.1", 500, 16))
        tv_space = self.enterContext(NetNamespace("tv"))
        second.join(tv_space, "10.77.5.9/16")
        tv = self.fake_tv(tv_space, "10.77.5.9")
        self.fake_ssdp(tv_space, "10.77.5.9", "--name", TV_NAME, "--model", TV_MODEL,
                       "--delay-ms", "500")
        # The search's bound when the TV answers it: 3 seconds.
        self.assertEqual(self.discover("--timeout", "3000"),
                         (0, f"10.77.5.9\t55000\t{TV_NAME}\t{TV_MODEL}\n", ""))
        print(f"flood: TV listed after {self.seconds:.2f} s", file=sys.stderr)
        self.assert_only_empty_connections(tv)
        self.assertTrue(flood.lines_so_far())

    def test_ten_thousand_forged_answers_before_the_tvs_do_not_hide_it(self):
        # A second network, a /16, where an attacker's raw socket answers the
        # first search 10,000 times from addresses nobody holds (silent to a
        # port check), the /24 around the PC among them; the TV answers
        # once they are out, inside or outside that /24.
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
                before = udp_counters(self.pc)
                self.assertEqual(self.discover(),
                                 (0, f"{tv_address}\t55000\t{TV_NAME}\t{TV_MODEL}\n", ""))
                after = udp_counters(self.pc)
                words = forger.next_line("the forged answers").split()
                self.assertEqual(words[:2], ["forged", "10000"])
                delivered = after["InDatagrams"] - before["InDatagrams"]
                dropped = after["RcvbufErrors"] - before["RcvbufErrors"]
                print(f"forged flood, TV {tv_address}: forged in {words[-1]} s, listed after "
                      f"{self.seconds:.2f} s; {delivered} datagrams taken, {dropped} dropped",
                      file=sys.stderr)
                # The kernel drops what the search's socket cannot hold; far
                # more than the 400 that once hid the TV get through, even
                # in a slow build on a busy machine.
                self.assertGreater(delivered, 2000)
                self.assert_only_empty_connections(tv)

    def test_a_device_on_the_pc_itself_is_not_listed(self):
        # It hears the search through multicast loopback, answers it and
        # listens on the remote-control port: still no TV of the network.
        own_tv = self.fake_tv(self.pc, PC_ADDRESS)
        own = self.fake_ssdp(self.pc, PC_ADDRESS, "--name", TV_NAME, "--model", TV_MODEL)
        self.assertEqual(self.discover("--timeout", "3000"),
                         (1, "", "telequill-send: No TV found on this network\n"))
        self.assertIn("answered", " ".join(own.lines_so_far()))
        self.assert_only_empty_connections(own_tv, 0)

    def test_without_answers_the_probe_of_the_subnet_finds_the_tv(self):
        tv_space = self.device("tv", TV_CIDR)
        tv = self.fake_tv(tv_space, TV_ADDRESS)
        silent = self.fake_ssdp(tv_space, TV_ADDRESS, "--silent")
        self.assertEqual(self.discover(), (0, f"{TV_ADDRESS}\t55000\t\t\n", ""))
        self.assert_only_empty_connections(tv)
        self.assertTrue([line for line in silent.lines_so_far() if line.startswith("search ")])

    def test_the_port_comes_from_the_option_or_the_settings(self):
        tv_space = self.device("tv", TV_CIDR)
        tv = self.fake_tv(tv_space, TV_ADDRESS, 56000)
        self.fake_ssdp(tv_space, TV_ADDRESS, "--name", TV_NAME, "--model", TV_MODEL)
        found = (0, f"{TV_ADDRESS}\t56000\t{TV_NAME}\t{TV_MODEL}\n", "")
        self.assertEqual(self.discover("--port", "56000"), found)
        self.app.write_ini(harness.ini_text([("Samsung_TV", "RemotePort", "56000")]))
        self.assertEqual(self.discover(), found)
        self.assert_only_empty_connections(tv, 2)

    def test_the_timeout_ends_the_search_before_the_probe(self):
        tv_space = self.device("tv", TV_CIDR)
        tv = self.fake_tv(tv_space, TV_ADDRESS)
        self.assertEqual(self.discover("--timeout", "1500"),
                         (1, "", "telequill-send: No TV found on this network\n"))
        self.assert_only_empty_connections(tv, 0)

    def test_a_pc_on_two_networks_searches_both(self):
        tv_space = self.device("tv", TV_CIDR)
        self.fake_tv(tv_space, TV_ADDRESS)
        self.fake_ssdp(tv_space, TV_ADDRESS, "--name", TV_NAME, "--model", TV_MODEL)
        # The second network has a switch, a PC port and a TV of its own.
        second = self.enterContext(Lan("lan2"))
        second.join(self.pc, "10.77.0.2/24", device="eth1")
        bedroom_space = self.enterContext(NetNamespace("bedroom"))
        second.join(bedroom_space, "10.77.0.9/24")
        self.fake_tv(bedroom_space, "10.77.0.9")
        self.fake_ssdp(bedroom_space, "10.77.0.9", "--name", "Bedroom", "--model", "UE32D4000")
        self.assertEqual(self.discover(), (0, "10.77.0.9\t55000\tBedroom\tUE32D4000\n"
                                              f"{TV_ADDRESS}\t55000\t{TV_NAME}\t{TV_MODEL}\n", ""))

    def test_nothing_on_the_network_ends_with_code_1(self):
        self.device("speaker", f"{SPEAKER_ADDRESS}/24")
        self.assertEqual(self.discover(),
                         (1, "", "telequill-send: No TV found on this network\n"))

    def test_a_list_that_cannot_be_written_is_an_error(self):
        """Where a full disk passed for success."""
        tv_space = self.device("tv", TV_CIDR)
        self.fake_tv(tv_space, TV_ADDRESS)
        self.fake_ssdp(tv_space, TV_ADDRESS, "--name", TV_NAME, "--model", TV_MODEL)
        self.assertEqual(self.discover(streams=">/dev/full"),
                         (1, "", "telequill-send: write error: No space left on device\n"))


if __name__ == "__main__":
    harness.main(needs_display=False)
