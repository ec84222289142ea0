#pragma once
// What a caller's terminal does beyond the ANSI.SYS subset, as the terminal check found it.
// A terminal that never said, or that the sysop forces to the subset, has none of them.

namespace doorkit {

struct TerminalAbilities {
  bool repeatCharacter = false;   // REP: CSI n b repeats the last character drawn
  bool eraseCharacters = false;   // ECH: CSI n X blanks n cells from the cursor
  bool scrollRegion = false;      // DECSTBM (CSI t;b r) with line feed and reverse index inside it
  // The DEC Special Graphics set, designated into G1 (ESC ) 0) and shifted to with SO and back
  // with SI, draws its line pieces in UTF-8 mode too: a byte each where UTF-8 takes three.
  // Used for UTF-8 callers only.
  bool decLineDrawing = false;

  bool Any() const { return repeatCharacter || eraseCharacters || scrollRegion || decLineDrawing; }
};

}  // namespace doorkit
