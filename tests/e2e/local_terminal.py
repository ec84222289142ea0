#!/usr/bin/python3
"""The local terminal of the real cubeclmb (-L) on pseudo-terminals of other sizes than 80 x 25,
checked with an independent emulator (pyte):

  local_terminal.py CUBECLMB

- 120 x 40: the view in place at the top-left corner (the status line on rows 24 and 25), the
  rest blank; 80 x 24: the rows that fit and a one-line notice; a resize (SIGWINCH) redraws.
- With LANG=C the door asks the terminal for its encoding: a UTF-8 terminal gets UTF-8, a
  CP437 one CP437 (the terminal here answers cursor position reports as each would).
- The door uses the alternate screen and leaves the terminal as it found it (its settings and
  the main screen).
- A sysop console (-CONSOLE) attached to a remote caller's door does the same on its terminal.
"""
import codecs
import fcntl
import os
import pty
import re
import select
import shutil
import subprocess
import struct
import sys
import tempfile
import termios
import time

import pyte

WAIT_SECONDS = 20


class Failure(Exception):
    pass


class Terminal:
    """A terminal of a given size and encoding on the master side of a pseudo-terminal."""

    def __init__(self, argv, cwd, rows, columns, encoding, env):
        self.master, self.slave = pty.openpty()
        self.resize(rows, columns, signal_door=False)
        self.settings = termios.tcgetattr(self.slave)
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(self.slave, fd)
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.encoding = encoding
        self.decoder = codecs.getincrementaldecoder(encoding)(errors="replace")
        self.raw = b""
        self.status = None

    def resize(self, rows, columns, signal_door=True):
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.Stream(self.screen)
        if signal_door:
            os.kill(self.pid, 28)  # SIGWINCH (the kernel sends it to the foreground group too)

    def pump(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.raw += data
        text = self.decoder.decode(data)
        # Cursor position reports, as this terminal would answer them: one cell per character.
        for part in re.split("(\x1b\\[6n)", text):
            if part == "\x1b[6n":
                os.write(self.master, b"\x1b[%d;%dR" % (self.screen.cursor.y + 1, self.screen.cursor.x + 1))
            else:
                self.stream.feed(part)
        return True

    def rows(self):
        return self.screen.display

    def wait_for(self, what, predicate):
        deadline = time.monotonic() + WAIT_SECONDS
        while not predicate():
            if time.monotonic() > deadline or not self.pump(0.2):
                raise Failure("no %s; the screen shows:\n%s" % (what, "\n".join(self.rows())))

    def send(self, keys):
        os.write(self.master, keys)

    def wait_end(self):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            self.pump(0.2)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                while self.pump(0.1) and select.select([self.master], [], [], 0)[0]:
                    pass
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
        raise Failure("the door did not end")

    def close(self):
        if self.status is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.master)
        os.close(self.slave)


def check_view(terminal, rows, columns):
    """The title with the status line where the terminal holds them, blank beyond."""
    shown = terminal.rows()
    if rows >= 25:
        terminal.wait_for("status line on row 25", lambda: "Time left" in terminal.rows()[24])
        shown = terminal.rows()
        for y in range(25, rows):
            if shown[y].strip():
                raise Failure("row %d below the view is not blank: %r" % (y + 1, shown[y]))
        for y in range(25):
            if shown[y][80:].strip():
                raise Failure("row %d is not blank beyond column 80: %r" % (y + 1, shown[y][80:]))
            for x in range(80, columns):
                if terminal.screen.buffer[y][x].bg not in ("default", "black"):
                    raise Failure("row %d is coloured beyond column 80" % (y + 1))
    else:
        terminal.wait_for("notice on the last row", lambda: "This terminal is %d x %d" % (columns, rows) in terminal.rows()[rows - 1])
    terminal.wait_for("the title's frames", lambda: "Cubeclimber v1.00" in "".join(terminal.rows()))


