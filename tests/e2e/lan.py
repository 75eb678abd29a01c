"""A home network for the search tests: a switch that several namespaces
join, and fake UPnP devices on it.

The switch is a bridge inside a namespace of its own; every member gets a
veth pair to it and nothing else, so multicast and probes reach the
members and never leave them."""

import os
import sys

from harness import LineProcess, NetNamespace
from waits import run

SSDP_FLOOD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ssdp_flood.py")
SSDP_FORGER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ssdp_forger.py")
FAKE_SSDP = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                         "tools", "fake-ssdp", "fake_ssdp.py")


class Lan:
    """A switch; namespaces join it with join()."""

    def __init__(self, tag="lan"):
        self.switch = NetNamespace(tag)
        self.ports = 0

    def __enter__(self):
        self.switch.__enter__()
        try:
            # No multicast snooping: the bridge floods the search to every
            # port, as a small home switch does.
            run(["ip", "-n", self.switch.name, "link", "add", "br0", "type", "bridge",
                 "mcast_snooping", "0"])
            run(["ip", "-n", self.switch.name, "link", "set", "br0", "up"])
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self.switch.__exit__()

    def join(self, namespace, cidr, device="eth0", mac=None):
        """Plugs namespace into the switch as device with address cidr (and
        hardware address mac, when given), with a multicast route through it."""
        self.ports += 1
        port = f"port{self.ports}"
        address = ["address", mac] if mac else []
        run(["ip", "-n", namespace.name, "link", "add", device, *address, "type", "veth",
             "peer", "name", port, "netns", self.switch.name])
        run(["ip", "-n", self.switch.name, "link", "set", port, "master", "br0", "up"])
        run(["ip", "-n", namespace.name, "addr", "add", cidr, "dev", device])
        run(["ip", "-n", namespace.name, "link", "set", device, "up"])
        # Appended: a member on two switches gets one route through each.
        run(["ip", "-n", namespace.name, "route", "append", "224.0.0.0/4", "dev", device])


class FakeSsdp(LineProcess):
    """tools/fake-ssdp inside a namespace: "search", "answered" and
    "description" lines arrive in a queue."""

    def __init__(self, namespace, address, *options):
        self.address = address
        self.http_port = None
        super().__init__("the fake SSDP device", namespace.exec_argv(
            [sys.executable, "-u", FAKE_SSDP, "--address", address, *options]))

    def check_ready(self, first_line):
        words = first_line.split()
        if words[:2] != ["listening", self.address]:
            raise AssertionError(f"the fake SSDP device did not start: {first_line!r}")
        self.http_port = int(words[2])


class SsdpFlood(LineProcess):
    """tests/e2e/ssdp_flood.py inside a namespace already on a switch: count
    devices from first on (prefix: the subnet's length), each answering
    every search; "flooded" lines arrive in a queue."""

    def __init__(self, namespace, listen_address, first, count, prefix, device="eth0"):
        self.first = first
        super().__init__("the SSDP flood", namespace.exec_argv(
            [sys.executable, "-u", SSDP_FLOOD, "--device", device, "--listen-address",
             listen_address, "--first", first, "--count", str(count), "--prefix", str(prefix)]))

    def check_ready(self, first_line):
        if first_line.split()[:2] != ["listening", self.first]:
            raise AssertionError(f"the SSDP flood did not start: {first_line!r}")


class SsdpForger(LineProcess):
    """tests/e2e/ssdp_forger.py inside a namespace already on a switch:
    count forged answers to target's first search, from addresses of network
    that nobody holds (none of exclude), then done_file made; its "forged"
    line arrives in a queue."""

    def __init__(self, namespace, listen_address, target, network, count, exclude=(),
                 done_file=None):
        self.listen_address = listen_address
        excluded = [word for address in exclude for word in ("--exclude", address)]
        done = ["--done-file", done_file] if done_file else []
        super().__init__("the SSDP forger", namespace.exec_argv(
            [sys.executable, "-u", SSDP_FORGER, "--listen-address", listen_address,
             "--target", target, "--network", network, "--count", str(count), *excluded,
             *done]))

    def check_ready(self, first_line):
        if first_line.split() != ["listening", self.listen_address]:
            raise AssertionError(f"the SSDP forger did not start: {first_line!r}")


def udp_counters(namespace):
    """The UDP counters of namespace (/proc/net/snmp), by name:
    InDatagrams, RcvbufErrors and the others."""
    lines = [line.split() for line in run(namespace.exec_argv(["cat", "/proc/net/snmp"]))
             .splitlines() if line.startswith("Udp:")]
    return dict(zip(lines[0][1:], (int(value) for value in lines[1][1:])))
