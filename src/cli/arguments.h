#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flows/open_flow.h"

namespace vordex::cli {

// The options a command accepts.
struct AcceptedOptions {
  bool output = false;     // -o OUT
  bool jobs = false;       // --jobs N
  bool page_mode = false;  // --consultation | --modification
};

struct Arguments {
  std::vector<std::string> operands;
  std::optional<std::string> output;
  int jobs = 1;
  std::optional<OpenMode> page_mode;
};

// Splits a command's arguments into options and operands. "-" is an operand
// (standard input); "--" ends the options. On a usage error returns nothing
// and sets `error`.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, AcceptedOptions accepted,
                                        std::string& error);

}  // namespace vordex::cli
