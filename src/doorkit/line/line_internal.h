#pragma once
// Between the line part's own files.
#include <cstddef>
#include <cstdint>

namespace doorkit {

// Serves what a wait serves: end requests (signals), both sides' input (sysop hot keys
// included), carrier loss, the session, then sends what is buffered and draws the local view.
void ServeLine();
// Sleeps until input arrives on either side, the session has something due, a decoder's ESC
// gap ends, or `limitMs` passes (-1: no limit of its own).
void WaitForInput(std::int32_t limitMs);
// Ends the session when a signal asked for it.
void ServeEndRequests();
// Sends the bytes buffered for the caller, and what the line still keeps, as far as it takes
// them now.
void FlushCaller();
// The most output the line keeps for a caller slow to read before the program waits for room.
inline constexpr std::size_t kMostUnsentOutput = 64 * 1024;
// Waits, serving the session, until the line keeps no more than half of kMostUnsentOutput.
void WaitForRoom();
// Ends the session when the caller has read nothing for the inactivity limit.
void ServeStalledOutput();
// Notes whether the caller has read some of what the system holds for it since the last look
// (the stall's clock then starts again), for a wait that ended without output.
void NoteCallerReading();
// How long a wait may last before ServeStalledOutput must run (-1: no limit).
std::int32_t MsUntilOutputGivenUp();
// What the line still keeps goes out before the door ends, while the caller takes it.
void SendRestBeforeExit();
// Replies to the terminal check still due are read and dropped before the door ends, so that
// they never reach the BBS or the shell after it as typed text.
void DropLateReplies();

}  // namespace doorkit
