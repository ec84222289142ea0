#!/usr/bin/python3
"""Plays two games on the real cubeclmb over a pseudo-terminal and checks what the caller saw.

  play_session.py --mode stdio|local CUBECLMB

The door runs in a scratch working directory. In stdio mode it is a remote caller's door (a
DOOR32.SYS with ASCII emulation, so the door asks whether the terminal shows ANSI, and the
caller says yes); in local mode the pseudo-terminal is the sysop's console. An independent
emulator (pyte) keeps the screen the door drew; the script reads it to know what to type,
plays two games betting all the money each time, quits, and checks the board, the exit code
and the player file.
"""
import argparse
import codecs
import fcntl
import json
import os
import pty
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

import pyte

ROWS, COLUMNS = 25, 80
WAIT_SECONDS = 20  # the longest any expected screen may take to appear

# Top row and left column of the face in each of the 15 die slots.
SLOTS = [(14, 4), (14, 17), (14, 30), (14, 43), (14, 56), (14, 69),
         (9, 4), (9, 17), (9, 30), (9, 43), (9, 56), (9, 69),
         (3, 37), (3, 53), (3, 69)]


class Failure(Exception):
    pass


class BbsScreen(pyte.Screen):
    """A BBS caller's terminal: like ANSI.SYS, clearing the whole screen also homes the cursor."""

    def erase_in_display(self, how=0, *args, **kwargs):
        super().erase_in_display(how, *args, **kwargs)
        if how == 2:
            self.cursor_position()


