#!/usr/bin/python3
"""The sysop-side hooks on the real cubeclmb, over pseudo-terminals read back with pyte.

  sysop_hooks.py CUBECLMB

- a remote caller with a sysop console attached (-CONSOLE 1): a split-screen chat typed from
  both sides, then the sysop's shell run on the console's terminal;
- a local-mode chat, where every key is the sysop's;
- the inactivity warning's box appearing over the bet prompt in real time, and going again.
Each door runs in a scratch working directory; the caller's and the console's screens are
compared with each other and with the board as it was before.
"""
import os
import shutil
import sys
import tempfile
import time

from play_session import Door, Failure, write_drop_file

WAIT_SECONDS = 20
BET_PROMPT = "Enter Your Bet"
WAIT_MESSAGE = "The sysop has gone to the system prompt; please wait a moment..."


def rows(door, last=23):
    return [door.row(n) for n in range(1, last + 1)]


def shown(doors):
    return "\n\n".join("\n".join(d.screen.display) for d in doors)


def wait(doors, what, predicate):
    """Feeds every door's output to its screen until `predicate` holds."""
    deadline = time.monotonic() + WAIT_SECONDS
    while not predicate():
        if time.monotonic() > deadline:
            raise Failure("no %s; the screens show:\n%s" % (what, shown(doors)))
        for door in doors:
            if not door.pump(0.05):
                raise Failure("a door ended waiting for %s:\n%s" % (what, shown(doors)))


def check(what, ok, doors):
    if not ok:
        raise Failure("%s; the screens show:\n%s" % (what, shown(doors)))


def colours(door, row, column):
    cell = door.screen.buffer[row - 1][column - 1]
    return cell.fg, cell.bg


def cursor_of(door):
    return door.screen.cursor.y + 1, door.screen.cursor.x + 1


def at_board(door, doors):
    wait(doors, "bet prompt", lambda: BET_PROMPT in door.row(19) and door.text(22, 33, 1) == "»")


def start_remote_caller(scratch, env, doors):
    write_drop_file(scratch)
    caller = Door([PROGRAM, "-D", os.path.join(scratch, "DOOR32.SYS")], scratch, "cp437", env)
    doors.append(caller)
    wait(doors, "ANSI question", lambda: any("support ANSI graphics? (Y/N)" in r for r in caller.screen.display))
    caller.send(b"y")
    wait(doors, "title screen", lambda: "Press Any Key To Continue" in caller.row(19))
    caller.send(b" ")
    at_board(caller, doors)
    return caller


def chat_and_shell_from_the_console(scratch, env):
    doors = []
    try:
        caller = start_remote_caller(scratch, env, doors)
        wait(doors, "console socket", lambda: os.path.exists(os.path.join(scratch, "door1.sock")))
        console_env = dict(env, SHELL="/bin/sh", PS1="sysop-shell$ ")
        console = Door([PROGRAM, "-CONSOLE", "1"], scratch, "utf-8", console_env)
        doors.append(console)
        wait(doors, "the board on the console", lambda: rows(console) == rows(caller))
        board = rows(caller)
        cursor = cursor_of(caller)

        console.send(b"\x1bc")
        header = " Top : Remote Tester    Bottom : Sysop"
        wait(doors, "chat header", lambda: caller.row(12).startswith(header) and console.row(12).startswith(header))
        caller.send(b"Hello sysop")
        wait(doors, "caller's words", lambda: caller.row(1).startswith("Hello sysop"))
        console.send(b"Hi caller")
        wait(doors, "sysop's words", lambda: caller.row(13).startswith("Hi caller"))
        caller.send(b", bye\x1b")  # the caller's Escape ends nothing
        console.send(b"!")
        wait(doors, "both halves", lambda: caller.row(1).startswith("Hello sysop, bye")
             and caller.row(13).startswith("Hi caller!") and rows(console) == rows(caller))
        check("the caller's half is red on grey", colours(caller, 1, 1) == ("red", "white"), doors)
        check("the sysop's half is blue on grey", colours(caller, 13, 1) == ("blue", "white"), doors)
        check("the header is a blue bar", colours(caller, 12, 70)[1] == "blue", doors)

        console.send(b"\x1b")
        wait(doors, "the board and its cursor after the chat",
             lambda: rows(caller) == board and rows(console) == board and cursor_of(caller) == cursor)

        console.send(b"\x1bj")
        wait(doors, "the wait message", lambda: caller.row(1).startswith(WAIT_MESSAGE))
        check("the caller's screen is otherwise blank", all(not r.strip() for r in rows(caller, 25)[1:]), doors)
        check("the wait message is bright red", colours(caller, 1, 1)[0] == "red", doors)
        wait(doors, "the shell's prompt", lambda: any("sysop-shell$" in r for r in console.screen.display))
        console.send(b"exit\r")
        wait(doors, "the board and its cursor after the shell",
             lambda: rows(caller) == board and rows(console) == board and cursor_of(caller) == cursor)
        print("console: chat both ways and the shell; the board came back after each")
    finally:
        for door in reversed(doors):
            door.stop()


