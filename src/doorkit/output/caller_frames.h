#pragma once
// The caller's screen as frames. The output operations change the program's screen only; the
// kit sends the caller the difference between what its screen shows and the program's screen
// as one frame, at every wait and whenever the program has written more than a few screens'
// worth without waiting. Plain terminals (no ANSI, no AVATAR) get the program's text as it is.
// Frames use what the caller's terminal does beyond the ANSI.SYS subset (as the terminal check
// found it; nothing with -ANSISYS), weigh UTF-8 characters at their length on the line, and keep
// to the rows the terminal has where its height (24 rows or more) is known; nothing they send
// scrolls the caller's screen unless the program's own screen scrolls.
#include <optional>
#include <string>
#include <string_view>

#include "doorkit/render/render.h"

namespace doorkit {

// The codes the caller's terminal takes: ANSI when it has ANSI, AVATAR when it has AVATAR
// only, none when it has neither (then only plain text is sent).
std::optional<Repertoire> CallerRepertoire();

// Sends the frame: the cheapest bytes that make the caller's screen the program's. Nothing
// when the program's screen has not changed since the last frame.
void SendCallerFrame();
// The program's screen has changed; `cellsWritten` characters count towards an early frame.
void NoteProgramScreenChanged(int cellsWritten = 0);

// Sends bytes to the caller as they are, after the pending frame, and tracks them in the
// caller's model: bytes for the caller alone (a RIP screen, a query), and plain terminals'
// text. After an ED 2 the caller's cursor is sent home, as the model has it, unless the bytes
// after it place the cursor.
void SendToCallerTracked(std::string_view bytes);
// The caller's screen is no longer known (bytes went out that the model cannot follow, or the
// encoding changed): the next frame draws it whole.
void RedrawCallerScreen();
// The caller's terminal shows a rendition of its own of the program's screen as it is now (a
// RIP screen beside its text rendition): the model takes the program's screen as shown, with
// cursor and colour unsure.
void TakeCallerAsShown();
// The codes that put the caller's terminal back to ASCII where frames may shift it to the DEC
// line-drawing set and it may not draw ASCII now (bytes for the caller alone shifted it, or
// went out unfollowed); empty otherwise. For the end of the session: the BBS's text after it.
std::string PlainCharacterSetForCaller();

}  // namespace doorkit
