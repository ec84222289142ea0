#pragma once
// The terminal or console window the door runs in, as the kit leaves it.
namespace doorkit {

// Puts back every terminal the kit changed (its mode, and the console's code page). Safe to
// call more than once and from a signal handler.
void RestoreTerminals();

}  // namespace doorkit
