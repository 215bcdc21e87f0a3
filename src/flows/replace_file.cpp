#include "flows/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace vordex {
namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinkHops = 40;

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

bool WriteParts(int fd, std::initializer_list<std::string_view> parts) {
  return std::all_of(parts.begin(), parts.end(), [fd](std::string_view part) { return WriteAll(fd, part); });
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

// The path that symbolic links at `path` lead to (`path` itself when it is no
// link); a link to nothing leads to where its target would be. False (errno
// set) for a loop of links or an unreadable link.
bool FollowLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 255)) + 2);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (n < 0) return false;
    const std::string link(target.data(), static_cast<std::size_t>(n));
    path = link.empty() || link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// Writes into an existing special file (device, FIFO, terminal) as it is.
ReplaceResult WriteInPlace(const std::string& path, std::initializer_list<std::string_view> parts, int& error) {
  // Without O_NONBLOCK, opening a FIFO waits for a reader for ever.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return ReplaceResult::kCreateFailed;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  bool written = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteParts(fd, parts);
  if (!written) error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  return written ? ReplaceResult::kReplaced : ReplaceResult::kWriteFailed;
}

// Flushes the folder's entries (the rename) to the disk. A file system that
// cannot flush a folder (EINVAL) has nothing to flush.
bool SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int cause = errno;
  ::close(fd);
  errno = cause;
  return synced;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& path, std::initializer_list<std::string_view> parts, int* cause) {
  int ignored = 0;
  int& error = cause != nullptr ? *cause : ignored;

  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
    return WriteInPlace(path, parts, error);

  std::string target = path;
  if (!FollowLinks(target)) {
    error = errno;
    return ReplaceResult::kCreateFailed;
  }
  const std::string directory = DirectoryOf(target);
  std::string temporary = directory + "/.vordex7021-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = errno;
    return ReplaceResult::kCreateFailed;
  }
  bool written = WriteParts(fd, parts) && ::fchmod(fd, NewFileMode(target)) == 0 && ::fsync(fd) == 0;
  if (!written) error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return ReplaceResult::kWriteFailed;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    return ReplaceResult::kCreateFailed;
  }
  if (!SyncDirectory(directory)) {
    // The new file is in place, but its name may not survive a power cut.
    error = errno;
    return ReplaceResult::kWriteFailed;
  }
  return ReplaceResult::kReplaced;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vordex
