/*
 * Gives programs the Door... names for system services and passes each call straight on to the
 * platform layer, keeping no state of its own. The only change made on the way is that a directory
 * the platform cannot tell becomes an empty string, so callers test for empty.
 */
#include "doorkit/door_system.h"

#include "doorkit/platform/process.h"
#include "doorkit/platform/random_source.h"

std::string DoorCurrentDirectory() { return doorkit::CurrentDirectory().value_or(""); }
std::string DoorProgramDirectory() { return doorkit::ProgramDirectory().value_or(""); }
bool DoorHasTerminal() { return doorkit::StandardStreamsAreTerminals(); }
bool DoorIsExecutable(const std::string& path) { return doorkit::IsExecutableFile(path); }
bool DoorMakeExecutable(const std::string& path) { return doorkit::MakeExecutable(path); }
bool DoorRunsOnWindows() { return doorkit::RunsOnWindows(); }
void DoorOpenClosedStandardStreams() { doorkit::OpenClosedStandardStreams(); }
void DoorWriteStandardOutput(std::string_view text) { doorkit::WriteStandardOutput(text); }
void DoorWriteStandardError(std::string_view text) { doorkit::WriteStandardError(text); }
bool DoorSystemRandomBytes(std::span<unsigned char> into) { return doorkit::SystemRandomBytes(into); }
