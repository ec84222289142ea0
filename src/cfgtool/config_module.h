#pragma once
// The configuration module's run: its menu and the files it writes.
namespace cfgtool {

// Runs the configuration module with its command line; returns the exit code when it ends
// before the editor starts (the usage text, a name it cannot keep, no terminal).
int RunConfigModule(int argc, char** argv);

// The editor on the configuration file `configPath`: start-up, title, menu and option loop,
// the save step. Ends the program.
[[noreturn]] void RunEditor(const char* configPath);

}  // namespace cfgtool
