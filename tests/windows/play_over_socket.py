#!/usr/bin/python3
"""Plays two games on the Windows cubeclmb.exe, under Wine, over a loopback TCP socket.

  play_over_socket.py WINE DOOR32_LAUNCHER CUBECLMB [--stdio]

The script is the caller: it listens on a port of 127.0.0.1, and door32_launcher.exe (the
BBS's part) connects to it and hands the socket to the door through DOOR32.SYS. What the door
sends is read back with pyte, as the Linux end-to-end game does, and the same game is played.
With --stdio the caller is on the door's standard input and output instead (a DOOR32.SYS with
no handle), as a BBS that runs its doors on pipes has it.
"""
import codecs
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import play_session  # noqa: E402
from play_session import Failure  # noqa: E402

IAC = 0xFF


class SocketDoor(play_session.Door):
    """The door at the far end of a socket; telnet commands from it are taken out."""

    def __init__(self, wine, launcher, program, scratch):
        listener = self.listener()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        listener.settimeout(60)
        port = listener.getsockname()[1]
        windows_dir = "Z:" + scratch.replace("/", "\\")
        options = ["-SILENT", "-HTMLBULLETIN", windows_dir + "\\top.html", "-JSONBULLETIN", windows_dir + "\\top.json"]
        self.process = subprocess.Popen([wine, launcher] + self.launcher_options() + [str(port), windows_dir, program]
                                        + options,
                                        cwd=scratch, stdin=subprocess.DEVNULL)
        try:
            self.connection, _ = listener.accept()
        except socket.timeout:
            self.process.kill()
            raise Failure("the launcher never connected")
        finally:
            listener.close()
        self.screen = play_session.BbsScreen(play_session.COLUMNS, play_session.ROWS)
        self.stream = play_session.pyte.Stream(self.screen)
        self.encoding = "cp437"
        self.decoder = codecs.getincrementaldecoder(self.encoding)(errors="replace")
        self.raw = b""
        self.status = None
        self.received = 0
        self.pending = b""  # the start of a telnet command split between reads

    def listener(self):
        """The socket the caller listens on; the connection takes its buffer sizes."""
        return socket.socket(socket.AF_INET, socket.SOCK_STREAM)

    def launcher_options(self):
        """The launcher's own options, before its arguments."""
        return []

    def pump(self, timeout):
        self.connection.settimeout(timeout)
        try:
            data = self.connection.recv(65536)
        except socket.timeout:
            return True
        except OSError:
            data = b""
        if not data:
            return False
        self.received += len(data)
        self.feed(self.without_telnet(self.pending + data))
        return True

    def without_telnet(self, data):
        out = bytearray()
        i = 0
        self.pending = b""
        while i < len(data):
            if data[i] != IAC:
                out.append(data[i])
                i += 1
                continue
            if i + 1 >= len(data):
                self.pending = data[i:]
                break
            command = data[i + 1]
            if command == IAC:
                out.append(IAC)
                i += 2
            elif command in (251, 252, 253, 254):  # WILL WONT DO DONT and an option
                if i + 2 >= len(data):
                    self.pending = data[i:]
                    break
                i += 3
            else:
                i += 2
        return bytes(out)

    def send(self, keys):
        self.connection.sendall(keys)

    def finish(self, key):
        deadline = time.monotonic() + play_session.WAIT_SECONDS
        while time.monotonic() < deadline:
            before = self.received
            if not self.pump(0.5):
                break
            if self.received == before:
                self.send(key)
        else:
            raise Failure("the door did not end:\n%s" % "\n".join(self.screen.display))
        self.status = self.process.wait(timeout=60)
        return self.status

    def stop(self):
        if self.status is None:
            self.process.kill()
            self.process.wait()
        self.connection.close()


class PipeDoor(SocketDoor):
    """The door with the caller on its standard input and output."""

    def __init__(self, wine, program, scratch):
        play_session.write_drop_file(scratch)
        windows_dir = "Z:" + scratch.replace("/", "\\")
        options = ["-D", windows_dir + "\\DOOR32.SYS", "-SILENT", "-HTMLBULLETIN", windows_dir + "\\top.html",
                   "-JSONBULLETIN", windows_dir + "\\top.json"]
        self.process = subprocess.Popen([wine, program] + options, cwd=scratch, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, bufsize=0)
        self.screen = play_session.BbsScreen(play_session.COLUMNS, play_session.ROWS)
        self.stream = play_session.pyte.Stream(self.screen)
        self.encoding = "cp437"
        self.decoder = codecs.getincrementaldecoder(self.encoding)(errors="replace")
        self.raw = b""
        self.status = None
        self.received = 0

    def pump(self, timeout):
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            return True
        data = os.read(self.process.stdout.fileno(), 65536)
        if not data:
            return False
        self.received += len(data)
        self.feed(data)
        return True

    def send(self, keys):
        self.process.stdin.write(keys)

    def stop(self):
        if self.status is None:
            self.process.kill()
            self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()


def command_line(usage):
    """WINE DOOR32_LAUNCHER CUBECLMB [--stdio] from the command line, and the line's name."""
    stdio = "--stdio" in sys.argv[1:]
    arguments = [a for a in sys.argv[1:] if a and a != "--stdio"]
    if len(arguments) != 3:
        print(usage)
        sys.exit(2)
    return arguments + [stdio, "windows stdio" if stdio else "windows socket"]


def main():
    wine, launcher, program, stdio, mode = command_line(__doc__)
    scratch = tempfile.mkdtemp(prefix="cube-windows-e2e-")
    started = time.monotonic()
    try:
        door = PipeDoor(wine, program, scratch) if stdio else SocketDoor(wine, launcher, program, scratch)
        try:
            play_session.play(door, "stdio", scratch, "Remote Tester")
        finally:
            door.stop()
    except Failure as failure:
        print("FAILED (%s): %s" % (mode, failure))
        for name in os.listdir(scratch):
            if name.upper().endswith(".LOG"):
                with open(os.path.join(scratch, name), errors="replace") as log:
                    print("%s:\n%s" % (name, log.read()))
        sys.exit(1)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%s: the game took %.1f s under Wine" % (mode, time.monotonic() - started))


if __name__ == "__main__":
    main()
