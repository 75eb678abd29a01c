#!/usr/bin/env python3
"""Many devices that answer every SSDP search at once, for the search's
flood test: it adds COUNT addresses from FIRST on up to DEVICE (inside the
test's own namespace) and answers each search from every one of them,
naming a description on each device's own address. None of them has a
remote-control port: a connection to one is refused.

Prints "listening FIRST COUNT" once ready and "flooded COUNT to HOST:PORT"
after each search it answered."""

import argparse
import ipaddress
import socket
import struct
import subprocess
import sys

GROUP = "239.255.255.250"
SSDP_PORT = 1900


def add_addresses(device, addresses, prefix):
    commands = "".join(f"addr add {address}/{prefix} dev {device}\n" for address in addresses)
    subprocess.run(["ip", "-batch", "-"], input=commands.encode(), check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--device", required=True, help="the interface, already up")
    parser.add_argument("--listen-address", required=True,
                        help="an address of the interface that joins the SSDP group")
    parser.add_argument("--first", required=True, help="the first address of the flood")
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--prefix", type=int, required=True, help="the subnet's prefix length")
    options = parser.parse_args()

    first = ipaddress.IPv4Address(options.first)
    addresses = [str(first + i) for i in range(options.count)]
    add_addresses(options.device, addresses, options.prefix)
    senders = []
    for address in addresses:
        sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sender.bind((address, 0))
        senders.append((address, sender))

    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("", SSDP_PORT))
    membership = struct.pack("4s4s", socket.inet_aton(GROUP),
                             socket.inet_aton(options.listen_address))
    listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    print("listening", options.first, options.count, flush=True)
    while True:
        datagram, peer = listener.recvfrom(2048)
        if not datagram.startswith(b"M-SEARCH"):
            continue
        for address, sender in senders:
            answer = ("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\n"
                      f"LOCATION: http://{address}:49152/description.xml\r\n"
                      "SERVER: Linux/6 UPnP/1.0 flood/1.0\r\nST: upnp:rootdevice\r\n"
                      f"USN: uuid:flood-{address}::upnp:rootdevice\r\n\r\n")
            sender.sendto(answer.encode("ascii"), peer)
        print("flooded", len(senders), "to", f"{peer[0]}:{peer[1]}", flush=True)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
