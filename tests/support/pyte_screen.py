#!/usr/bin/python3
"""Shows what a terminal makes of a byte stream, with the independent emulator pyte.

Usage: pyte_screen.py [--xterm] [--columns=N] [--rows=N] [--utf8] [--dec-line-drawing] [--avatar] [--cuts=N,N,...] [FILE]
       (standard input without FILE)

Reads CP437 bytes with ANSI codes and prints the 80 x 25 screen they leave:

    cursor ROW COLUMN
    row N CHARS ATTRS        (25 lines)

and with --cuts the same for the screen after each of those many bytes first.

CHARS is the row's 80 CP437 bytes in hexadecimal, ATTRS their 80 PC attributes (background
* 16 + foreground, bright foreground + 8, blink + 128) in hexadecimal. Rows and columns count
from 1. With --text the rows are printed as text instead, for people.

By default the screen behaves as ANSI.SYS and BBS terminals do, where pyte (a VT100-style
emulator) differs: writing column 80 wraps at once, ED 2 and FF clear the screen and home
the cursor, erased and scrolled-in cells take the current colours, ESC[s / ESC[u save and
restore the cursor position. With --xterm pyte's own VT100 behaviour stays (the wrap waits
for the next character, ED 2 leaves the cursor, FF is a line feed): redraws meant for every
terminal must give the same screen both ways. With --columns=N the terminal is N columns wide
(80 and more); the first 80 are printed. With --rows=N it is N rows high (24 and more); the
first 25 are printed, rows beyond the terminal's as blanks. With --utf8 the bytes are UTF-8
rather than CP437. pyte then ignores character set designations and SO/SI, as the terminals
that answer as a VT102 do; with --dec-line-drawing it takes them in UTF-8 too (ESC ) 0 puts
its VT100 graphics set into G1, SO and SI shift to it and back), as xterm-class terminals do.

Beyond ANSI.SYS, as the terminals of today: REP (CSI n b) repeats the last character drawn
(pyte lacks it), ECH (CSI n X) and scrolling regions (DECSTBM, with line feed and reverse index)
are pyte's own, except that the rows a region scrolls in take the current colours, as on
terminals that erase in the background colour.

With --avatar the AVATAR/0 codes (^V^A attribute, ^V^B blink, ^V^C/^D/^E/^F moves, ^V^G
clear to end of line, ^V^H row column, ^V^L clear area, ^Y repeat, ^L clear screen) are translated to ANSI
before pyte sees them.
"""
import sys

import pyte
from pyte import modes

ROWS, COLUMNS = 25, 80
PC_COLOUR = {"black": 0, "blue": 1, "green": 2, "cyan": 3, "red": 4, "magenta": 5, "brown": 6, "white": 7}
ANSI_OF_PC = [0, 4, 2, 6, 1, 5, 3, 7]


class BbsScreen(pyte.Screen):
    """pyte's screen with the BBS conventions listed above. Blink, which pyte lacks, is kept
    in the italics flag (SGR 5 and 25 stand in for 3 and 23)."""

    def __init__(self, xterm, columns=COLUMNS, rows=ROWS):
        super().__init__(columns, rows)
        self.xterm = xterm
        self.saved_position = (0, 0)
        self.last_drawn = None

    def select_graphic_rendition(self, *attrs):
        mapped = []
        for a in attrs:
            if a in (3, 23):
                continue
            mapped.append({5: 3, 25: 23}.get(a, a))
        if attrs and not mapped:
            return
        super().select_graphic_rendition(*mapped)

    def draw(self, data):
        for char in data:
            super().draw(char)
            self.last_drawn = char
            if not self.xterm and self.cursor.x == self.columns and modes.DECAWM in self.mode:
                self.carriage_return()
                self.linefeed()

    def erase_in_display(self, how=0, *args, **kwargs):
        # pyte's own skips the cells of rows that were never written.
        rows = {0: range(self.cursor.y + 1, self.lines), 1: range(self.cursor.y)}.get(how, range(self.lines))
        for y in rows:
            line = self.buffer[y]
            for x in range(self.columns):
                line[x] = self.cursor.attrs
        if how in (0, 1):
            self.erase_in_line(how)
        if how == 2 and not self.xterm:
            self.cursor_position()

    def set_margins(self, top=None, bottom=None, *args, **kwargs):
        # CSI r without parameters (pyte reads it as a top margin of 0) resets the region to
        # the whole screen, as every terminal with regions does, and homes the cursor.
        if not top and not bottom:
            self.margins = None
            self.cursor_position()
            return
        super().set_margins(top, bottom)

    def repeat_last(self, count=1):
        if self.last_drawn is not None:
            self.draw(self.last_drawn * max(count, 1))

    def index(self):
        top, bottom = self.margins or (0, self.lines - 1)
        at_bottom = self.cursor.y == bottom
        super().index()
        if at_bottom and (not self.xterm or self.margins):
            self.fill_line(bottom)

    def reverse_index(self):
        top, bottom = self.margins or (0, self.lines - 1)
        at_top = self.cursor.y == top
        super().reverse_index()
        if at_top and (not self.xterm or self.margins):
            self.fill_line(top)

    def fill_line(self, y):
        line = self.buffer[y]
        for x in range(self.columns):
            line[x] = self.cursor.attrs

    def form_feed(self):
        if self.xterm:
            self.linefeed()
        else:
            self.erase_in_display(2)

    def save_position(self, *args, **kwargs):
        self.saved_position = (self.cursor.y, self.cursor.x)

    def restore_position(self, *args, **kwargs):
        self.cursor.y, self.cursor.x = self.saved_position