def local_chat(scratch, env):
    door = Door([PROGRAM, "-L", "-USERNAME", "Local", "Tester"], scratch, "utf-8", env)
    try:
        wait([door], "title screen", lambda: "Press Any Key To Continue" in door.row(19))
        door.send(b" ")
        at_board(door, [door])
        board = rows(door)
        door.send(b"\x1bc")
        wait([door], "chat header", lambda: door.row(12).startswith(" Top : Local Tester    Bottom : Sysop"))
        door.send(b"All mine")
        wait([door], "the sysop's words", lambda: door.row(13).startswith("All mine"))
        check("the caller's half stays empty", all(not r.strip() for r in rows(door, 11)), [door])
        door.send(b"\x1b")
        wait([door], "the board after the chat", lambda: rows(door) == board)
        print("local: the sysop's keys fill the bottom half; the board came back")
    finally:
        door.stop()


def time_box_at_the_bet_prompt(scratch, env):
    # The warning comes 10 seconds before the limit: after 5 idle seconds.
    with open(os.path.join(scratch, "door.cfg"), "w") as f:
        f.write("InactivityTimeout 15\r\n")
    doors = []
    try:
        caller = start_remote_caller(scratch, env, doors)
        board = rows(caller)
        text = "WARNING: Inactivity timeout in 10 seconds, press a key now to remain online."
        wait(doors, "the warning box", lambda: caller.text(12, 3, 76) == text)
        shown_at = time.monotonic()
        check("the box's frame", caller.text(10, 2, 78) == "┌" + "─" * 76 + "┐"
              and caller.text(14, 2, 78) == "└" + "─" * 76 + "┘", doors)
        check("the box's colours", colours(caller, 12, 3) == ("cyan", "blue"), doors)
        caller.send(b"4")  # waits until the box has gone, then counts as activity
        wait(doors, "the board back", lambda: rows(caller)[9:14] == board[9:14])
        check("the box stayed its eight seconds", time.monotonic() - shown_at > 7, doors)
        wait(doors, "the typed digit", lambda: caller.text(22, 35, 7) == "4      ")
        caller.send(b"\r")
        wait(doors, "the guess prompt", lambda: "Next Die Will Be" in caller.row(19))
        print("time box: shown over the bet prompt for eight seconds, then the board as before")
    finally:
        for door in doors:
            door.stop()


def main():
    global PROGRAM
    PROGRAM = os.path.abspath(sys.argv[1])
    env = dict(os.environ, TERM="ansi", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    for scenario in (chat_and_shell_from_the_console, local_chat, time_box_at_the_bet_prompt):
        scratch = tempfile.mkdtemp(prefix="cube-hooks-e2e-")
        try:
            scenario(scratch, env)
        except Failure as failure:
            print("FAILED (%s): %s" % (scenario.__name__, failure))
            sys.exit(1)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
