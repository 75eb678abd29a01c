"""Building blocks of the end-to-end tests.

The real program runs on a private X server inside network namespaces that
the test makes itself, against the fake TV. Everything is named after this
process's PID, so parallel runs never share a namespace, display or
directory, and every piece is a context manager that cleans up on any path.
"""

import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

import x11
from desktop import Desktop, WindowManager, XServer
from waits import COMMAND_SECONDS, WAIT_SECONDS, run, stop_process

SKIP_EXIT_CODE = 77

_names = iter(range(1, 1_000_000))


def unique_name(tag):
    """A name no other test run uses at the same time."""
    return f"tq{os.getpid()}-{tag}{next(_names)}"


# --- prerequisites -----------------------------------------------------------

def missing_prerequisite(needs_display=True):
    """Why these tests cannot run here, or None."""
    if os.geteuid() != 0:
        return "not root (network namespaces need it)"
    tools = ("ip", "unshare", "mount", "hostname") + (("Xvfb", "xdotool") if needs_display else ())
    for tool in tools:
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    if needs_display and not x11.available():
        return "libX11 is missing"
    try:
        with NetNamespace("probe"):
            pass
    except (RuntimeError, OSError, subprocess.TimeoutExpired) as error:
        return f"cannot make a network namespace: {error}"
    return None


def main(needs_display=True):
    """Entry of a test file: test.py PROGRAM FAKE_TV [unittest options], where
    PROGRAM is telequill (or telequill-send for tests without a display)."""
    if len(sys.argv) < 3:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM FAKE_TV [unittest options]")
    Binaries.telequill, Binaries.fake_tv = sys.argv[1], sys.argv[2]
    reason = missing_prerequisite(needs_display)
    if reason:
        print(f"skipped: {reason}")
        sys.exit(SKIP_EXIT_CODE)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])


class Binaries:
    telequill = None
    fake_tv = None


# --- network namespaces ------------------------------------------------------

class NetNamespace:
    """A network namespace with only its loopback up: no route leads out."""

    def __init__(self, tag):
        self.name = unique_name(tag)

    def __enter__(self):
        run(["ip", "netns", "add", self.name])
        try:
            run(["ip", "-n", self.name, "link", "set", "lo", "up"])
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        # Deleting the namespace also deletes the veth ends inside it.
        subprocess.run(["ip", "netns", "delete", self.name], capture_output=True,
                       timeout=COMMAND_SECONDS, check=False)

    def exec_argv(self, argv):
        return ["ip", "netns", "exec", self.name, *argv]


def link_namespaces(first, first_cidr, first_mac, second, second_cidr):
    """Joins two namespaces with a veth pair named eth0 on both sides.

    Both ends are made inside the namespaces, never in this machine's own
    network, and get no route beyond their subnet."""
    run(["ip", "-n", first.name, "link", "add", "eth0", "address", first_mac, "type", "veth",
         "peer", "name", "eth0", "netns", second.name])
    for space, cidr in ((first, first_cidr), (second, second_cidr)):
        run(["ip", "-n", space.name, "addr", "add", cidr, "dev", "eth0"])
        run(["ip", "-n", space.name, "link", "set", "eth0", "up"])


# The emulated LAN: the PC's and the TV's namespaces joined by a veth pair.
# Private addresses used only inside those namespaces; neither has a default
# route, so no packet can leave them.
PC_CIDR = "192.168.1.34/24"
TV_CIDR = "192.168.1.33/24"
PC_ADDRESS = "192.168.1.34"
TV_ADDRESS = "192.168.1.33"  # also the program's default TV
PC_MAC = "02:00:5e:10:00:34"
PC_MAC_TEXT = "02-00-5E-10-00-34"  # as the program stores and sends it
ABSENT_MAC = "02:00:00:00:00:99"  # no interface has it: frames to it vanish


def link_lan(pc, tv):
    """Joins the PC's and the TV's namespaces as the emulated LAN."""
    link_namespaces(pc, PC_CIDR, PC_MAC, tv, TV_CIDR)


def black_hole(namespace, address):
    """Inside namespace, frames for address go to a MAC nobody holds: the
    SYNs vanish without an answer, as behind a dead link."""
    run(["ip", "-n", namespace.name, "neigh", "replace", address, "lladdr", ABSENT_MAC,
         "dev", "eth0", "nud", "permanent"])


