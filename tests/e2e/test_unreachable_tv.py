"""A TV that does not answer: switched off, behind a dead link, under a name
that does not resolve in time, or refusing every connection.

The PC and the TV each live in a network namespace of their own, joined by
a veth pair and nothing else. Each test clicks while the TV does not answer,
checks that the attempt ends within the connect timeout and that the window
kept taking input (on-screen typing), then brings the TV back and checks
that only the next click reaches it: the clicks held behind the failed
attempt are never sent."""

import os

import harness
from harness import (PC_ADDRESS, PC_MAC_TEXT, TV_ADDRESS, TV_CIDR, FakeDns, Program,
                     packet_line)
from layout import BLUE, GREEN, RED, SENDER, TEXT_FIELD, YELLOW, OnScreenKeys
from waits import WAIT_SECONDS, poll, run

TV_NAME = "tv.telequill.test"
DNS_ADDRESS = "127.0.0.53"  # the fake DNS server, on the PC namespace's loopback

# How long an attempt that ends by itself or by its timeout may take to be
# seen as over: far below the two minutes of the kernel's own SYN retries,
# and loose enough for the sanitizer build.
ENDED_SECONDS = 20.0


class UnreachableTv(OnScreenKeys, harness.E2eTestCase):
    def setUp(self):
        super().setUp()
        self.pc = self.namespace("pc")
        self.tv_space = self.namespace("tv")
        harness.link_lan(self.pc, self.tv_space)
        self.app = self.program()

    def start_program(self, host=TV_ADDRESS, timeout_ms=None, **start_options):
        entries = [("Samsung_TV", "RemoteHost", host), ("Samsung_TV", "RemotePort", "55000")]
        if timeout_ms is not None:
            entries.append(("Samsung_TV", "ConnectTimeout", str(timeout_ms)))
        entries += [("Remote_PC", "RemoteHost", PC_ADDRESS), ("Remote_PC", "RemoteMac", PC_MAC_TEXT)]
        self.app.write_ini(harness.ini_text(entries))
        self.app.start(self.pc, self.desktop.display, **start_options)
        self.window = self.desktop.wait_window(Program.TITLE)

    def click(self, *rects):
        for rect in rects:
            self.desktop.click(self.window, rect)

    def attempts_under_way(self):
        """Local ports of the PC's connection attempts to the TV that wait
        for an answer (sockets in SYN-SENT)."""
        out = run(self.pc.exec_argv(["ss", "-Htn", "state", "syn-sent",
                                     "dst", f"{TV_ADDRESS}:55000"]))
        return {line.split()[-2].rsplit(":", 1)[1] for line in out.splitlines()}

    def click_while_the_tv_is_silent(self):
        """RED starts an attempt; GREEN and YELLOW are held behind it; the
        on-screen keyboard types meanwhile."""
        self.click(RED)
        self.first_attempt, = poll(self.attempts_under_way, "the connection attempt to start")
        self.click(GREEN, YELLOW)
        self.type_and_check()

    def wait_first_attempt_ended(self):
        """Returns as soon as RED's attempt is over; had GREEN been kept, its
        attempt would start now and reach the TV that comes back next."""
        poll(lambda: self.first_attempt not in self.attempts_under_way(),
             "the first attempt to end", timeout=ENDED_SECONDS, interval=0.01)

    def type_and_check(self):
        """Types "hi" on the on-screen keyboard and reads it back from the
        text field: the window has taken every click made so far."""
        self.press("h", "i")
        x, y, w, h = TEXT_FIELD
        self.assertEqual(self.desktop.select_line(self.window, x + w // 2, y + h // 2), "hi")

    def expect_only_the_next_clicks(self, tv):
        """The TV is back: the next click goes out at once, the typed text
        was kept, and nothing of before ever arrives."""
        self.click(BLUE)
        self.assertEqual(tv.next_line("the click after the failure", timeout=ENDED_SECONDS),
                         packet_line("key", "KEY_CYAN", PC_ADDRESS, PC_MAC_TEXT))
        self.click(SENDER)
        self.assertEqual(tv.next_line("the text typed during the wait"),
                         packet_line("text", "hi", PC_ADDRESS, PC_MAC_TEXT))
        self.assertEqual(tv.lines_before_probe(), [])
        self.assertTrue(self.app.running())

    def test_a_black_holed_tv_is_given_up_at_the_timeout(self):
        tv = self.fake_tv(self.tv_space, TV_ADDRESS, 55000)
        harness.black_hole(self.pc, TV_ADDRESS)
        self.start_program(timeout_ms=2500)
        self.click_while_the_tv_is_silent()
        self.wait_first_attempt_ended()
        # The link heals: a SYN still sent now would reach the TV.
        harness.heal(self.pc, TV_ADDRESS)
        self.expect_only_the_next_clicks(tv)

    def test_a_switched_off_tv_fails_when_the_kernel_gives_its_address_up(self):
        # The TV listens on an address nobody holds yet: ARP gets no answer.
        run(self.tv_space.exec_argv(["sysctl", "-qw", "net.ipv4.ip_nonlocal_bind=1"]))
        run(["ip", "-n", self.tv_space.name, "addr", "flush", "dev", "eth0"])
        tv = self.fake_tv(self.tv_space, TV_ADDRESS, 55000)
        # Longer than the kernel's three ARP probes (about three seconds), so
        # the attempt ends with "no route to host" once the address is given
        # up; with the timeout at three seconds too, the TV coming back right
        # then would be missed by the kernel, not by Telequill.
        self.start_program(timeout_ms=6000)
        self.click_while_the_tv_is_silent()
        self.wait_first_attempt_ended()
        run(["ip", "-n", self.tv_space.name, "addr", "add", TV_CIDR, "dev", "eth0"])
        self.expect_only_the_next_clicks(tv)

    def test_a_tv_that_resets_every_connection(self):
        with harness.FakeTv(self.tv_space, TV_ADDRESS, 55000, reset=True):
            self.start_program()
            self.click(RED, GREEN)  # each refused at once: nothing waits to be held
            self.type_and_check()
        tv = self.fake_tv(self.tv_space, TV_ADDRESS, 55000)
        self.expect_only_the_next_clicks(tv)

    def test_a_name_that_does_not_resolve(self):
        # Neither the hosts file nor the DNS server knows the name.
        hosts = self.hosts_file([("127.0.0.1", "localhost")])
        self.click_on_the_tv_name(answer="-", hosts_file=hosts)
        self.type_and_check()
        # In place: the program's private /etc/hosts is this very file.
        with open(hosts, "a", encoding="ascii") as entries:
            entries.write(f"{TV_ADDRESS}\t{TV_NAME}\n")
        tv = self.fake_tv(self.tv_space, TV_ADDRESS, 55000)
        self.expect_only_the_next_clicks(tv)

    def test_a_late_name_answer_is_ignored(self):
        tv = self.fake_tv(self.tv_space, TV_ADDRESS, 55000)
        dns = self.click_on_the_tv_name(answer=TV_ADDRESS, slow_first=6, timeout_ms=2000,
                                        hosts_file=self.hosts_file([]))
        self.click(GREEN, YELLOW)  # held behind the lookup
        self.type_and_check()
        # The answer comes four seconds after the attempt was given up; were
        # it used, RED, GREEN and YELLOW would reach the TV now.
        self.assertEqual(dns.next_line("the late answer", timeout=ENDED_SECONDS),
                         f"answered {TV_NAME}")
        self.expect_only_the_next_clicks(tv)

    def test_a_lookup_under_way_never_delays_the_exit(self):
        dns = self.click_on_the_tv_name(answer=TV_ADDRESS, slow_first=WAIT_SECONDS * 2,
                                        hosts_file=self.hosts_file([]))
        self.desktop.close(self.window)
        self.assertEqual(self.app.wait_exit(timeout=ENDED_SECONDS), 0, self.app.log())
        # The program is gone while its lookup is still unanswered.
        self.assertTrue(dns.running())
        self.assertEqual([line for line in dns.lines_so_far() if line.startswith("answered")],
                         [])

    # --- helpers --------------------------------------------------------------

    def click_on_the_tv_name(self, answer, slow_first=0, **start_options):
        """Starts the program on TV_NAME with the fake DNS server as its
        resolver and clicks RED; returns the server once it has been asked."""
        dns = self.enterContext(FakeDns(self.pc, DNS_ADDRESS, TV_NAME, answer, slow_first))
        self.start_program(host=TV_NAME, resolv_conf=self.resolv_conf(), **start_options)
        self.click(RED)
        self.assertEqual(dns.next_line("the lookup"), f"asked {TV_NAME}")
        return dns

    def resolv_conf(self):
        path = os.path.join(self.workdir, "resolv.conf")
        with open(path, "w", encoding="ascii") as conf:
            conf.write(f"nameserver {DNS_ADDRESS}\noptions timeout:30 attempts:1\n")
        return path


if __name__ == "__main__":
    harness.main()