def run(cubeclmb, work, rows, columns, encoding, then=None):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C", "TERM": "xterm"}
    terminal = Terminal([cubeclmb, "-L", "-USERNAME", "Tess Local"], work, rows, columns, encoding, env)
    try:
        check_view(terminal, rows, columns)
        box = "┌"
        if encoding == "utf-8" and box not in "".join(terminal.rows()):
            raise Failure("the UTF-8 terminal got no UTF-8 frames:\n%s" % "\n".join(terminal.rows()))
        if encoding == "cp437" and box not in "".join(terminal.rows()):
            raise Failure("the CP437 terminal got no CP437 frames:\n%s" % "\n".join(terminal.rows()))
        if then:
            then(terminal)
        terminal.send(b"\x1bd")  # Alt+D: the sysop sends the caller back to the BBS
        status = terminal.wait_end()
        if status != 5:
            raise Failure("exit code %s after Alt+D" % status)
        if not terminal.raw.startswith(b"\x1b[?1049h"):
            raise Failure("the alternate screen was not used: %r" % terminal.raw[:40])
        if not terminal.raw.endswith(b"\x1b[?1049l"):
            raise Failure("the terminal was not left on its main screen: %r" % terminal.raw[-40:])
        if termios.tcgetattr(terminal.slave) != terminal.settings:
            raise Failure("the terminal's settings were not put back")
    finally:
        terminal.close()


class RemoteCaller:
    """A remote caller's door on node 1, on pipes, answering its terminal check as ANSI does."""

    def __init__(self, cubeclmb, work):
        with open(os.path.join(work, "DOOR32.SYS"), "w") as drop:
            drop.write("2\r\n0\r\n38400\r\nTest BBS\r\n1\r\nRemote Caller\r\nRemote\r\n10\r\n30\r\n1\r\n1\r\n")
        self.door = subprocess.Popen([cubeclmb, "-D", os.path.join(work, "DOOR32.SYS"), "-N", "1", "-TIMELEFT", "30"],
                                     cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        deadline = time.monotonic() + WAIT_SECONDS
        while not os.path.exists(os.path.join(work, "door1.sock")):
            if time.monotonic() > deadline:
                raise Failure("the remote door never listened for a console")
            self.pump()

    def pump(self):
        ready, _, _ = select.select([self.door.stdout], [], [], 0.1)
        if ready:
            data = os.read(self.door.stdout.fileno(), 65536)
            for _ in range(data.count(b"\x1b[6n")):
                self.door.stdin.write(b"\x1b[1;1R")
                self.door.stdin.flush()

    def stop(self):
        self.door.kill()
        self.door.wait()


def run_console(cubeclmb, work):
    caller = RemoteCaller(cubeclmb, work)
    env = {"PATH": "/usr/bin:/bin", "LANG": "C", "TERM": "xterm"}
    terminal = Terminal([cubeclmb, "-CONSOLE", "1"], work, 24, 80, "utf-8", env)
    try:
        terminal.wait_for("the notice", lambda: "This terminal is 80 x 24" in terminal.rows()[23] or caller.pump())
        terminal.wait_for("UTF-8 frames", lambda: "┌" in "".join(terminal.rows()) or caller.pump())
        terminal.resize(40, 120)
        terminal.wait_for("the status line", lambda: "Time left" in terminal.rows()[24] or caller.pump())
        terminal.send(b"\x1d")  # Ctrl+]: detach
        if terminal.wait_end() != 0:
            raise Failure("the console ended with %s" % terminal.status)
        leave = terminal.raw.rfind(b"\x1b[?1049l")
        if not terminal.raw.startswith(b"\x1b[?1049h") or leave < 0:
            raise Failure("the console did not use the alternate screen and leave it")
        if termios.tcgetattr(terminal.slave) != terminal.settings:
            raise Failure("the console's terminal settings were not put back")
    finally:
        terminal.close()
        caller.stop()


def resized(terminal):
    terminal.resize(40, 120)
    check_view(terminal, 40, 120)


def main():
    cubeclmb = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="cube-local-terminal-")
    try:
        cases = [
            ("120 x 40, UTF-8 terminal", 40, 120, "utf-8", None),
            ("80 x 24, CP437 terminal", 24, 80, "cp437", None),
            ("80 x 24 resized to 120 x 40", 24, 80, "utf-8", resized),
        ]
        failures = 0
        for name, rows, columns, encoding, then in cases:
            try:
                run(cubeclmb, work, rows, columns, encoding, then)
                print("ok:", name)
            except Failure as failure:
                failures += 1
                print("FAILED:", name, "-", failure)
        try:
            run_console(cubeclmb, work)
            print("ok: a sysop console at 80 x 24, resized to 120 x 40")
        except Failure as failure:
            failures += 1
            print("FAILED: sysop console -", failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