def heal(namespace, address):
    """Undoes black_hole: address is found by ARP again."""
    run(["ip", "-n", namespace.name, "neigh", "del", address, "dev", "eth0"])


# --- helper processes --------------------------------------------------------

class LineProcess:
    """A helper process inside a namespace whose report lines arrive in a
    queue. Its first line says it is ready; its error output is kept for
    the message when it ends early."""

    def __init__(self, label, argv, env=None):
        self.label = label  # names the helper in failure messages
        self.argv = argv
        self.env = env
        self.process = None
        self.reader = None
        self.lines = queue.Queue()

    def __enter__(self):
        self.process = subprocess.Popen(self.argv, env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        try:
            self.check_ready(self.next_line(f"{self.label} to listen"))
        except BaseException:
            self.__exit__()
            raise
        return self

    def check_ready(self, first_line):
        """Raises unless first_line says the helper is ready."""
        raise NotImplementedError

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode("ascii", "backslashreplace").rstrip("\n"))
        self.lines.put(None)  # end of output

    def __exit__(self, *exc):
        if self.process:
            stop_process(self.process)
            self.reader.join(timeout=COMMAND_SECONDS)
            self.process.stdout.close()
            self.process.stderr.close()

    def next_line(self, what, timeout=WAIT_SECONDS):
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}") from None
        if line is None:
            raise AssertionError(f"{self.label} ended while waiting for {what}: "
                                 + self.process.stderr.read().decode(errors="replace"))
        return line

    def lines_so_far(self):
        """The lines reported and not taken yet, without waiting for more."""
        lines = []
        for _ in range(self.lines.qsize()):
            line = self.lines.get_nowait()
            if line is not None:
                lines.append(line)
        return lines

    def running(self):
        return self.process.poll() is None


# --- fake TV -----------------------------------------------------------------

