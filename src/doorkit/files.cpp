/*
 * Gives programs global Door functions by handing each call to its counterpart in the doorkit
 * namespace, keeping no state between calls. Only the replacement does more: it reduces a detailed
 * outcome to true or false and, on request, a message.
 */
#include "doorkit/files.h"

#include "doorkit/file_failures.h"
#include "doorkit/platform/directories.h"
#include "doorkit/platform/files.h"
#include "doorkit/platform/replace_file.h"

DoorFileKind DoorFileKindOf(const std::string& path) { return doorkit::KindOf(path); }
const char* DoorFileKindName(DoorFileKind kind) { return doorkit::KindName(kind); }
std::string DoorResolveFileName(std::string_view path) { return doorkit::ResolveFileName(path); }
bool DoorSameFileName(std::string_view a, std::string_view b) { return doorkit::SameFileName(a, b); }

std::optional<std::string> DoorReadFile(const std::string& path, std::size_t mostBytes) {
  return doorkit::ReadFileBytes(path, mostBytes);
}
// DoorReadFile gives no reason, so this asks separately: the answer describes the file at this
// call, and can be empty if the file has become readable since a failed read.
std::string DoorWhyUnreadable(const std::string& path) { return doorkit::WhyUnreadable(path); }

bool DoorReplaceFile(std::string_view path, std::string_view bytes, std::string* failure) {
  const doorkit::ReplaceOutcome outcome = doorkit::ReplaceFileWhole(path, bytes);
  // On success `failure` keeps its old text, so callers must go by the return value.
  if (!outcome && failure) *failure = doorkit::ReplaceFailureText(outcome);
  return static_cast<bool>(outcome);
}

bool DoorAppendToFile(const std::string& path, std::string_view text) { return doorkit::AppendToFile(path, text); }
bool DoorRemoveFile(const std::string& path) { return doorkit::RemoveFile(path); }
bool DoorMoveFile(const std::string& from, const std::string& to) { return doorkit::MoveFileTo(from, to); }
bool DoorEveryoneMayRead(const std::string& path) { return doorkit::EveryoneMayRead(path); }
std::string DoorWhyCannotMakeFileBeside(std::string_view path) { return doorkit::WhyCannotMakeFileBeside(path); }

bool DoorIsFolder(const std::string& path) { return doorkit::IsDirectory(path); }
bool DoorMakeFolders(const std::string& path) { return doorkit::MakeDirectories(path); }
std::vector<DoorFolderEntry> DoorListFiles(const std::string& folder) { return doorkit::ListRegularFiles(folder); }
