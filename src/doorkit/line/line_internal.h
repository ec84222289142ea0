#pragma once
// Between the line part's own files.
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
// Sends the bytes buffered for the caller.
void FlushCaller();

}  // namespace doorkit