class FakeTv(LineProcess):
    """The fake TV inside a namespace; its report lines arrive in a queue.

    With reset=True it refuses every connection instead, like a TV whose
    remote-control service is down. answer names how it answers each
    connection (fake-tv --answer), its user taking question_delay_ms to
    answer its question."""

    def __init__(self, namespace, host, port=0, reset=False, answer="silent",
                 question_delay_ms=3000):
        self.namespace = namespace
        self.host = host
        self.port = port
        self.reset = reset
        mode = ["--reset"] if reset else ["--answer", answer,
                                          "--question-delay", str(question_delay_ms)]
        super().__init__("the fake TV", namespace.exec_argv(
            [Binaries.fake_tv, "--host", host, "--port", str(port), *mode]),
            env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    def check_ready(self, first_line):
        prefix = f"{'resetting' if self.reset else 'listening'} {self.host}:"
        if not first_line.startswith(prefix):
            raise AssertionError(f"fake TV did not start: {first_line!r}")
        self.port = int(first_line[len(prefix):])

    def next_line(self, what="a packet", timeout=WAIT_SECONDS):
        return super().next_line(what, timeout)

    def lines_before_probe(self):
        """Everything reported before an empty connection made now.

        The fake TV takes connections in order, so the probe's report marks
        the end of whatever arrived before it."""
        probe = ("import socket, sys\n"
                 "socket.create_connection((sys.argv[1], int(sys.argv[2])), 10).close()\n")
        run(self.namespace.exec_argv([sys.executable, "-c", probe, self.host, str(self.port)]))
        earlier = []
        while (line := self.next_line("the probe's report")) != PROBE_REPORT:
            earlier.append(line)
        return earlier


PROBE_REPORT = "error: empty connection: no bytes received"


def escaped(text):
    """A value as the fake TV prints it: its UTF-8 bytes, escaped."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '\\"':
            out.append("\\" + char)
        elif 0x20 <= byte <= 0x7E:
            out.append(char)
        else:
            out.append(f"\\x{byte:02X}")
    return "".join(out)


def packet_line(kind, value, pc, mac):
    """The fake TV's report of a well-formed packet."""
    values = (escaped(v) for v in (value, pc, mac))
    return '{} "{}" pc="{}" mac="{}" name="Vornek Telequill"'.format(kind, *values)


# --- fake DNS server -----------------------------------------------------------

class FakeDns(LineProcess):
    """fake_dns.py inside a namespace, serving one name: "asked NAME" and
    "answered NAME" lines arrive in a queue."""

    def __init__(self, namespace, address, name, answer, slow_first=0):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_dns.py")
        super().__init__("the fake DNS server", namespace.exec_argv(
            [sys.executable, "-u", script, address, name, answer,
             "--slow-first", str(slow_first)]))

    def check_ready(self, first_line):
        if first_line != "listening":
            raise AssertionError(f"the fake DNS server did not start: {first_line!r}")


# --- the program -------------------------------------------------------------

# Runs inside a private mount and UTS namespace, so the host name, the hosts
# file, the resolver and the read-only directory stay private to the program.
# Name lookups are confined with them: the private nsswitch.conf sends host
# names only to the files and to DNS, and nscd's and systemd-resolved's
# sockets are hidden. Those daemons would answer from outside the network
# namespace over a Unix socket and could send the query off this machine.
_PRIVATE_SETUP = """set -e
if [ -n "$TQ_HOSTNAME" ]; then hostname "$TQ_HOSTNAME"; fi
if [ -n "$TQ_HOSTS_FILE" ]; then mount --bind "$TQ_HOSTS_FILE" /etc/hosts; fi
if [ -n "$TQ_RESOLV_CONF" ]; then mount --bind "$TQ_RESOLV_CONF" /etc/resolv.conf; fi
# Without the file glibc asks DNS and files only: nothing to replace then.
if [ -e /etc/nsswitch.conf ]; then mount --bind "$TQ_NSSWITCH_CONF" /etc/nsswitch.conf; fi
for dir in /run/nscd /var/run/nscd /run/systemd/resolve; do
  if [ -d "$dir" ]; then mount -t tmpfs -o size=16k tq-hidden "$dir"; fi
done
if [ -n "$TQ_READ_ONLY_DIR" ]; then
  mount --bind "$TQ_READ_ONLY_DIR" "$TQ_READ_ONLY_DIR"
  mount -o remount,bind,ro "$TQ_READ_ONLY_DIR"
fi
# The test's own redirections of the program's descriptors (2>&-), made in
# the last step, so that nothing before the program takes a number it frees.
if [ -n "$TQ_STREAMS" ]; then eval 'exec "$@"' "$TQ_STREAMS"; fi
exec "$@"
"""

# Local files only: no module that asks a daemon or the network (systemd,
# resolve, mdns, ldap, sss).
_NSSWITCH = """passwd: files
group: files
shadow: files
hosts: files dns
networks: files
protocols: files
services: files
"""


class Program:
    """A private copy of the program (telequill, or telequill-send with
    name="telequill-send") in its own directory, where its INI lives."""

    TITLE = "Telequill  V0.1"
    OPTIONS_TITLE = "Samsung Tv Options"
    ERROR_TITLE = "Telequill"

    def __init__(self, workdir, name="telequill"):
        # Real path: the program names its file by the resolved directory.
        self.dir = os.path.realpath(os.path.join(workdir, "app"))
        os.mkdir(self.dir)
        self.binary = shutil.copy2(Binaries.telequill, os.path.join(self.dir, name))
        self.ini_path = os.path.join(self.dir, "Telequill.ini")
        self.log_path = os.path.join(workdir, "telequill.log")
        self.runtime_dir = os.path.join(workdir, "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        # The user's own settings folder, used when the program's folder is
        # read-only; never the real one of whoever runs the tests.
        self.home = os.path.join(workdir, "home")
        os.mkdir(self.home)
        self.config_home = os.path.join(self.home, ".config")
        self.nsswitch_conf = os.path.join(workdir, "nsswitch.conf")
        with open(self.nsswitch_conf, "w", encoding="ascii") as conf:
            conf.write(_NSSWITCH)
        self.process = None

    def write_ini(self, text):
        with open(self.ini_path, "w", encoding="utf-8") as ini:
            ini.write(text)

    def ini_text(self):
        with open(self.ini_path, encoding="utf-8") as ini:
            return ini.read()

    def command(self, namespace, arguments=(), display=None, hostname="", hosts_file="",
                read_only=False, resolv_conf="", extra_env=None, streams="", wrapper=()):
        """(argv, environment) that run the program with arguments in
        namespace, behind _PRIVATE_SETUP; without a display when it is None.
        streams: shell redirections of its own descriptors, e.g. "2>&-";
        wrapper: a command that runs the program, e.g. strace's."""
        env = dict(os.environ, **(extra_env or {}), XDG_RUNTIME_DIR=self.runtime_dir,
                   HOME=self.home, XDG_CONFIG_HOME=self.config_home,
                   ASAN_OPTIONS="detect_leaks=0", TQ_HOSTNAME=hostname,
                   TQ_HOSTS_FILE=hosts_file, TQ_READ_ONLY_DIR=self.dir if read_only else "",
                   TQ_RESOLV_CONF=resolv_conf, TQ_NSSWITCH_CONF=self.nsswitch_conf,
                   TQ_STREAMS=streams)
        env.pop("QT_QPA_PLATFORM", None)
        if display is None:
            env.pop("DISPLAY", None)
        else:
            env["DISPLAY"] = display
        argv = ["unshare", "--uts", "--mount", "sh", "-c", _PRIVATE_SETUP, "sh", *wrapper,
                self.binary, *arguments]
        # ip, unshare and sh all exec: the PID is the program's own (or the
        # wrapper's).
        return namespace.exec_argv(argv), env

    def start(self, namespace, display, **options):
        """Starts the program on display; its output goes to the log."""
        argv, env = self.command(namespace, display=display, **options)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT)
        return self

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=WAIT_SECONDS):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"telequill still running after {timeout:.0f} s") from None

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process:
            stop_process(self.process)


