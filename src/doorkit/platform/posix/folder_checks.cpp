/*
 * Tests by trying whether a folder takes new files and whether a file can be opened for appending;
 * an empty answer means no obstacle was found.
 */
#include "doorkit/platform/folder_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "doorkit/platform/private_names.h"

namespace doorkit {

std::string WhyFolderUnwritable(const std::string& directory) {
  const std::string path = PrivateNameFor(directory + "/DOORTEST.TMP");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot make a file there: ") + std::strerror(errno);
  std::string why;
  if (::write(fd, "\n", 1) != 1) why = std::string("cannot write a file there: ") + std::strerror(errno);
  // Some file systems report a failed write only at close. The first reason found is kept.
  if (::close(fd) != 0 && why.empty()) why = std::string("cannot write a file there: ") + std::strerror(errno);
  if (::unlink(path.c_str()) != 0 && why.empty()) why = std::string("cannot remove a file there: ") + std::strerror(errno);
  return why;
}

std::string WhyNotAppendable(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging on a pipe without a reader. Without O_CREAT a missing
  // file stays missing, and counts as no obstacle.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? "" : std::strerror(errno);
  struct stat st {};
  const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return plain ? "" : "it is not a plain file";
}

}  // namespace doorkit
