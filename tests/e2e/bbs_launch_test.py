#!/usr/bin/python3
"""The real cubeclmb launched the ways today's BBS packages launch a native door.

  bbs_launch_test.py CUBECLMB [unittest arguments]

- connect-back: a listener of the test's own (loopback TCP on an ephemeral port, or a
  Unix-domain socket in a fresh directory) plays the BBS that waits for its door;
- the telnet server end: the Debian telnet client on a pseudo-terminal connects to a loopback
  socket whose accepted end is the door's standard input and output, as inetd gives it;
- Synchronet's hang-up file: the sysop console hangs up, and hangup.now appears in the node
  directory that SBBSNODE names.
Each door runs in a scratch working directory.
"""
import codecs
import fcntl
import os
import pty
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

import pyte

DOOR = None  # the program under test, from the command line
WAIT_SECONDS = 20


class Terminal(pyte.Screen):
    """The caller's ANSI terminal: answers cursor position reports, and clearing the whole
    screen homes the cursor as ANSI.SYS does."""

    def __init__(self, reply):
        super().__init__(80, 25)
        self.reply = reply

    def write_process_input(self, data):
        self.reply(data.encode("ascii"))

    def erase_in_display(self, how=0, *args, **kwargs):
        super().erase_in_display(how, *args, **kwargs)
        if how == 2:
            self.cursor_position()


class Screen:
    """What a terminal shows of the bytes `read` returns, fed through pyte."""

    def __init__(self, read, write, encoding="cp437"):
        self.read = read
        self.write = write
        self.terminal = Terminal(write)
        self.stream = pyte.Stream(self.terminal)
        self.decoder = codecs.getincrementaldecoder(encoding)(errors="replace")
        self.ended = False

    def text(self):
        return "\n".join(self.terminal.display)

    def pump(self, timeout):
        data = self.read(timeout)
        if data is None:
            return
        if not data:
            self.ended = True
            return
        self.stream.feed(self.decoder.decode(data))

    def wait_for(self, what, shown):
        deadline = time.monotonic() + WAIT_SECONDS
        while what not in self.text():
            if time.monotonic() > deadline or self.ended:
                raise AssertionError("no %r on the screen:\n%s" % (what, self.text()))
            self.pump(0.1)


def readable(fd, timeout):
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return None
    try:
        return os.read(fd, 65536)
    except OSError:
        return b""


def wait_exit(process, seconds=WAIT_SECONDS):
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise AssertionError("the door did not end")


