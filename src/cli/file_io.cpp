/*
 * Reads whole inputs and writes whole outputs, with "-" naming standard input or standard output.
 * Files are written through ReplaceFile. Failures return false with a message that includes the
 * system's error text.
 */
#include "cli/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "flows/replace_file.h"

namespace vordex::cli {
namespace {

std::string Cause(int error_number) { return std::strerror(error_number); }

// Reads 64 KiB chunks until fread returns nothing; ferror then tells a read error apart from end
// of file.
bool ReadStream(std::FILE* stream, std::string& bytes) {
  char chunk[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.append(chunk, n);
  return std::ferror(stream) == 0;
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
  // errno is saved before fclose, which may change it.
  const int cause = errno;
  std::fclose(file);
  if (!read) error = "cannot read " + name + ": " + Cause(cause);
  return read;
}

bool WriteOutput(const std::string& name, std::string_view bytes, std::string& error) {
  if (name != "-") {
    int cause = 0;
    // Any failure other than kReplaced is reported with the cause that ReplaceFile set.
    if (ReplaceFile(name, {bytes}, &cause) == ReplaceResult::kReplaced) return true;
    error = "cannot write " + name + ": " + Cause(cause);
    return false;
  }
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  // The stream state after flush catches a failure of either the write or the flush.
  if (std::cout) return true;
  error = "cannot write to standard output";
  return false;
}

}  // namespace vordex::cli
