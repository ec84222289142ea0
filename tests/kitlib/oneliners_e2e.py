#!/usr/bin/python3
"""The example door built on the installed kit, run end to end on pipes as a BBS runs it on a
caller's connection, its screens read back with pyte (tests/support/pyte_screen.py).

  oneliners_e2e.py ONELINERS

An ANSI caller adds a line; a plain caller (whose terminal never answers the kit's check) reads
it without a single code; two callers on two nodes add lines at the same moment and both are
kept. Each run is in a scratch working directory.
"""
import os
import select
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import pyte_screen  # noqa: E402

DOOR = None
WAIT_SECONDS = 20


class AnsiTerminal(pyte_screen.BbsScreen):
    """A BBS terminal that answers the kit's cursor position request."""

    def __init__(self, reply):
        super().__init__(xterm=False)
        self.reply = reply

    def write_process_input(self, data):
        self.reply(data.encode("ascii"))


class Caller:
    """One caller on the door's standard input and output."""

    def __init__(self, test, options, ansi):
        self.door = subprocess.Popen([DOOR] + options, cwd=test.dir,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.ansi = ansi
        self.sent = b""
        self.screen = AnsiTerminal(self.type) if ansi else pyte_screen.BbsScreen(xterm=False)
        self.stream = pyte_screen.BbsStream(self.screen)
        test.addCleanup(self.end)

    def end(self):
        if self.door.poll() is None:
            self.door.kill()
            self.door.wait()
        for pipe in (self.door.stdin, self.door.stdout, self.door.stderr):
            pipe.close()

    def type(self, data):
        self.door.stdin.write(data)
        self.door.stdin.flush()

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, what):
        deadline = time.monotonic() + WAIT_SECONDS
        while what not in self.text():
            ready, _, _ = select.select([self.door.stdout], [], [], 0.2)
            if ready:
                data = os.read(self.door.stdout.fileno(), 4096)
                if not data:
                    break
                self.sent += data
                self.stream.feed(data.decode("cp437"))
            if time.monotonic() > deadline:
                break
        if what not in self.text():
            raise AssertionError("no %r on the screen:\n%s" % (what, self.text()))

    def leave(self):
        self.wait_for("Thanks for stopping by")
        self.type(b" ")
        self.door.stdin.close()
        rest = self.door.stdout.read()
        self.sent += rest
        return self.door.wait(WAIT_SECONDS)

    def add(self, text):
        self.wait_for("Add a line to the wall?")
        self.type(b"Y")
        self.wait_for("Your line:")
        self.type(text.encode("cp437") + b"\r")


class OnelinersTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="oneliners-")
        self.dir = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def wall(self):
        with open(os.path.join(self.dir, "ONELINER.TXT"), "rb") as f:
            return f.read().decode("cp437")

    def test_an_ansi_caller_adds_a_line_that_a_plain_caller_reads_without_codes(self):
        # The launch line of a BBS that writes DOOR32.SYS and runs the door on the connection.
        # It writes it in a node directory of its own.
        node = os.path.join(self.dir, "node3")
        os.mkdir(node)
        with open(os.path.join(node, "DOOR32.SYS"), "wb") as f:
            f.write(b"2\r\n0\r\n38400\r\nTest BBS\r\n7\r\nAnn Caller\r\nAnn\r\n20\r\n30\r\n1\r\n3\r\n")
        ann = Caller(self, ["-D", node, "-N", "3"], ansi=True)
        ann.wait_for("Nobody has written on the wall yet.")
        ann.add("Hello from Ann")
        ann.wait_for("Thanks for stopping by")
        self.assertEqual(ann.screen.display[2][11:21], "Ann Caller")
        self.assertEqual(ann.leave(), 0)
        today = time.strftime("%Y-%m-%d")
        self.assertEqual(self.wall(), today + "\tAnn Caller\tHello from Ann\r\n")
        with open(os.path.join(self.dir, "DOOR.LOG"), encoding="cp437") as log:
            self.assertIn("node 3  One-Liner Wall started for Ann Caller", log.read())

        bob = Caller(self, ["-USERNAME", "Bob", "Plain"], ansi=False)
        bob.wait_for("Add a line to the wall?")
        bob.type(b"N")
        self.assertEqual(bob.leave(), 0)
        shown = bob.sent[bob.sent.find(b"The One-Liner Wall"):]
        self.assertNotIn(b"\x1b", shown)
        self.assertIn(("%s Ann Caller           Hello from Ann\r\n" % today).encode(), shown)

    def test_two_nodes_adding_at_once_keep_both_lines(self):
        callers = [Caller(self, ["-N", str(n), "-USERNAME", "Node%d" % n, "Caller"], ansi=True) for n in (1, 2)]
        for n, caller in enumerate(callers, 1):
            caller.add("Line from node %d" % n)
        for caller in callers:
            self.assertEqual(caller.leave(), 0)
        lines = sorted(line.split("\t")[2] for line in self.wall().split("\r\n") if line)
        self.assertEqual(lines, ["Line from node 1", "Line from node 2"])


if __name__ == "__main__":
    DOOR = sys.argv.pop(1)
    unittest.main()
