#!/usr/bin/python3
"""A caller who types on but reads nothing: the Windows door ends at the inactivity limit.

  caller_reads_nothing.py WINE DOOR32_LAUNCHER CUBECLMB [--stdio]

The caller is on a loopback socket passed in DOOR32.SYS, or with --stdio on the door's standard
input and output.
The caller plays up to the bet prompt, then stops reading and keeps asking for the help screens
(H, then a key for each page), so that the door has more and more to send while the caller's
keys keep the idle limit for keys from coming. The door's output fills the system's buffers and
then its own queue; it must end with "the caller has read nothing" at the inactivity limit,
with errorlevel 1, and never hang in a write.
"""
import fcntl
import os
import shutil
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_over_socket  # noqa: E402
from play_session import Failure  # noqa: E402

INACTIVITY_SECONDS = 20  # the warning comes 10 seconds before: typing keeps it away
MOST_SECONDS = 90  # Wine is slow; a door that hangs in a write never ends at all


class SilentCaller(play_over_socket.SocketDoor):
    """A caller on a connection with small buffers, as a slow caller's is, so that they fill soon
    (the system's own grow as they fill, to megabytes on loopback)."""

    def launcher_options(self):
        return ["-SNDBUF", "16384"]

    def listener(self):
        listener = super().listener()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        return listener

    def type_key(self, key):
        """Sends a key without waiting; False once the door has hung up."""
        self.connection.setblocking(False)
        try:
            self.connection.send(key)
        except BlockingIOError:
            pass  # the door is not reading keys just now
        except OSError:
            return False
        return True


class SilentPipeCaller(play_over_socket.PipeDoor):
    """The caller on the door's standard input and output, its pipe made small."""

    def __init__(self, wine, program, scratch):
        super().__init__(wine, program, scratch)
        fcntl.fcntl(self.process.stdout.fileno(), fcntl.F_SETPIPE_SZ, 4096)

    def type_key(self, key):
        os.set_blocking(self.process.stdin.fileno(), False)
        try:
            os.write(self.process.stdin.fileno(), key)
        except BlockingIOError:
            pass
        except OSError:
            return False
        return True


def answer_until(door, key, what, predicate):
    """Sends `key` whenever the door has drawn its screen and waits, until `predicate` holds (a
    key typed while a screen is still arriving may be dropped with the keys typed ahead)."""
    deadline = time.monotonic() + play_over_socket.play_session.WAIT_SECONDS
    while not predicate():
        if time.monotonic() > deadline:
            raise Failure("no %s; the screen shows:\n%s" % (what, "\n".join(door.screen.display)))
        before = door.received
        if not door.pump(0.5):
            raise Failure("the door ended before the %s" % what)
        if door.received == before:
            door.send(key)


def type_without_reading(door):
    """Types the help keys until the door ends; returns how long it took from the first."""
    keys = [b"H", b" ", b" "]
    started = time.monotonic()
    typed = 0
    while door.process.poll() is None:
        if time.monotonic() - started > MOST_SECONDS:
            raise Failure("the door did not end %d s after its caller stopped reading" % MOST_SECONDS)
        if not door.type_key(keys[typed % len(keys)]):
            break
        typed += 1
        time.sleep(0.1)
    door.status = door.process.wait(timeout=60)
    return time.monotonic() - started


def door_log(scratch):
    for name in os.listdir(scratch):
        if name.upper() == "DOOR.LOG":
            with open(os.path.join(scratch, name), errors="replace") as f:
                return f.read()
    return ""


def main():
    wine, launcher, program, stdio, mode = play_over_socket.command_line(__doc__)
    scratch = tempfile.mkdtemp(prefix="cube-windows-silent-")
    try:
        with open(os.path.join(scratch, "door.cfg"), "w") as f:
            f.write("InactivityTimeout %d\r\n" % INACTIVITY_SECONDS)
        door = SilentPipeCaller(wine, program, scratch) if stdio else SilentCaller(wine, launcher, program, scratch)
        try:
            door.wait_for("ANSI question", lambda: any("support ANSI graphics? (Y/N)" in r for r in door.screen.display))
            answer_until(door, b"y", "title screen", lambda: "Press Any Key To Continue" in door.row(19))
            answer_until(door, b" ", "bet prompt", lambda: "Enter Your Bet" in door.row(19))
            try:
                seconds = type_without_reading(door)
            except Failure as failure:
                raise Failure("%s; its log:\n%s" % (failure, door_log(scratch)))
        finally:
            door.stop()
        log = door_log(scratch)
        why = "the caller has read nothing for %d seconds" % INACTIVITY_SECONDS
        if door.status != 1 or why not in log:
            raise Failure("the door ended with %s; its log:\n%s" % (door.status, log))
        if seconds < INACTIVITY_SECONDS:
            raise Failure("the door ended %.1f s after the caller stopped reading, before the limit" % seconds)
        print("%s: a caller who reads nothing was gone %.1f s after the bet prompt" % (mode, seconds))
    except Failure as failure:
        print("FAILED (%s, caller who reads nothing): %s" % (mode, failure))
        sys.exit(1)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
