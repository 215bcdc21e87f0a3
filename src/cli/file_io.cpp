#include "cli/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace vordex::cli {
namespace {

std::string Cause(int error_number) { return std::strerror(error_number); }

bool ReadStream(std::FILE* stream, std::string& bytes) {
  char chunk[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.append(chunk, n);
  return std::ferror(stream) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Permissions of the new file: those of the file it replaces, or the usual
// ones for a new file.
mode_t NewFileMode(const std::string& name) {
  struct stat existing {};
  if (::stat(name.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteFileReplacing(const std::string& name, std::string_view bytes, std::string& error) {
  const std::filesystem::path target(name);
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot write " + name + ": " + Cause(errno);
    return false;
  }
  bool written = WriteAll(fd, bytes) && ::fchmod(fd, NewFileMode(name)) == 0 && ::fsync(fd) == 0;
  int cause = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    cause = errno;
  }
  if (written && ::rename(temporary.c_str(), name.c_str()) != 0) {
    written = false;
    cause = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    error = "cannot write " + name + ": " + Cause(cause);
  }
  return written;
}

}  // namespace

bool ReadInput(const std::string& name, std::string& bytes, std::string& error) {
  bytes.clear();
  if (name == "-") {
    if (ReadStream(stdin, bytes)) return true;
    error = "cannot read standard input: " + Cause(errno);
    return false;
  }
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read " + name + ": " + Cause(errno);
    return false;
  }
  const bool read = ReadStream(file, bytes);
  const int cause = errno;
  std::fclose(file);
  if (!read) error = "cannot read " + name + ": " + Cause(cause);
  return read;
}

bool WriteOutput(const std::string& name, std::string_view bytes, std::string& error) {
  if (name != "-") return WriteFileReplacing(name, bytes, error);
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  if (std::cout) return true;
  error = "cannot write to standard output";
  return false;
}

}  // namespace vordex::cli
