#pragma once
// Whole files and directories as the session reads them: drop files, the configuration file,
// the log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit {

// The bytes of a regular file, at most `mostBytes` of them; nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t mostBytes);

bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

struct DirectoryEntry {
  std::string name;
  std::int64_t modifiedNs;  // time of the last change
};
// The regular files of a directory.
std::vector<DirectoryEntry> ListRegularFiles(const std::string& directory);

// Appends `text` to a file in one write, creating it (mode 0666 less the umask). False on failure.
bool AppendToFile(const std::string& path, std::string_view text);

// Writes to standard error or standard output directly (before and outside the session).
void WriteStandardError(std::string_view text);
void WriteStandardOutput(std::string_view text);

}  // namespace doorkit
