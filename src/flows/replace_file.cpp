#include "flows/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vordex {
namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Permissions of the new file: those of the file it replaces, or the usual
// ones for a new file.
mode_t NewFileMode(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& path, std::initializer_list<std::string_view> parts, int* cause) {
  int ignored = 0;
  int& error = cause != nullptr ? *cause : ignored;
  std::string temporary = DirectoryOf(path) + "/.vordex7021-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = errno;
    return ReplaceResult::kCreateFailed;
  }
  bool written = std::all_of(parts.begin(), parts.end(), [fd](std::string_view part) { return WriteAll(fd, part); }) &&
                 ::fchmod(fd, NewFileMode(path)) == 0 && ::fsync(fd) == 0;
  if (!written) error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return ReplaceResult::kWriteFailed;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    return ReplaceResult::kCreateFailed;
  }
  return ReplaceResult::kReplaced;
}

}  // namespace vordex
