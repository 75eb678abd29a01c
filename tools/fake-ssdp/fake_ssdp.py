#!/usr/bin/env python3
"""A fake UPnP device for trying Telequill's search for TVs without a TV.

It answers SSDP searches (M-SEARCH to 239.255.255.250:1900) received on the
interface that holds --address, and serves its device description over HTTP
on that address, with the friendly name and model name given. Start the
fake TV (tools/fake-tv) on the same address to make it a TV that Telequill
lists; without it, the device answers but is no TV.

    fake_ssdp.py --address 192.168.1.33 --name "Living room" --model UE40D5500

It prints "listening ADDRESS HTTP_PORT" once ready, then one line for each
search received ("search ST from HOST:PORT"), each answer sent ("answered
HOST:PORT") and each description served ("description PATH to HOST").

Like any SSDP device, it answers every search on the network it is on: run
it on a network of your own (or inside a network namespace), not on a
network where others search for devices.
"""

import argparse
import os
import http.server
import socket
import struct
import sys
import threading
import time
import uuid
from xml.sax.saxutils import escape

GROUP = "239.255.255.250"
SSDP_PORT = 1900
DEVICE_TYPE = "urn:schemas-upnp-org:device:MediaRenderer:1"
DESCRIPTION_PATH = "/description.xml"

_print_lock = threading.Lock()


def report(*words):
    with _print_lock:
        print(*words, flush=True)


def description_xml(name, model, udn):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<root xmlns="urn:schemas-upnp-org:device-1-0">\n'
            "  <specVersion><major>1</major><minor>0</minor></specVersion>\n"
            "  <device>\n"
            f"    <deviceType>{DEVICE_TYPE}</deviceType>\n"
            f"    <friendlyName>{escape(name)}</friendlyName>\n"
            "    <manufacturer>Telequill tools</manufacturer>\n"
            f"    <modelName>{escape(model)}</modelName>\n"
            f"    <UDN>{udn}</UDN>\n"
            "  </device>\n"
            "</root>\n").encode("utf-8")


def search_headers(datagram):
    """The headers of an M-SEARCH request (names upper-cased), or None."""
    lines = datagram.decode("latin-1").replace("\r\n", "\n").split("\n")
    if not lines[0].upper().startswith("M-SEARCH * HTTP/1."):
        return None
    headers = {}
    for line in lines[1:]:
        name, colon, value = line.partition(":")
        if colon:
            headers.setdefault(name.strip().upper(), value.strip())
    return headers


def answered_targets(search_target, udn):
    """The search targets this device answers a search for search_target with."""
    if search_target == "ssdp:all":
        return ["upnp:rootdevice", DEVICE_TYPE, udn]
    if search_target in ("upnp:rootdevice", DEVICE_TYPE, udn):
        return [search_target]
    return []


def answer(target, location, udn):
    lines = ["HTTP/1.1 200 OK", "CACHE-CONTROL: max-age=1800", "EXT:"]
    if location:
        lines.append(f"LOCATION: {location}")
    lines += ["SERVER: Linux/6 UPnP/1.0 fake-ssdp/1.0", f"ST: {target}",
              f"USN: {udn}::{target}" if target != udn else f"USN: {udn}"]
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


def serve_description(address, port, body):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            report("description", self.path, "to", self.client_address[0])
            if self.path != DESCRIPTION_PATH:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", 'text/xml; charset="utf-8"')
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass  # the report lines say what happened

    server = http.server.ThreadingHTTPServer((address, port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def ssdp_socket(address):
    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("", SSDP_PORT))
    membership = struct.pack("4s4s", socket.inet_aton(GROUP), socket.inet_aton(address))
    listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    return listener


def wait_for_file(path, seconds=30.0):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.01)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--address", required=True,
                        help="this device's IPv4 address (an address of one of the interfaces)")
    parser.add_argument("--http-port", type=int, default=0,
                        help="port of the description server (default: any free one)")
    parser.add_argument("--name", default="Fake TV", help="friendlyName in the description")
    parser.add_argument("--model", default="D5500", help="modelName in the description")
    parser.add_argument("--location-host",
                        help="host named in LOCATION (default: --address); another one "
                             "makes the description unreachable for Telequill, on purpose")
    parser.add_argument("--location-port", type=int,
                        help="port named in LOCATION (default: the description server's); "
                             "the remote-control port makes a device that aims the search's "
                             "description fetch at the TV")
    parser.add_argument("--delay-ms", type=int, default=0,
                        help="wait this long before answering a search (default 0)")
    parser.add_argument("--answer-after",
                        help="hold each answer until this file exists (at most 30 s): an "
                             "answer that must come after something else, however slow")
    parser.add_argument("--no-location", action="store_true",
                        help="answer without a LOCATION header")
    parser.add_argument("--silent", action="store_true",
                        help="answer no search at all (like a network that filters multicast)")
    parser.add_argument("--repeat", type=int, default=1,
                        help="send each answer this many times (default 1)")
    options = parser.parse_args()

    udn = f"uuid:{uuid.uuid5(uuid.NAMESPACE_DNS, options.address + options.name)}"
    http_port = serve_description(options.address, options.http_port,
                                  description_xml(options.name, options.model, udn))
    location_port = options.location_port or http_port
    location = "" if options.no_location else (
        f"http://{options.location_host or options.address}:{location_port}{DESCRIPTION_PATH}")
    listener = ssdp_socket(options.address)
    report("listening", options.address, http_port)
    while True:
        datagram, peer = listener.recvfrom(2048)
        headers = search_headers(datagram)
        if headers is None or headers.get("MAN") != '"ssdp:discover"':
            continue
        target = headers.get("ST", "")
        report("search", target, "from", f"{peer[0]}:{peer[1]}")
        if options.silent:
            continue
        if options.delay_ms:
            time.sleep(options.delay_ms / 1000)
        if options.answer_after:
            wait_for_file(options.answer_after)
        for answered in answered_targets(target, udn):
            for _ in range(options.repeat):
                listener.sendto(answer(answered, location, udn), peer)
        if answered_targets(target, udn):
            report("answered", f"{peer[0]}:{peer[1]}")


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
