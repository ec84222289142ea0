#pragma once
// The local view: the program's screen with the kit's status line over it, drawn on the
// sysop's console (the local terminal or an attached sysop console) as a difference from what
// the console shows.
namespace doorkit {

// Brings the console to the local view (nothing without a console, or when nothing changed).
void DrawLocalView();

}  // namespace doorkit
