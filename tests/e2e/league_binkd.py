#!/usr/bin/python3
"""The league between three boards over Debian's binkd on loopback ports, end to end.

  league_binkd.py CUBECLMB CBLEAGUE

A hub (which plays too) and two members, each in a scratch folder with its own binkd and
session passwords. The members' month goes out with `cbleague send`, each member's binkd polls
the hub (`binkd -p -P`), the hub runs `cbleague hub`, the members poll again and run
`cbleague receive`; then a caller on member A presses L on the title and the screen (read with
pyte) shows the players of A, B and the hub ranked together with their boards' names. Then a
tampered score file and one from a board that is no member are sent the same way: both end in
the hub's bad/ folder and the standings stay as they were. Prints the figures of the run.
"""
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_session import Door, Failure, write_drop_file  # noqa: E402

HUB, ALPHA, BRAVO = "2:250/1", "2:250/10", "2:250/20"
KEYS = {ALPHA: "alpha-shared-key-0123", BRAVO: "bravo-shared-key-4567"}
PASSWORDS = {ALPHA: "alphapw", BRAVO: "bravopw"}
STEMS = {ALPHA: "9B17F3D4"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def player_file(folder, month, day, year, players):
    def record(name, date, money):
        return struct.pack("<40s15si3h", name.encode("cp437"), date.encode(), money, 5, 0, 0)
    date = "%2d-%2d-%4d" % (month, day, year)
    data = record("", date, 0) + b"".join(record(n, date, m) for n, m in players)
    with open(os.path.join(folder, "CB-USER.DAT"), "wb") as f:
        f.write(data)


class Board:
    def __init__(self, root, name, address, port, hub_port):
        self.name, self.address, self.port = name, address, port
        self.folder = os.path.join(root, name)
        for sub in ("outbound", "inbound", "tmp"):
            os.makedirs(os.path.join(self.folder, sub))
        self.outbound, self.inbound = os.path.join(self.folder, "outbound"), os.path.join(self.folder, "inbound")
        lines = ["domain fidonet %s 2" % self.outbound,
                 "address %s@fidonet" % address,
                 'sysname "%s"' % name, 'sysop "Sysop"', 'location "Loopback"', "nodeinfo 9600,TCP,BINKP",
                 "inbound %s" % self.inbound, "inbound-nonsecure %s/insecure" % self.folder,
                 "temp-inbound %s" % os.path.join(self.folder, "tmp"),
                 "iport %d" % port, "oport %d" % port, "bindaddr 127.0.0.1",
                 "log %s" % os.path.join(self.folder, "binkd.log"), "loglevel 4", "conlog 0",
                 "pid-file %s" % os.path.join(self.folder, "binkd.pid"),
                 "try 1", "hold 0", "call-delay 1", "rescan-delay 1"]
        os.makedirs(os.path.join(self.folder, "insecure"))
        if address == HUB:
            lines += ["node %s@fidonet - %s" % (a, PASSWORDS[a]) for a in (ALPHA, BRAVO)]
        else:
            lines += ["node %s@fidonet 127.0.0.1:%d %s" % (HUB, hub_port, PASSWORDS[address])]
        self.config = os.path.join(self.folder, "binkd.cfg")
        with open(self.config, "w") as f:
            f.write("\n".join(lines) + "\n")

    def league(self, text):
        base = ["LeagueName Loopback League", "BoardName %s" % self.name, "BoardAddress %s" % self.address,
                "HubAddress %s" % HUB, "Outbound %s" % self.outbound, "Inbound %s" % self.inbound]
        with open(os.path.join(self.folder, "LEAGUE.CFG"), "w") as f:
            f.write("\r\n".join(base + text) + "\r\n")


def cbleague(program, board, command):
    done = subprocess.run([program, command, board.folder], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise Failure("cbleague %s on %s: exit %d: %s" % (command, board.name, done.returncode, done.stderr))
    return done.stdout.strip()


def poll(board):
    """The member's binkd calls the hub once and exits when the session is over."""
    subprocess.run(["binkd", "-p", "-P", HUB, board.config], capture_output=True, timeout=60, check=True)


def wire_bytes(board):
    """Bytes of the league's files that the member's binkd logged as sent and received."""
    total = 0
    for line in open(os.path.join(board.folder, "binkd.log"), errors="replace"):
        if ("sent: " in line or "rcvd: " in line) and ("%s." % STEMS.get(board.address, "") in line or ".S" in line or ".L" in line):
            parts = line.split("(")
            if len(parts) > 1:
                try:
                    total += int(parts[1].split(",")[0])
                except ValueError:
                    pass
    return total


def show_league(program, board):
    """A caller on `board` presses L on the title; the screen's rows."""
    write_drop_file(board.folder)
    env = dict(os.environ, TERM="ansi", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    door = Door([program, "-D", os.path.join(board.folder, "DOOR32.SYS"), "-SILENT"], board.folder, "cp437", env)
    try:
        door.wait_for("ANSI question", lambda: any("(Y/N)" in r for r in door.screen.display))
        door.send(b"y")
        door.wait_for("title offering L", lambda: "L: League" in door.row(19))
        door.send(b"L")
        door.wait_for("league standings", lambda: "Loopback League" in door.row(3))
        rows = list(door.screen.display)
        door.send(b" ")
        door.wait_for("title again", lambda: "L: League" in door.row(19))
        return rows
    finally:
        door.stop()


def main():
    door_program, league_program = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("binkd"):
        raise SystemExit("binkd is not installed (scripts/install-deps.sh installs it)")
    root = tempfile.mkdtemp(prefix="cube-league-e2e-")
    server = None
    try:
        hub_port = free_port()
        hub = Board(root, "Hub", HUB, hub_port, hub_port)
        alpha = Board(root, "Alpha", ALPHA, free_port(), hub_port)
        bravo = Board(root, "Bravo", BRAVO, free_port(), hub_port)
        hub.league(["Member %s Alpha BBS %s" % (ALPHA, KEYS[ALPHA]), "Member %s Bravo BBS %s" % (BRAVO, KEYS[BRAVO]),
                    "Member %s Hub BBS" % HUB])
        alpha.league(["HubKey %s" % KEYS[ALPHA]])
        bravo.league(["HubKey %s" % KEYS[BRAVO]])
        t = time.localtime()
        player_file(hub.folder, t.tm_mon, t.tm_mday, t.tm_year, [("Hal Hub", 7000)])
        player_file(alpha.folder, t.tm_mon, t.tm_mday, t.tm_year, [("Ann Alpha", 9000), ("Remote Tester", 100)])
        player_file(bravo.folder, t.tm_mon, t.tm_mday, t.tm_year, [("Bea Bravo", 8000)])

        server = subprocess.Popen(["binkd", "-s", hub.config], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", hub_port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise Failure("the hub's binkd does not listen")
                time.sleep(0.1)

        start = time.monotonic()
        for member in (alpha, bravo):
            cbleague(league_program, member, "send")
            poll(member)
        print("hub:", cbleague(league_program, hub, "hub"))
        for member in (alpha, bravo):
            poll(member)
            print(member.name + ":", cbleague(league_program, member, "receive"))
        seconds = time.monotonic() - start

        rows = show_league(door_program, alpha)
        screen = "\n".join(rows)
        order = [("Ann Alpha", "Alpha BBS"), ("Bea Bravo", "Bravo BBS"), ("Hal Hub", "Hub BBS"), ("Remote Tester", "Alpha BBS")]
        places = [r for r in rows if "»" in r]
        for i, (name, board) in enumerate(order):
            if name not in places[i] or board not in places[i]:
                raise Failure("place %d is not %s of %s:\n%s" % (i + 1, name, board, screen))

        # A tampered score file (money changed, signature as it was) and one from no member.
        before = open(os.path.join(alpha.folder, "LEAGUE.DAT"), "rb").read()
        cbleague(league_program, alpha, "send")
        out = os.path.join(alpha.folder, "league", "out")
        name = os.listdir(out)[0]
        path = os.path.join(out, name)
        text = open(path).read().replace("Player 9000\t", "Player 99000\t")
        open(path, "w").write(text)
        stranger = text.replace("From 2:250/10", "From 2:250/99")
        open(os.path.join(out, "ABCDEF12.S" + name[-2:]), "w").write(stranger)
        with open(os.path.join(alpha.outbound, "00fa0001.flo"), "a") as f:
            f.write("^%s\r\n" % os.path.join(out, "ABCDEF12.S" + name[-2:]))
        poll(alpha)
        print("hub:", cbleague(league_program, hub, "hub"))
        bad = sorted(os.listdir(os.path.join(hub.inbound, "bad")))
        if len(bad) != 2:
            raise Failure("the hub's bad/ holds %s" % bad)
        log = open(os.path.join(hub.folder, "LEAGUE.LOG")).read()
        for reason in ("its signature does not match", "not a member of the league"):
            if reason not in log:
                raise Failure("the hub's log has no '%s':\n%s" % (reason, log))
        poll(alpha)
        cbleague(league_program, alpha, "receive")
        if open(os.path.join(alpha.folder, "LEAGUE.DAT"), "rb").read() != before:
            raise Failure("the standings changed after the bad files")
        print(cbleague(league_program, alpha, "status"))
        print("figures: %.2f s from the first send to the standings on every board; league files on the wire: "
              "alpha %d bytes, bravo %d bytes" % (seconds, wire_bytes(alpha), wire_bytes(bravo)))
    finally:
        if server:
            server.terminate()
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
        shutil.rmtree(root, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        raise SystemExit("league_binkd: %s" % failure)