class Scratch(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cube-bbs-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def log(self):
        for name in os.listdir(self.dir):
            if name.upper() == "DOOR.LOG":
                with open(os.path.join(self.dir, name), encoding="latin-1") as f:
                    return f.read()
        return ""

    def door(self, args, **kwargs):
        env = dict(os.environ, LANG="C", LC_ALL="C")
        env.update(kwargs.pop("env", {}))
        return subprocess.Popen([DOOR] + args, cwd=self.dir, env=env, **kwargs)


class ConnectBack(Scratch):
    def listener(self, kind):
        if kind == "tcp":
            server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            server.bind(("127.0.0.1", 0))
            address = "127.0.0.1:%d" % server.getsockname()[1]
        else:
            address = os.path.join(self.dir, "exec.sock")
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.bind(address)
        server.listen(1)
        server.settimeout(WAIT_SECONDS)
        self.addCleanup(server.close)
        return server, address

    def test_the_door_connects_to_the_bbs_and_plays_on_that_line(self):
        for kind in ("tcp", "unix"):
            with self.subTest(kind):
                server, address = self.listener(kind)
                door = self.door(["-CONNECT", address, "-USERNAME", "Connect", "Tester", "-SILENT"],
                                 stderr=subprocess.PIPE)
                bbs, _ = server.accept()
                screen = Screen(lambda t: readable(bbs.fileno(), t), bbs.sendall)
                # The terminal check is answered by the terminal and the title screen follows:
                # the bytes travel raw both ways.
                screen.wait_for("Press Any Key To Continue", True)
                bbs.close()  # the caller hangs up
                self.assertEqual(wait_exit(door), 1)
                self.assertIn("connection back to " + address, self.log())
                self.assertIn("Carrier lost", self.log())
                door.stderr.close()

    def test_only_loopback_addresses_and_local_sockets_are_taken(self):
        for address, why in (("192.0.2.1:23", "only loopback"), ("bbs.example.org:23", "only loopback"),
                             ("127.0.0.1:99999", "give a loopback address"),
                             (os.path.join(self.dir, "none.sock"), "No such file")):
            with self.subTest(address):
                door = self.door(["-CONNECT", address, "-USERNAME", "Tester", "-SILENT"],
                                 stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
                _, error = door.communicate(timeout=WAIT_SECONDS)
                self.assertEqual(door.returncode, 1)
                self.assertIn("-CONNECT " + address, error.decode())
                self.assertIn(why, error.decode())


class TelnetServer(Scratch):
    def test_a_debian_telnet_client_gets_character_mode_and_plays(self):
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.bind(("127.0.0.1", 0))
        server.listen(1)
        server.settimeout(WAIT_SECONDS)
        self.addCleanup(server.close)
        pid, terminal = pty.fork()
        if pid == 0:
            os.execvpe("telnet", ["telnet", "127.0.0.1", str(server.getsockname()[1])],
                       dict(os.environ, TERM="ansi"))
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.addCleanup(os.close, terminal)
        self.addCleanup(lambda: os.kill(pid, signal.SIGKILL) if os.waitpid(pid, os.WNOHANG) == (0, 0) else None)
        caller, _ = server.accept()
        # As inetd starts it: the connection is standard input and output.
        door = self.door(["-TELNETSERVER", "-USERNAME", "Telnet", "Tester"], stdin=caller, stdout=caller,
                         stderr=subprocess.DEVNULL)
        caller.close()
        screen = Screen(lambda t: readable(terminal, t), lambda b: os.write(terminal, b))
        screen.wait_for("Press Any Key To Continue", True)
        self.assertNotIn("support ANSI graphics", screen.text())  # the terminal check was answered
        # One key, no Enter: in line mode the client would hold it back.
        os.write(terminal, b" ")
        screen.wait_for("Games Left", True)
        screen.wait_for("Enter Your Bet", True)
        os.write(terminal, b"q")
        screen.wait_for("Are You Sure You Want To Quit?", True)
        os.write(terminal, b"y")
        screen.wait_for("Press Any Key To Continue", True)
        deadline = time.monotonic() + WAIT_SECONDS
        while door.poll() is None and time.monotonic() < deadline:
            os.write(terminal, b" ")
            screen.pump(0.3)
        self.assertEqual(wait_exit(door), 0)
        screen.wait_for("closed by foreign host", True)
        # The door left the terminal clean: telnet's farewell has a row of its own, in plain colours.
        display = screen.terminal.display
        row = next(y for y, text in enumerate(display) if "closed by foreign host" in text)
        self.assertTrue(display[row].startswith("Connection closed"), "\n".join(display))
        self.assertEqual({(c.fg, c.bg) for c in screen.terminal.buffer[row].values() if c.data != " "},
                         {("default", "default")})
        self.assertIn("(telnet server)", self.log())
        self.assertIn("terminal type ANSI", self.log())  # the client named its terminal
        self.assertIn("The caller's window is 80 x 25", self.log())  # told by the client


class ClosedStandardStreams(Scratch):
    def test_a_door_started_with_closed_standard_streams_ends_at_once_as_carrier_lost(self):
        # A BBS entry or service unit that closes them: the door's own descriptors must not take
        # their numbers, or the door reads its own output as the caller's keys.
        for closed in ((0, 1), (0, 1, 2), (0,)):
            with self.subTest(closed=closed):
                self.setUp()  # a log of its own
                door = self.door(["-USERNAME", "Closed", "Streams", "-SILENT"], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, preexec_fn=lambda: [os.close(fd) for fd in closed])
                self.assertEqual(wait_exit(door), 1)
                self.assertIn("Carrier lost", self.log())
                self.assertIn("Door ended with errorlevel 1", self.log())


class SynchronetHangUp(Scratch):
    def test_the_sysops_hang_up_key_leaves_hangup_now_in_the_node_directory(self):
        node = os.path.join(self.dir, "node1")
        os.mkdir(node)
        pid, caller = pty.fork()
        if pid == 0:
            os.chdir(self.dir)
            os.execve(DOOR, [DOOR, "-USERNAME", "Hung", "Up", "-N", "1"],
                      dict(os.environ, SBBSNODE=node + "/", LANG="C", LC_ALL="C"))
        self.addCleanup(os.close, caller)
        screen = Screen(lambda t: readable(caller, t), lambda b: os.write(caller, b))
        screen.wait_for("Press Any Key To Continue", True)
        self.assertFalse(os.path.exists(os.path.join(node, "hangup.now")))
        # The sysop console's socket: the door draws its local view there and takes the keys.
        sysop = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sysop.connect(os.path.join(self.dir, "door1.sock"))
        self.addCleanup(sysop.close)
        view = Screen(lambda t: readable(sysop.fileno(), t), sysop.sendall)
        view.wait_for("Hung Up", True)  # the status line
        sysop.sendall(b"\x1bh")  # Alt+H
        deadline = time.monotonic() + WAIT_SECONDS
        status = None
        while time.monotonic() < deadline:
            ended, status = os.waitpid(pid, os.WNOHANG)
            if ended:
                break
            readable(caller, 0.1)
        else:
            os.kill(pid, signal.SIGKILL)
            raise AssertionError("the door did not end")
        self.assertEqual(os.waitstatus_to_exitcode(status), 2)
        self.assertTrue(os.path.exists(os.path.join(node, "hangup.now")))
        self.assertIn("Asked the BBS to hang up: " + node + "/hangup.now", self.log())


if __name__ == "__main__":
    DOOR = os.path.abspath(sys.argv.pop(1))
    unittest.main()
