#pragma once

#include <string>
#include <string_view>

namespace vordex::cli {

// Reads every byte of the file `name`, or of standard input for "-". On
// failure sets `error` to a sentence naming the file and the cause.
bool ReadInput(const std::string& name, std::string& bytes, std::string& error);

// Writes `bytes` to standard output (`name` "-") or to the file `name`. A file
// is written under a temporary name in its directory and renamed into place
// only when complete, so a failed write leaves an earlier file untouched.
bool WriteOutput(const std::string& name, std::string_view bytes, std::string& error);

}  // namespace vordex::cli
