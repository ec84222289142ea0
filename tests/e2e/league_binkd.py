#!/usr/bin/python3
"""The league between three boards over Debian's binkd on loopback ports, end to end.

  league_binkd.py CUBECLMB CBLEAGUE

A hub (which plays too) and two members, each in a scratch folder with its own binkd and
session passwords. On each board a caller plays a game (the door on pipes); the members' month goes out with `cbleague send`, each member's binkd polls
the hub (`binkd -p -P`), the hub runs `cbleague hub`, the members poll again and run
`cbleague receive`; then a caller on member A presses L on the title and the screen (read with
pyte) shows the players of A, B and the hub ranked together with their boards' names. Then a
tampered score file and one from a board that is no member are sent the same way: both end in
the hub's bad/ folder and the standings stay as they were. Prints the figures of the run.
"""
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_session import Door, Failure  # noqa: E402

HUB, ALPHA, BRAVO = "2:250/1", "2:250/10", "2:250/20"
KEYS = {ALPHA: "alpha-shared-key-0123", BRAVO: "bravo-shared-key-4567"}
PASSWORDS = {ALPHA: "alphapw", BRAVO: "bravopw"}
# Debian puts binkd in /usr/sbin, which a user's PATH may lack.
BINKD = shutil.which("binkd") or "/usr/sbin/binkd"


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
        self.caller = "Caller " + name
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
    subprocess.run([BINKD, "-p", "-P", HUB, board.config], capture_output=True, timeout=60, check=True)


def wire_bytes(board):
    """The bytes of files that the member's binkd sessions sent and received so far, from the
    "S/R: 1/0 (289/0 bytes)" of each session's last log line."""
    total = 0
    for line in open(os.path.join(board.folder, "binkd.log"), errors="replace"):
        found = re.search(r"S/R: \d+/\d+ \((\d+)/(\d+) bytes\)", line)
        if found:
            total += int(found.group(1)) + int(found.group(2))
    return total