class BbsStream(pyte.Stream):
    csi = dict(pyte.Stream.csi, s="save_position", u="restore_position", b="repeat_last")
    basic = dict(pyte.Stream.basic)
    basic["\x0c"] = "form_feed"


def avatar_sgr(a):
    """The SGR codes of PC attribute `a`."""
    return b"\x1b[0;%s%s3%d;4%dm" % (b"1;" if a & 8 else b"", b"5;" if a & 0x80 else b"",
                                    ANSI_OF_PC[a & 7], ANSI_OF_PC[(a >> 4) & 7])


def avatar_to_ansi(data):
    """The AVATAR/0 codes of `data` as ANSI codes."""
    out = bytearray()
    i = 0
    while i < len(data):
        c = data[i]
        if c == 0x19 and i + 2 < len(data):  # ^Y character count
            out += bytes([data[i + 1]]) * data[i + 2]
            i += 3
        elif c == 0x0C:  # clears the screen and homes the cursor on every AVATAR terminal
            out += b"\x1b[2J\x1b[H"
            i += 1
        elif c == 0x16 and i + 1 < len(data):
            command = data[i + 1]
            if command == 0x01 and i + 2 < len(data):
                a = data[i + 2]
                out += avatar_sgr(a)
                i += 3
            elif command == 0x0C and i + 4 < len(data):  # ^V^L attribute rows columns: clear an area
                rows, columns = data[i + 3], data[i + 4]
                out += avatar_sgr(data[i + 2]) + b"\x1b[s" + (b"\x1b[%dX\x1b[B" % columns) * rows + b"\x1b[u"
                i += 5
            elif command == 0x08 and i + 3 < len(data):
                out += b"\x1b[%d;%dH" % (data[i + 2], data[i + 3])
                i += 4
            else:
                out += {0x02: b"\x1b[5m", 0x03: b"\x1b[A", 0x04: b"\x1b[B", 0x05: b"\x1b[D", 0x06: b"\x1b[C",
                        0x07: b"\x1b[K"}.get(command, b"")
                i += 2
        else:
            out.append(c)
            i += 1
    return bytes(out)


def pc_attribute(char):
    fg = PC_COLOUR.get(char.fg, 7)
    bg = PC_COLOUR.get(char.bg, 0)
    if char.reverse:
        fg, bg = bg, fg
    return (0x80 if char.italics else 0) | (bg << 4) | fg | (8 if char.bold else 0)


def print_screen(screen, text):
    print("cursor %d %d" % (screen.cursor.y + 1, min(screen.cursor.x, COLUMNS - 1) + 1))
    for y in range(ROWS):
        if y >= screen.lines:
            print("row %d %s %s" % (y + 1, b" ".hex() * COLUMNS, b"\x07".hex() * COLUMNS))
            continue
        line = screen.buffer[y]
        cells = [line[x] for x in range(COLUMNS)]
        chars = "".join(cell.data or " " for cell in cells).encode("cp437", "replace")
        if text:
            print("%2d %s" % (y + 1, chars.decode("cp437")))
        else:
            print("row %d %s %s" % (y + 1, chars.hex(), bytes(pc_attribute(c) for c in cells).hex()))


def main(argv):
    xterm = "--xterm" in argv
    avatar = "--avatar" in argv
    text = "--text" in argv
    # --cuts=N,N,...: the screen after each of these many bytes as well as at the end
    columns = max([int(a[10:]) for a in argv if a.startswith("--columns=")] or [COLUMNS])
    rows = max([int(a[7:]) for a in argv if a.startswith("--rows=")] or [ROWS])
    encoding = "utf-8" if "--utf8" in argv else "cp437"
    cuts = [int(n) for a in argv if a.startswith("--cuts=") for n in a[7:].split(",") if n]
    files = [a for a in argv if not a.startswith("--")]
    data = open(files[0], "rb").read() if files else sys.stdin.buffer.read()
    # AVATAR codes are translated piece by piece, so that the cuts count the bytes as sent.
    translate = avatar_to_ansi if avatar else (lambda piece: piece)
    screen = BbsScreen(xterm, columns, rows)
    stream = BbsStream(screen)
    stream.use_utf8 = "--dec-line-drawing" not in argv
    # pyte reads text: CP437 bytes become the characters they show; controls stay controls.
    done = 0
    for cut in sorted(cuts):
        stream.feed(translate(data[done:cut]).decode(encoding, "replace"))
        done = max(done, cut)
        print_screen(screen, text)
    stream.feed(translate(data[done:]).decode(encoding, "replace"))
    print_screen(screen, text)


if __name__ == "__main__":
    main(sys.argv[1:])
