#!/usr/bin/env python3
"""Forged SSDP answers for the search's flood tests, as an attacker on the
same network sends them: it waits for the first M-SEARCH (inside the test's
own namespace, on the test's own switch) and answers it COUNT times, each
from another address of NETWORK that nobody holds. A raw socket writes the
IP header, so the source is whatever it says; nothing answers there, so a
port check of such an address stays silent.

The answers go out in bursts with short pauses, so that the searching
socket's buffer takes them all rather than the kernel dropping most.

Prints "listening ADDRESS" once ready, then "forged COUNT to HOST:PORT in
SECONDS" when every answer went out (and, 0.3 s later, makes --done-file),
and ends: it answers no later search."""

import argparse
import ipaddress
import socket
import struct
import sys
import time

GROUP = "239.255.255.250"
SSDP_PORT = 1900
RATE = 20000  # answers a second: the search's socket keeps up
BURST = 50
PAUSE_SECONDS = 0.001
SETTLE_SECONDS = 0.3
WAIT_SECONDS = 60.0  # for the search to come


def forged_addresses(network, count, excluded):
    """The first count host addresses of network, in order, without excluded."""
    addresses = []
    for host in network.hosts():
        if len(addresses) == count:
            break
        if str(host) not in excluded:
            addresses.append(str(host))
    return addresses


def datagram(source, destination, payload):
    """An IPv4 header (the kernel fills in checksum and ID) and a UDP header
    (no checksum, which IPv4 allows) around payload; the destination port
    is set with aim() once the search tells it."""
    udp = struct.pack("!HHHH", SSDP_PORT, 0, 8 + len(payload), 0) + payload
    ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(udp), 0, 0, 64, socket.IPPROTO_UDP, 0,
                     socket.inet_aton(source), socket.inet_aton(destination))
    return bytearray(ip + udp)


def aim(packet, port):
    struct.pack_into("!H", packet, 22, port)  # after the IP header and the source port


def answer(address):
    return ("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\n"
            f"LOCATION: http://{address}:49152/description.xml\r\n"
            "SERVER: Linux/6 UPnP/1.0 forged/1.0\r\nST: upnp:rootdevice\r\n"
            f"USN: uuid:forged-{address}::upnp:rootdevice\r\n\r\n").encode("ascii")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--listen-address", required=True,
                        help="this namespace's address, on which it joins the SSDP group")
    parser.add_argument("--target", required=True, help="the searching PC's address")
    parser.add_argument("--network", required=True, help="where the forged senders are, a CIDR")
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--done-file", help="made once every answer went out")
    parser.add_argument("--exclude", action="append", default=[],
                        help="an address never forged (the PC's, the TV's); repeatable")
    options = parser.parse_args()

    network = ipaddress.IPv4Network(options.network)
    excluded = set(options.exclude) | {options.listen_address}
    senders = forged_addresses(network, options.count, excluded)
    if len(senders) < options.count:
        sys.exit(f"{options.network} holds fewer than {options.count} addresses to forge")

    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("", SSDP_PORT))
    membership = struct.pack("4s4s", socket.inet_aton(GROUP),
                             socket.inet_aton(options.listen_address))
    listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    raw = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_RAW)
    # Made before the search comes: a loaded machine then only sends them.
    packets = [datagram(sender, options.target, answer(sender)) for sender in senders]
    print("listening", options.listen_address, flush=True)

    listener.settimeout(WAIT_SECONDS)
    for _ in range(1000):  # anything else on the group is skipped
        request, (host, port) = listener.recvfrom(2048)
        if request.startswith(b"M-SEARCH") and host == options.target:
            break
    else:
        sys.exit("no search among the first 1000 datagrams")
    for packet in packets:
        aim(packet, port)
    started = time.monotonic()
    sent = 0
    # Paced by the clock, not by the sleeps: a late wake-up sends more.
    for _ in range(len(packets)):
        due = min(len(packets), int((time.monotonic() - started) * RATE) + BURST)
        for packet in packets[sent:due]:
            raw.sendto(packet, (host, 0))
        sent = due
        if sent == len(packets):
            break
        time.sleep(PAUSE_SECONDS)
    seconds = time.monotonic() - started
    if options.done_file:
        # What the searching socket still holds is read meanwhile: an
        # answer sent now finds room there.
        time.sleep(SETTLE_SECONDS)
        with open(options.done_file, "w", encoding="ascii"):
            pass
    print("forged", len(senders), "to", f"{host}:{port}", "in", f"{seconds:.3f}", flush=True)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
