#pragma once
// The configuration module's run: its menu and the files it writes.
namespace cfgtool {

// Runs the configuration module; returns the exit code.
int RunConfigModule(int argc, char** argv);

}  // namespace cfgtool
