"""telequill-send against the fake TV: what scripts see (exit codes, error
lines) and what the TV gets (packets, order, pauses).

Each test runs the program in a network namespace of its own, with the
fake TV on that namespace's loopback; no display is needed. The program is
copied into a folder of its own, where its settings file lives."""

import contextlib
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import harness
from harness import TV_ADDRESS, FakeDns, FakeTv, NetNamespace, Program, packet_line
from waits import COMMAND_SECONDS, stop_process

PC_ADDRESS = "10.9.8.7"  # sample identity: bytes in packets only
PC_MAC = "02-00-00-00-00-07"
TV = "127.0.0.1"
TV_NAME = "tv.telequill.test"
DNS_ADDRESS = "127.0.0.53"  # the fake DNS server's, on the namespace's loopback
# Every connect() fails as when each local port waits in TIME_WAIT.
NO_LOCAL_PORT = ["strace", "-qq", "-f", "-o", "/dev/null",
                 "-e", "inject=connect:error=EADDRNOTAVAIL"]


class SendCommand(unittest.TestCase):
    def setUp(self):
        self.workdir = self.enterContext(
            tempfile.TemporaryDirectory(prefix=f"tq-send-{os.getpid()}-"))
        self.app = Program(self.workdir, name="telequill-send")
        self.space = self.enterContext(NetNamespace("send"))
        self.tv = self.enterContext(FakeTv(self.space, TV))

    def write_settings(self, path=None, host=TV, port=None, **extra):
        entries = [("Samsung_TV", "RemoteHost", host),
                   ("Samsung_TV", "RemotePort", str(port or self.tv.port))]
        entries += [("Samsung_TV", key, value) for key, value in extra.items()]
        entries += [("Remote_PC", "RemoteHost", PC_ADDRESS), ("Remote_PC", "RemoteMac", PC_MAC)]
        path = path or self.app.ini_path
        with open(path, "w", encoding="utf-8") as ini:
            ini.write(harness.ini_text(entries))
        return path

    def start(self, *arguments, space=None, read_only=False, **command):
        argv, env = self.app.command(space or self.space, arguments, read_only=read_only,
                                     **command)
        return subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, env=env)

    def send(self, *arguments, **where):
        """Runs telequill-send; returns (exit code, stdout, stderr, seconds)."""
        started = time.monotonic()
        with self.start(*arguments, **where) as process:
            try:
                out, err = process.communicate(timeout=COMMAND_SECONDS)
            except subprocess.TimeoutExpired:
                stop_process(process)
                raise AssertionError(f"telequill-send {arguments} still running after "
                                     f"{COMMAND_SECONDS:.0f} s") from None
        return process.returncode, out, err, time.monotonic() - started

    def expect_sent(self, arguments, packets):
        code, out, err, _ = self.send(*arguments)
        self.assertEqual((code, out, err), (0, "", ""))
        for kind, value in packets:
            self.assertEqual(self.tv.next_line(f"{kind} {value!r}"),
                             packet_line(kind, value, PC_ADDRESS, PC_MAC))
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_keys_go_in_order_with_the_stored_identity(self):
        self.write_settings()
        self.expect_sent(["mute", "KEY_VOLUP", "ch_list", "5", "play", "blue", "ok", "key_exit"],
                         [("key", "KEY_MUTE"), ("key", "KEY_VOLUP"), ("key", "KEY_CH_LIST"),
                          ("key", "KEY_5"), ("key", "KEY_PLAY"), ("key", "KEY_CYAN"),
                          ("key", "KEY_ENTER"), ("key", "KEY_EXIT")])

    def test_raw_sends_codes_the_table_lacks_as_written(self):
        self.write_settings()
        self.expect_sent(["Key_x", "KEY_VOL+", "hdmi1", "--raw"],
                         [("key", "KEY_X"), ("key", "KEY_VOL+"), ("key", "KEY_HDMI1")])

    def test_texts_go_where_they_stand_among_the_keys(self):
        self.write_settings()
        self.expect_sent(["--text", "Hello, TV", "enter", "--text=", "--raw", "--", "-x"],
                         [("text", "Hello, TV"), ("key", "KEY_ENTER"), ("text", ""),
                          ("key", "KEY_-X")])

    def test_host_and_port_override_the_settings(self):
        self.write_settings(host="192.0.2.1", port=1)  # TEST-NET: never reached
        self.expect_sent(["--host", TV, "--port", str(self.tv.port), "source"],
                         [("key", "KEY_SOURCE")])

    def test_an_international_name_is_looked_up_in_its_ascii_form_in_any_locale(self):
        self.write_settings(host="fernseher.bücher.test")
        hosts = os.path.join(self.workdir, "hosts")
        with open(hosts, "w", encoding="ascii") as lines:
            lines.write(f"{TV}\tfernseher.xn--bcher-kva.test\n")
        for locale in ("C.UTF-8", "C"):  # a C locale reads no UTF-8 by itself
            with self.subTest(locale=locale):
                code, out, err, _ = self.send("mute", hosts_file=hosts,
                                              extra_env={"LC_ALL": locale})
                self.assertEqual((code, out, err), (0, "", ""))
                self.assertEqual(self.tv.next_line(),
                                 packet_line("key", "KEY_MUTE", PC_ADDRESS, PC_MAC))

    def test_a_named_settings_file_takes_the_place_of_the_programs(self):
        self.write_settings(port=1)  # beside the program: refused
        other = self.write_settings(path=os.path.join(self.workdir, "other.ini"))
        self.expect_sent(["--settings", other, "hdmi"], [("key", "KEY_HDMI")])

    def test_the_users_settings_serve_when_the_programs_folder_is_read_only(self):
        user = os.path.join(self.app.config_home, "telequill", "Telequill.ini")
        os.makedirs(os.path.dirname(user))
        self.write_settings(path=user)
        code, out, err, _ = self.send("mute", read_only=True)
        self.assertEqual((code, out, err), (0, "", ""))
        self.assertEqual(self.tv.next_line(), packet_line("key", "KEY_MUTE", PC_ADDRESS, PC_MAC))

    def test_a_refused_connection_ends_the_run_with_code_1(self):
        self.write_settings(port=1)
        code, out, err, _ = self.send("mute", "volup")
        self.assertEqual((code, out), (1, ""))
        self.assertEqual(err, f"telequill-send: KEY_MUTE: {TV}: Connection refused\n")

    def test_a_black_holed_tv_is_given_up_after_the_timeout(self):
        pc = self.enterContext(NetNamespace("pc"))
        tv_space = self.enterContext(NetNamespace("tv"))
        harness.link_lan(pc, tv_space)
        tv = self.enterContext(FakeTv(tv_space, TV_ADDRESS, 55000))
        harness.black_hole(pc, TV_ADDRESS)
        self.write_settings(host=TV_ADDRESS, port=55000)
        code, out, err, seconds = self.send("--timeout", "700", "mute", "volup", space=pc)
        self.assertEqual((code, out), (1, ""))
        self.assertEqual(err, f"telequill-send: KEY_MUTE: {TV_ADDRESS}: Connection timed out\n")
        self.assertGreaterEqual(seconds, 0.7)  # it did wait for the TV
        # The link heals: nothing of that run may still be on its way.
        harness.heal(pc, TV_ADDRESS)
        time.sleep(1.5)  # past the kernel's first SYN retry
        self.assertEqual(tv.lines_before_probe(), [])

    def test_a_name_lookup_that_fails_says_so_and_names_the_host(self):
        """Where a resolver that never answered was told as a TV that never
        answered ("Connection timed out")."""
        self.write_settings(host=TV_NAME)
        hosts = os.path.join(self.workdir, "hosts")
        with open(hosts, "w", encoding="ascii") as lines:
            lines.write(f"{TV}\tlocalhost\n")
        resolv_conf = os.path.join(self.workdir, "resolv.conf")
        with open(resolv_conf, "w", encoding="ascii") as conf:
            conf.write(f"nameserver {DNS_ADDRESS}\noptions timeout:30 attempts:1\n")
        # (the fake DNS server's answer and delay, or None for no server; the error)
        cases = [(("-", 0), "Host name not found"),
                 ((TV, 5), "Host name lookup timed out"),
                 (None, "Host name lookup failed: no name server answered")]
        for server, reason in cases:
            with self.subTest(reason=reason), contextlib.ExitStack() as stack:
                if server:
                    stack.enter_context(FakeDns(self.space, DNS_ADDRESS, TV_NAME, *server))
                code, out, err, _ = self.send("--timeout", "700", "mute", "volup",
                                              hosts_file=hosts, resolv_conf=resolv_conf)
                self.assertEqual((code, out), (1, ""))
                self.assertEqual(err, f"telequill-send: KEY_MUTE: {TV_NAME}: {reason}\n")
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_no_local_port_left_is_told_as_such(self):
        """A run of some 28,000 keys leaves every local port in TIME_WAIT:
        connect() fails with EADDRNOTAVAIL, once told as a TV name without
        an address."""
        if shutil.which("strace") is None:
            self.skipTest("strace is not installed")
        self.write_settings()
        code, out, err, _ = self.send("mute", "volup", wrapper=NO_LOCAL_PORT)
        self.assertEqual((code, out), (1, ""))
        self.assertEqual(err, f"telequill-send: KEY_MUTE: {TV}: Cannot assign requested address: "
                              "this PC ran out of local addresses or ports\n")
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_delay_spaces_the_sends(self):
        self.write_settings()
        with self.start("--delay", "400", "left", "left", "enter") as process:
            arrivals = []
            for _ in range(3):
                self.tv.next_line()
                arrivals.append(time.monotonic())
            self.assertEqual(process.wait(timeout=COMMAND_SECONDS), 0)
        # A lower bound only: a slow machine spaces them further, never less.
        for earlier, later in zip(arrivals, arrivals[1:]):
            self.assertGreaterEqual(later - earlier, 0.3)
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_a_run_keeps_the_tv_it_started_with(self):
        # Read once: an edit during a run never splits its keys between two TVs.
        self.write_settings()
        with self.start("--delay", "1500", "left", "enter") as process:
            self.assertEqual(self.tv.next_line(),
                             packet_line("key", "KEY_LEFT", PC_ADDRESS, PC_MAC))
            self.write_settings(port=1)  # refused, were the file read again
            self.assertEqual(process.wait(timeout=COMMAND_SECONDS), 0)
        self.assertEqual(self.tv.next_line(), packet_line("key", "KEY_ENTER", PC_ADDRESS, PC_MAC))

    def test_usage_errors_send_nothing_and_end_with_code_2(self):
        self.write_settings()
        cases = [
            ([], "nothing to send: give a key or --text"),
            (["--bogus", "mute"], "unknown or ambiguous option '--bogus'"),
            (["mute", "--port", "no port"],
             "--port 'no port' is neither a service name nor a number from 0 to 65535"),
            (["mute", "--timeout", "5"],
             "--timeout '5' is not a whole number of milliseconds from 100 to 60000"),
            (["mute", "--text", "x" * 187], "text too long to send (187 bytes, at most 186)"),
            (["mute", "vol+"],
             "unknown key 'KEY_VOL+'; did you mean KEY_VOLUP? (--list-keys lists them)"),
            (["KEY_FOOBAR"], "unknown key 'KEY_FOOBAR' (--list-keys lists them)"),
            (["mute", "--settings", os.path.join(self.workdir, "missing.ini")],
             f"no settings file {os.path.join(self.workdir, 'missing.ini')}"),
        ]
        for arguments, error in cases:
            with self.subTest(arguments=arguments):
                code, out, err, _ = self.send(*arguments)
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(err.splitlines()[0], "telequill-send: " + error)
        self.write_settings(port="tv-port")
        code, _, err, _ = self.send("mute")
        self.assertEqual(code, 2, err)
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_settings_files_that_cannot_be_read_end_the_run_at_once(self):
        """Where a FIFO made it wait for ever, whatever --timeout said, and
        a device that reads like /dev/zero made it fill memory."""
        device = os.path.join(self.workdir, "zero.ini")
        os.mknod(device, 0o600 | 0o020000, os.makedev(1, 5))  # S_IFCHR, never in /dev itself
        utf16 = os.path.join(self.workdir, "unicode.ini")
        with open(utf16, "wb") as ini:
            ini.write(f"[Samsung_TV]\r\nRemoteHost={TV}\r\n".encode("utf-16"))
        os.mkfifo(self.app.ini_path, 0o600)  # beside the program: the file it finds
        cases = [
            (["--timeout", "500", "mute"], self.app.ini_path, "not a regular file"),
            (["--settings", device, "mute"], device, "not a regular file"),
            (["--settings", utf16, "mute"], utf16, "UTF-16 text; save it as UTF-8"),
        ]
        for arguments, path, reason in cases:
            with self.subTest(path=path):
                code, out, err, _ = self.send(*arguments)
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(err, f"telequill-send: Unable to read {path}: {reason}\n")
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_a_settings_file_without_a_tv_sends_nothing(self):
        """Not even to the built-in address, where a TV listens on this LAN."""
        pc = self.enterContext(NetNamespace("pc"))
        tv_space = self.enterContext(NetNamespace("tv"))
        harness.link_lan(pc, tv_space)
        default_tv = self.enterContext(FakeTv(tv_space, TV_ADDRESS, 55000))
        empty = os.path.join(self.workdir, "empty.ini")
        open(empty, "wb").close()
        code, out, err, _ = self.send("--settings", empty, "mute", space=pc)
        self.assertEqual((code, out), (2, ""))
        self.assertEqual(err, f"telequill-send: no TV address: RemoteHost is missing in {empty}; "
                              "use --host or run telequill once\n")
        self.assertEqual(default_tv.lines_before_probe(), [])

    def test_questions_are_answered_on_standard_output(self):
        code, out, err, _ = self.send("--list-keys")
        self.assertEqual((code, err), (0, ""))
        keys = out.splitlines()
        self.assertEqual(keys, sorted(set(keys)))
        for key in ["KEY_RED", "KEY_CYAN", "KEY_POWEROFF", "KEY_CH_LIST", "KEY_RSS", "KEY_0",
                    "KEY_9", "KEY_PLAY", "KEY_PAUSE", "KEY_TTX_MIX", "KEY_HDMI4", "KEY_PLUS100"]:
            self.assertIn(key, keys)
        # Each listed key is one telequill-send accepts: none is an unknown key.
        # (The namespace has no route: the first send fails, nothing leaves.)
        code, _, err, _ = self.send("--host", "192.0.2.1", "--timeout", "100", *keys)
        self.assertEqual(code, 1, err)
        self.assertEqual(self.send("--version")[:3], (0, "telequill-send 0.1\n", ""))
        code, out, _, _ = self.send("--help")
        self.assertEqual(code, 0)
        self.assertTrue(out.startswith("Usage: telequill-send"))
        self.assertEqual(self.tv.lines_before_probe(), [])


    def test_closed_descriptors_never_end_the_run(self):
        """With stderr closed, the first connection took descriptor 2: the
        TV's question was told into it, and SIGPIPE ended the run before
        the second key."""
        keys = ["KEY_VOLUP", "KEY_MUTE"]
        for streams in ["2>&-", "<&- >&- 2>&-", "<&-", "2>/dev/full"]:
            with self.subTest(streams=streams), \
                    FakeTv(self.space, TV, answer="ask-then-allow", question_delay_ms=300) as tv:
                self.write_settings(port=tv.port)
                code, out, _, _ = self.send("volup", "mute", streams=streams)
                self.assertEqual((code, out), (0, ""))
                for key in keys:
                    self.assertEqual(tv.next_line(key),
                                     packet_line("key", key, PC_ADDRESS, PC_MAC))
                self.assertEqual(tv.lines_before_probe(), [])

    def test_output_that_cannot_be_written_is_an_error(self):
        """Where a closed output or a full disk passed for success."""
        self.write_settings()
        errors = {">&-": "Bad file descriptor", ">/dev/full": "No space left on device"}
        for arguments in (["--list-keys"], ["--help"], ["--version"]):
            for streams, reason in errors.items():
                with self.subTest(arguments=arguments, streams=streams):
                    self.assertEqual(self.send(*arguments, streams=streams)[:3],
                                     (1, "", f"telequill-send: write error: {reason}\n"))
        # A send prints nothing: its output does not matter.
        for streams in errors:
            with self.subTest(streams=streams):
                self.assertEqual(self.send("mute", streams=streams)[:3], (0, "", ""))
                self.assertEqual(self.tv.next_line(),
                                 packet_line("key", "KEY_MUTE", PC_ADDRESS, PC_MAC))

    def test_arguments_are_echoed_with_their_control_characters_written_out(self):
        """A terminal shows them instead of acting on them (clearing the
        screen, retitling the window)."""
        self.write_settings(port=1)  # refused: each send names its key
        missing = os.path.join(self.workdir, "a\x1b]0;owned\x07.ini")
        cases = [
            (["mute\x1b[2J"], 2, "unknown key 'KEY_MUTE\\x1B[2J'"),
            (["--delay", "1\x1b[2J", "mute"], 2,
             "--delay '1\\x1B[2J' is not a whole number of milliseconds from 0 to 60000"),
            (["--timeout", "\x9b2J", "mute"], 2,  # C1: the one-character CSI
             "--timeout '\\x9B2J' is not a whole number of milliseconds from 100 to 60000"),
            (["--raw", "KEY_\x1b[2J"], 1, f"KEY_\\x1B[2J: {TV}: Connection refused"),
            (["--text", "a\nb\rc"], 1, f'text "a\\x0Ab\\x0Dc": {TV}: Connection refused'),
            (["--settings", missing, "mute"], 2,
             f"no settings file {self.workdir}/a\\x1B]0;owned\\x07.ini"),
        ]
        for arguments, code, error in cases:
            with self.subTest(arguments=arguments):
                result = self.send(*arguments)
                self.assertEqual(result[:2], (code, ""))
                # The start is enough: what follows (a suggestion) is no echo.
                self.assertTrue(result[2].startswith("telequill-send: " + error), result[2])
                self.assertFalse(re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f]", result[2]),
                                 result[2])

    def test_a_settings_file_far_too_large_is_refused_unread(self):
        """Read whole, a 200 MB file took seconds and as much memory."""
        self.write_settings()
        os.truncate(self.app.ini_path, 200_000_000)  # sparse: none of it written
        self.assertEqual(self.send("mute")[:3], (2, "", (
            f"telequill-send: Unable to read {self.app.ini_path}: 200000000 bytes, more than "
            "the 64 KiB a settings file may hold\n")))
        self.assertEqual(self.tv.lines_before_probe(), [])

    def test_the_tvs_answer_to_the_first_key_decides_the_run(self):
        asking = f"telequill-send: answer the question on the TV at {TV}\n"
        refused = f"telequill-send: the TV at {TV} refused this PC\n"
        keys = ["KEY_MUTE", "KEY_VOLDOWN", "KEY_VOLDOWN"]
        # (the TV's answer, exit code, standard error, keys that reach the TV)
        cases = [("allow", 0, "", 3), ("refuse", 3, refused, 1),
                 ("ask-then-allow", 0, asking, 3), ("ask-then-refuse", 3, asking + refused, 1),
                 ("silent", 0, "", 3), ("noise", 0, "", 3)]
        for answer, code, err, sent in cases:
            with self.subTest(answer=answer), \
                    FakeTv(self.space, TV, answer=answer, question_delay_ms=300) as tv:
                self.write_settings(port=tv.port)
                self.assertEqual(self.send("mute", "voldown", "voldown")[:3], (code, "", err))
                for key in keys[:sent]:
                    self.assertEqual(tv.next_line(key),
                                     packet_line("key", key, PC_ADDRESS, PC_MAC))
                self.assertEqual(tv.lines_before_probe(), [])


if __name__ == "__main__":
    harness.main(needs_display=False)
