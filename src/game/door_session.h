#pragma once
// The game program's session: from the start of the door to the end of play.
namespace game {

// Runs one caller's session; ends the program.
[[noreturn]] void RunDoorSession(int argc, char** argv);

}  // namespace game
