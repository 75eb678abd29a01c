"""A DNS server for one name, run inside a test's network namespace.

fake_dns.py LISTEN_ADDRESS NAME ANSWER [--slow-first SECONDS]

Answers A queries for NAME with the address ANSWER, and anything else (or
everything, when ANSWER is "-") with "no such name"; with --slow-first the
first answer goes out only after SECONDS, like a resolver far away. Prints
"listening", then "asked NAME" for each query and "answered NAME" once its
answer is sent. Written by hand because the point is the late answer, which
no packaged DNS server gives on purpose."""

import socket
import struct
import sys
import threading

NO_ERROR = 0x8180  # response, recursion desired and available
NO_SUCH_NAME = 0x8183
TYPE_A = 1
CLASS_IN = 1


def question_end(query):
    """Offset just past the question's name, type and class."""
    offset = 12
    while query[offset] != 0:
        offset += 1 + query[offset]
    return offset + 1 + 4


def question_name(query):
    labels, offset = [], 12
    while query[offset] != 0:
        length = query[offset]
        labels.append(query[offset + 1:offset + 1 + length].decode("ascii", "replace"))
        offset += 1 + length
    qtype, = struct.unpack("!H", query[offset + 1:offset + 3])
    return ".".join(labels).lower(), qtype


def answer(query, name, address):
    asked, qtype = question_name(query)
    found = asked == name and qtype == TYPE_A and address != "-"
    header = struct.pack("!HHHHHH", struct.unpack("!H", query[:2])[0],
                         NO_ERROR if found else NO_SUCH_NAME, 1, 1 if found else 0, 0, 0)
    reply = header + query[12:question_end(query)]
    if found:  # a pointer to the question's name, then the address record
        reply += struct.pack("!HHHIH", 0xC00C, TYPE_A, CLASS_IN, 0, 4)
        reply += socket.inet_aton(address)
    return reply, asked


def main():
    listen, name, address = sys.argv[1], sys.argv[2].lower(), sys.argv[3]
    slow_first = float(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[4] == "--slow-first" else 0
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind((listen, 53))
    print("listening", flush=True)
    lock = threading.Lock()

    def send(reply, peer, asked):
        with lock:
            server.sendto(reply, peer)
            print("answered", asked, flush=True)

    first = True
    while True:
        query, peer = server.recvfrom(512)
        reply, asked = answer(query, name, address)
        print("asked", asked, flush=True)
        if first and slow_first:
            threading.Timer(slow_first, send, (reply, peer, asked)).start()
        else:
            send(reply, peer, asked)
        first = False


if __name__ == "__main__":
    main()
