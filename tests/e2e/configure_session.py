#!/usr/bin/python3
"""Configures the game with the real cbcfg on a pseudo-terminal, then starts the game through the
launcher that cbcfg wrote.

  configure_session.py CBCFG

In a scratch working directory: cbcfg without a terminal refuses to start; then on an 80 x 25
pseudo-terminal the title, the menu (values at their positions and in their colours), edits of
several options, Q and the notice are read back with an independent emulator (pyte). The files
are checked, and ccb1.sh, started from another directory with options of the BBS's own, runs the
game installed beside cbcfg in the scratch directory with the games per day that were set.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyte

from play_session import BbsScreen, Door, Failure

GREY = "white"  # pyte's name for ANSI colour 7


class BlinkingScreen(BbsScreen):
    """Keeps blink, which pyte lacks, in the italics flag."""

    def select_graphic_rendition(self, *attrs):
        super().select_graphic_rendition(*[{5: 3, 25: 23}.get(a, a) for a in attrs])


def start(argv, cwd, env):
    door = Door(argv, cwd, "utf-8", env)
    door.screen = BlinkingScreen(80, 25)
    door.stream = pyte.Stream(door.screen)
    return door


def colour(door, row, column):
    """Foreground, bright, background and blink of a cell; the terminal's default colours count
    as grey on black, as the local view draws them."""
    char = door.screen.buffer[row - 1][column - 1]
    fg = GREY if char.fg == "default" else char.fg
    bg = "black" if char.bg == "default" else char.bg
    return (fg, char.bold, bg, char.italics)


def expect(door, what, ok):
    if not ok:
        raise Failure("%s; the screen shows:\n%s" % (what, "\n".join(door.screen.display)))


def expect_text(door, row, column, text, fg, bold=False, blink=False):
    shown = door.text(row, column, len(text))
    expect(door, "(%d, %d) shows %r, not %r" % (row, column, shown, text), shown == text)
    for i, c in enumerate(text):
        if c == " ":
            continue
        got = colour(door, row, column + i)
        expect(door, "(%d, %d) %r has colour %s" % (row, column + i, c, got), got == (fg, bold, GREY, blink))


def refuses_without_terminal(program, scratch):
    run = subprocess.run([program, "CUBECLMB.CFG"], cwd=scratch, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
    lines = run.stderr.decode().splitlines()
    if run.returncode != 1 or len(lines) != 1 or run.stdout or os.listdir(scratch):
        raise Failure("without a terminal: exit %d, stderr %r, files %s" % (run.returncode, lines, os.listdir(scratch)))


def configure(program, scratch, env):
    door = start([program, "CUBECLMB.CFG"], scratch, env)
    try:
        door.wait_for("title screen", lambda: "Press Any Key To Continue..." in door.row(20))
        expect_text(door, 20, 27, "Press Any Key To Continue...", "red")
        expect_text(door, 4, 32, "Cubeclimber v1.00", "blue")
        for row, column in ((3, 7), (5, 11), (4, 69), (5, 73)):
            expect(door, "no pip at (%d, %d)" % (row, column), door.text(row, column, 1) == "*")
        expect_text(door, 12, 9, "┌───", "white", bold=True)
        expect_text(door, 13, 9, "│", "blue", bold=True)
        expect_text(door, 14, 9, "└───", "blue")
        expect_text(door, 17, 26, "┴   ┴", "blue")
        door.send(b" ")

        door.wait_for("menu", lambda: "Enter Letter of option" in door.row(21))
        expect_text(door, 3, 57, "Configuration Module", "black")
        expect_text(door, 7, 3, "A.", "black", bold=True)
        expect_text(door, 7, 6, "BBS Directory", "blue")
        expect_text(door, 7, 27, "»", "black")
        expect_text(door, 7, 29, "C:\\BBS", "blue")
        expect_text(door, 9, 6, "Sysop Name", "red")
        expect_text(door, 12, 29, "2", "blue")
        expect_text(door, 12, 45, "I.", "black", bold=True)
        expect_text(door, 12, 70, "1", "blue")
        expect_text(door, 14, 48, "Maximum Door Time", "red")
        expect_text(door, 14, 70, "60", "red")
        expect_text(door, 15, 70, "180", "red")
        expect_text(door, 21, 3, "Enter Letter of option to change or Enter Q to Save and Quit.", "red")

        # A: the BBS directory edited in place; B in lower case; D over its limit; G derives H.
        door.send(b"a")
        door.wait_for("option A's prompt", lambda: "Example: C:\\BBS" in door.row(22))
        door.send(b"\x7f" * 6 + scratch.encode() + b"\r")
        door.wait_for("menu prompt", lambda: "Enter Letter" in door.row(21))
        door.send(b"b" + b"Test Sysop\r")
        door.wait_for("sysop's name", lambda: door.text(9, 29, 10) == "Test Sysop" and "Enter Letter" in door.row(21))
        door.send(b"D\x7f77\r")
        door.wait_for("games per day capped", lambda: door.text(12, 29, 3) == "40 " and "Enter Letter" in door.row(21))
        door.send(b"d\x7f\x7f7\r")
        door.wait_for("games per day", lambda: door.text(12, 29, 3) == "7  " and "Enter Letter" in door.row(21))
        door.send(b"g" + b"bull.ans\r")
        door.wait_for("derived ASCII bulletin", lambda: door.text(18, 29, 6) == "bull. ")
        expect_text(door, 18, 29, "bull.", "blue")
        expect_text(door, 9, 29, "Test Sysop", "red")
        expect_text(door, 7, 29, scratch, "blue")

        door.send(b"q")
        door.wait_for("notice", lambda: "Important!!!" in door.row(2))
        expect_text(door, 2, 33, "Important!!!", "red", blink=True)
        expect_text(door, 6, 10, "MUST", "blue", blink=True)
        expect_text(door, 5, 6, "A batch file named ", "blue")
        expect_text(door, 5, 25, "CCB1.BAT", "red")
        expect_text(door, 9, 26, "ccb1.sh", "red")
        expect_text(door, 14, 26, "Press Any Key To Continue...", "red")
        code = door.finish(b" ")
        if code != 0:
            raise Failure("cbcfg ended with exit code %d" % code)
    finally:
        door.stop()


def check_files(scratch):
    with open(os.path.join(scratch, "CUBECLMB.CFG"), "rb") as f:
        config = f.read()
    for line in (b"\r\nGamesPerDay 7\r\n", b"\r\nSysopName Test Sysop\r\n", b"\r\nASCIIBulletin bull.\r\n"):
        if line not in config:
            raise Failure("the configuration file lacks %r" % line)
    if os.path.getsize(os.path.join(scratch, "CBCFG.SAV")) != 114:
        raise Failure("CBCFG.SAV is not 114 bytes")
    if not os.access(os.path.join(scratch, "ccb1.sh"), os.X_OK):
        raise Failure("ccb1.sh is not executable")


def play_through_launcher(scratch, env):
    days = {time.localtime().tm_mday}
    door = start(["/bin/sh", os.path.join(scratch, "ccb1.sh"), "-L", "-USERNAME", "Sysop", "Tester"], "/", env)
    try:
        door.wait_for("the game's title screen", lambda: "Press Any Key To Continue" in door.row(19))
        door.send(b" ")
        door.wait_for("the game board", lambda: door.text(21, 54, 13) == "Games Left  :" and door.text(21, 68, 8).strip())
        # A new player receives the day's games for every day of the month so far.
        games = int(door.text(21, 68, 8).strip())
        days.add(time.localtime().tm_mday)
        if games not in (7 * day for day in days):
            raise Failure("the game gives %d games, not 7 a day for day %s" % (games, days))
    finally:
        door.stop()
    if not any(n.upper() == "CB-USER.DAT" for n in os.listdir(scratch)):
        raise Failure("the game did not run in the directory where cbcfg ran")


def main():
    program = os.path.abspath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="cube-cfg-e2e-")
    try:
        env = dict(os.environ, TERM="ansi", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        refuses_without_terminal(program, scratch)
        configure(program, scratch, env)
        check_files(scratch)
        play_through_launcher(scratch, env)
        print("cbcfg configured the game and ccb1.sh started it")
    except Failure as failure:
        print("FAILED: %s" % failure)
        sys.exit(1)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