def start_door(program, board):
    """The door for the board's caller on pipes (DOOR32.SYS, the caller on standard input and
    output), past the ANSI question."""
    lines = ["2", "-1", "38400", board.name, "1", board.caller, board.caller, "20", "60", "0", "1"]
    with open(os.path.join(board.folder, "DOOR32.SYS"), "w") as f:
        f.write("\r\n".join(lines) + "\r\n")
    env = dict(os.environ, TERM="ansi", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    door = Door([program, "-D", os.path.join(board.folder, "DOOR32.SYS"), "-SILENT"], board.folder, "cp437", env)
    door.wait_for("ANSI question", lambda: any("(Y/N)" in r for r in door.screen.display))
    door.send(b"y")
    return door


def play_small(door):
    """One game of small bets (the least the 13th and 14th bets may be), so that it ends with
    money; guesses from the die before. Returns the money won."""
    for bet in range(1, 15):
        door.wait_for("bet prompt", lambda: "Enter Your Bet" in door.row(19))
        money = int(door.text(19, 40, 8).split()[0]) if bet >= 13 else 0  # the game's money
        amount = 1 if bet < 13 else -(-money // (4 if bet == 13 else 2))
        door.send(str(amount).encode() + b"\r")
        door.wait_for("guess prompt", lambda: "Next Die Will Be" in door.row(19))
        top, left = [(14, 4), (14, 17), (14, 30), (14, 43), (14, 56), (14, 69), (9, 4), (9, 17), (9, 30), (9, 43),
                     (9, 56), (9, 69), (3, 37), (3, 53), (3, 69)][bet - 1]
        pips = sum(door.text(top + r, left, 7).count("*") for r in range(3))
        door.send(b"L" if pips >= 4 else b"H")
    door.wait_for("won box", lambda: "You have won:" in door.box())
    won = int(door.box().split(":")[1].split()[0])
    door.send(b" ")
    return won


def play_on(program, board):
    """The board's caller plays a game, then quits."""
    door = start_door(program, board)
    try:
        door.wait_for("title screen", lambda: "Press Any Key To Continue" in door.row(19))
        door.send(b" ")
        door.wait_for("game board", lambda: "Games Left  :" in door.row(21))
        if play_small(door) <= 0:
            raise Failure("the game on %s ended without money" % board.name)
        door.wait_for("next-game box", lambda: "Press Any Key for the Next" in door.box())
        door.send(b"q")
        if door.finish(b" ") != 0:
            raise Failure("the door on %s ended with exit code %d" % (board.name, door.status))
    finally:
        door.stop()


def players_with_money(board, board_name):
    data = open(os.path.join(board.folder, "CB-USER.DAT"), "rb").read()
    players = []
    for at in range(65, len(data) - 64, 65):
        name = data[at:at + 40].split(b"\0")[0].decode("cp437")
        money = struct.unpack_from("<i", data, at + 55)[0]
        if money > 0:
            players.append((money, name, board_name))
    return players


def show_league(program, board):
    """A caller on `board` presses L on the title; the screen's rows."""
    door = start_door(program, board)
    try:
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
    if not os.access(BINKD, os.X_OK):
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
        alpha.league(["HubKey %s" % KEYS[ALPHA], "AnsiBulletin league.ans", "AsciiBulletin league.asc",
                      "HtmlBulletin league.html", "JsonBulletin league.json"])
        bravo.league(["HubKey %s" % KEYS[BRAVO]])
        t = time.localtime()
        player_file(hub.folder, t.tm_mon, t.tm_mday, t.tm_year, [("Hal Hub", 7000)])
        player_file(alpha.folder, t.tm_mon, t.tm_mday, t.tm_year, [("Ann Alpha", 9000), ("Al Alpha", 100)])
        player_file(bravo.folder, t.tm_mon, t.tm_mday, t.tm_year, [("Bea Bravo", 8000)])

        for board in (hub, alpha, bravo):
            play_on(door_program, board)

        server = subprocess.Popen([BINKD, "-s", hub.config], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        wire = {member.name: wire_bytes(member) for member in (alpha, bravo)}

        rows = show_league(door_program, alpha)
        screen = "\n".join(rows)
        # Equal money: the player of the board whose file was written first (Alpha sent first,
        # then Bravo; the hub's own board entered when the hub ran), a stable sort by money.
        everyone = (players_with_money(alpha, "Alpha BBS") + players_with_money(bravo, "Bravo BBS") +
                    players_with_money(hub, "Hub BBS"))
        everyone.sort(key=lambda p: -p[0])
        places = [r for r in rows if "»" in r and r.split("»")[1].split("│")[0].strip()]
        if len(places) != min(10, len(everyone)):
            raise Failure("%d places shown for %d players:\n%s" % (len(places), len(everyone), screen))
        for row, (money, name, board) in zip(places, everyone):
            if name[:20] not in row or board not in row or str(money) not in row:
                raise Failure("a place is not %s of %s with %d:\n%s" % (name, board, money, screen))

        # The bulletins list the same places.
        listed = json.load(open(os.path.join(alpha.folder, "league.json"), encoding="utf-8"))["players"]
        if [(p["money"], p["name"], p["board"]) for p in listed] != everyone:
            raise Failure("the JSON bulletin lists %r" % listed)
        plain = open(os.path.join(alpha.folder, "league.asc"), encoding="cp437").read()
        if everyone[0][1] not in plain or "Loopback League" not in plain:
            raise Failure("the plain bulletin:\n" + plain)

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
        print("figures: %.2f s from the first send to the standings on every board; files over binkp: "
              "Alpha %d bytes, Bravo %d bytes (a score file up, the standings down)" % (seconds, wire["Alpha"], wire["Bravo"]))
    finally:
        if server:
            server.terminate()
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
        if os.environ.get("CUBE_KEEP_LEAGUE"):
            print("kept", root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        raise SystemExit("league_binkd: %s" % failure)