class Door:
    def __init__(self, argv, cwd, encoding, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.screen = BbsScreen(COLUMNS, ROWS)
        self.stream = pyte.Stream(self.screen)
        self.encoding = encoding
        self.decoder = codecs.getincrementaldecoder(encoding)(errors="replace")
        self.status = None
        self.received = 0
        self.raw = b""

    def pump(self, timeout):
        """Feeds what the door sends within `timeout` seconds to the emulator; False at its end."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            return False
        self.received += len(data)
        self.feed(data)
        return True

    def feed(self, data):
        """The door's bytes to the emulator; all of them are kept too."""
        self.raw += data
        self.stream.feed(self.decoder.decode(data))

    def row(self, number):
        return self.screen.display[number - 1]

    def text(self, row, column, length):
        return self.row(row)[column - 1:column - 1 + length]

    def wait_for(self, what, predicate):
        deadline = time.monotonic() + WAIT_SECONDS
        while not predicate():
            if time.monotonic() > deadline or not self.pump(0.2):
                raise Failure("no %s; the screen shows:\n%s" % (what, "\n".join(self.screen.display)))

    def send(self, keys):
        os.write(self.fd, keys)

    def die(self, slot):
        top, left = SLOTS[slot - 1]
        return sum(self.text(top + r, left, 7).count("*") for r in range(3))

    def box(self):
        return self.text(11, 22, 38)

    def finish(self, key):
        """Answers whatever the door still shows with `key` until it ends; returns its exit code."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            before = self.received
            if not self.pump(0.5):
                break
            if self.received == before:  # the door has drawn its screen and waits for a key
                self.send(key)
        else:
            raise Failure("the door did not end:\n%s" % "\n".join(self.screen.display))
        _, status = os.waitpid(self.pid, 0)
        self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def stop(self):
        """Ends the door if it still runs (after a failure), and closes the terminal."""
        if self.status is None:
            os.kill(self.pid, signal.SIGTERM)
            deadline = time.monotonic() + 5
            while os.waitpid(self.pid, os.WNOHANG) == (0, 0):
                if time.monotonic() > deadline:
                    os.kill(self.pid, signal.SIGKILL)
                    os.waitpid(self.pid, 0)
                    break
                self.pump(0.1)
        os.close(self.fd)


def clean_end_problem(door):
    """What is wrong with the terminal as the door left it for the BBS's next text or a shell
    prompt (None when nothing is): plain colours, the cursor at the start of the row below the
    last one drawn, or on the last row after a line end there. The spaces that answered the last
    screens and came after the door's end (echoed by the terminal, back in its own mode) are not
    the door's."""
    screen = BbsScreen(COLUMNS, ROWS)
    pyte.Stream(screen).feed(door.raw.rstrip(b" ").decode(door.encoding, errors="replace"))

    def drawn(y):
        return any(c.data != " " or c.bg not in ("default", "black") for c in screen.buffer[y].values())
    rows = [y for y in range(screen.lines) if drawn(y)]
    want = min(rows[-1] + 1 if rows else 0, screen.lines - 1)
    attrs = screen.cursor.attrs
    if (attrs.fg, attrs.bg, attrs.bold, attrs.reverse) != ("default", "default", False, False):
        return "colours left set: %r" % (attrs,)
    if (screen.cursor.y, screen.cursor.x) != (want, 0):
        return "cursor left at row %d, column %d, not %d, 1" % (screen.cursor.y + 1, screen.cursor.x + 1, want + 1)
    return None


def field_value(door, row):
    return int(door.text(row, 68, 10).split()[0])


def play_game(door):
    """Bets everything on each die, guessing from the die before; returns the game's money."""
    for slot in range(2, 16):
        door.wait_for("bet prompt", lambda: "Enter Your Bet" in door.row(19))
        door.send(b"A")
        door.wait_for("guess prompt", lambda: "Next Die Will Be" in door.row(19))
        door.send(b"L" if door.die(slot - 1) >= 4 else b"H")
        door.wait_for("next bet or result", lambda: "Enter Your Bet" in door.row(19)
                      or any(t in door.box() for t in ("broke", "You have won", "maximum amount")))
        if "broke" in door.box():
            door.send(b" ")
            return 0
        if "Enter Your Bet" not in door.row(19):
            break
    if "maximum amount" in door.box():
        door.send(b" ")
        door.wait_for("won box", lambda: "You have won:" in door.box())
    won = int(door.box().split(":")[1].split()[0])
    door.send(b" ")
    return won


def write_drop_file(directory):
    # Socket type with no handle: the caller is on standard input and output. ASCII emulation.
    lines = ["2", "-1", "38400", "Test BBS", "1", "Remote Tester", "Remote Tester", "20", "60", "0", "1"]
    with open(os.path.join(directory, "DOOR32.SYS"), "w") as f:
        f.write("\r\n".join(lines) + "\r\n")


def run(mode, program):
    scratch = tempfile.mkdtemp(prefix="cube-e2e-")
    try:
        env = dict(os.environ, TERM="ansi", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if mode == "stdio":
            write_drop_file(scratch)
            argv = [program, "-D", os.path.join(scratch, "DOOR32.SYS"), "-SILENT"]
            caller = "Remote Tester"
            encoding = "cp437"
        else:
            argv = [program, "-L", "-USERNAME", "Local", "Tester"]
            caller = "Local Tester"
            encoding = "utf-8"
        argv += ["-HTMLBULLETIN", os.path.join(scratch, "top.html"), "-JSONBULLETIN", os.path.join(scratch, "top.json")]
        door = Door(argv, scratch, encoding, env)
        try:
            play(door, mode, scratch, caller)
        finally:
            door.stop()
        # The door checks at every key wait that it holds no shared file, and logs a fault if so.
        log_path = os.path.join(scratch, "DOOR.LOG")
        log = open(log_path, encoding="latin-1").read() if os.path.exists(log_path) else ""
        if "Fault:" in log:
            raise SystemExit("the door held a shared file over a key wait:\n" + log)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def play(door, mode, scratch, caller):
    if mode == "stdio":
        door.wait_for("ANSI question", lambda: any("support ANSI graphics? (Y/N)" in r for r in door.screen.display))
        door.send(b"y")
    door.wait_for("title screen", lambda: "Press Any Key To Continue" in door.row(19))
    door.send(b" ")
    door.wait_for("game board", lambda: "Games Left  :" in door.row(21))
    door.wait_for("statistics", lambda: door.text(21, 68, 8).strip().isdigit())
    games = field_value(door, 21)

    total = 0
    for game in (1, 2):
        total += play_game(door)
        door.wait_for("next-game box", lambda: "Press Any Key for the Next" in door.box())
        if game == 1:
            door.send(b" ")

    # The board after two games, with the next-game box over it.
    checks = [
        ("name box", door.text(4, 7, 18) == "Cubeclimber  v1.00"),
        ("games left", field_value(door, 21) == games - 2),
        ("total money", field_value(door, 22) == total),
        ("bet money", door.text(19, 40, 8).strip() == "100"),
        ("box line 3", "Game or Press Q to Quit." in door.text(12, 24, 32)),
        ("slot frames", door.text(8, 2, 11) == "┌─────────┐" and door.text(17, 67, 11) == "└─────────┘"),
    ]
    failed = [name for name, ok in checks if not ok]
    if failed:
        raise Failure("board checks failed: %s\n%s" % (", ".join(failed), "\n".join(door.screen.display)))

    door.send(b"q")
    code = door.finish(b" ")
    if code != 0:
        raise Failure("exit code %d" % code)
    problem = clean_end_problem(door)
    if problem:
        raise Failure("the terminal is not left clean: %s\n%s" % (problem, "\n".join(door.screen.display)))
    # The score board, the last screen shown, lists the caller once the month holds money.
    if total > 0 and not any(caller in r for r in door.screen.display):
        raise Failure("the caller is not on the final screen:\n%s" % "\n".join(door.screen.display))
    names = [n for n in os.listdir(scratch) if n.upper() == "CB-USER.DAT"]
    if not names:
        raise Failure("no player file")
    with open(os.path.join(scratch, names[0]), "rb") as f:
        data = f.read()
    if len(data) != 130:
        raise Failure("player file of %d bytes" % len(data))
    record = data[65:]
    money, left = struct.unpack_from("<iH", record, 55)
    if (money, left) != (total, games - 2):
        raise Failure("player record holds money %d and %d games left" % (money, left))
    # The web bulletins were written with the score board.
    with open(os.path.join(scratch, "top.json"), encoding="utf-8") as f:
        listed = json.load(f)["players"]
    if total > 0 and listed != [{"rank": 1, "name": caller, "money": total}]:
        raise Failure("the JSON bulletin lists %r" % listed)
    with open(os.path.join(scratch, "top.html"), encoding="utf-8") as f:
        if total > 0 and caller not in f.read():
            raise Failure("the HTML bulletin does not list the caller")
    print("%s: two games played, %d won, %d games left, %d bytes received" % (mode, total, left, door.received))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["stdio", "local"], required=True)
    parser.add_argument("program")
    args = parser.parse_args()
    try:
        run(args.mode, os.path.abspath(args.program))
    except Failure as failure:
        print("FAILED (%s): %s" % (args.mode, failure))
        sys.exit(1)


if __name__ == "__main__":
    main()