def read_ini(text):
    """The file's entries as (section, key, value), in file order, exactly."""
    entries = []
    section = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        else:
            key, _, value = line.partition("=")
            entries.append((section, key, value))
    return entries


def ini_text(entries):
    """An INI file holding (section, key, value) entries in that order."""
    lines = []
    section = None
    for entry_section, key, value in entries:
        if entry_section != section:
            section = entry_section
            lines.append(f"[{section}]")
        lines.append(f"{key}={value}")
    return "\n".join(lines) + "\n"


class E2eTestCase(unittest.TestCase):
    """Gives each test a temp dir, a private X server and its desktop."""

    SCREEN = "1280x1024"  # the X server's one screen, in pixels

    def setUp(self):
        self.workdir = self.enterContext(
            tempfile.TemporaryDirectory(prefix=f"tq-e2e-{os.getpid()}-"))
        self.xserver = self.enterContext(XServer(self.workdir, self.SCREEN))
        self.desktop = Desktop(self.xserver.display)

    def window_manager(self):
        return self.enterContext(WindowManager(self.desktop, self.workdir))

    def namespace(self, tag):
        return self.enterContext(NetNamespace(tag))

    def fake_tv(self, namespace, host, port=0, reset=False, **answers):
        return self.enterContext(FakeTv(namespace, host, port, reset, **answers))

    def program(self):
        return self.enterContext(Program(self.workdir))

    def hosts_file(self, entries):
        """A hosts file for the program's private mount namespace."""
        path = os.path.join(self.workdir, "hosts")
        with open(path, "w", encoding="ascii") as hosts:
            hosts.writelines(f"{address}\t{name}\n" for address, name in entries)
        return path

    def assert_exit_code(self, program, expected):
        code = program.wait_exit()
        self.assertEqual(code, expected, "telequill output:\n" + program.log())

    def dismiss_error_box(self, message):
        """Checks the program's error box's message, then presses its button."""
        box = self.desktop.wait_window(Program.ERROR_TITLE)
        width, _ = self.desktop.size(box)
        # The message is the box's one selectable text, along its top.
        self.assertEqual(self.desktop.select_line(box, width // 2, ERROR_MESSAGE_Y), message)
        # Selecting moved the focus to the text; Return still presses the
        # box's default button.
        self.desktop.focus(box)
        self.desktop.keys("Return")


ERROR_MESSAGE_Y = 20  # the message line in an error box

