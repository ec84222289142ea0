#pragma once
// The game program's session: from the start of the door to the end of play.
namespace game {

// Runs one caller's session; ends the program.
[[noreturn]] void RunDoorSession(int argc, char** argv);

// The parts of the session after the kit has started, in their order.
void PrepareDoorControl();     // program name, hooks and configuration reading
void SetSessionSwitches();     // chat-ended text, page pauses and the status title line
void CheckAnsi();              // asks the caller when no ANSI terminal was detected
void ShowTitle();              // the title screen, and the user count after "~"
void ShowBoard();              // the game board with the player's statistics
[[noreturn]] void PlayGames();  // the games loop, to the end of play

}  // namespace game
