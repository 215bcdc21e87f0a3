/*
 * Parses a command's arguments in one left-to-right pass, splitting them into operands and the
 * options this command accepts. An option's value is either attached as "--NAME=VALUE" or taken
 * from the next argument, and the loop index skips past that value. The first problem stops the
 * parse with a message in `error`. Operand counts are left to the caller.
 */
#include "cli/arguments.h"

#include <charconv>

namespace vordex::cli {
namespace {

constexpr int kMaxJobs = 1024;

// The whole text must be a number: "4x", "", " 4" and "+4" fail, "0" and "1025" fail the range
// check, and overflow fails through the error code.
bool ReadJobs(const std::string& text, int& jobs) {
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, jobs);
  return error == std::errc() && last == end && jobs >= 1 && jobs <= kMaxJobs;
}

// The option name of `arg` ("--jobs" of "--jobs=4").
std::string OptionName(const std::string& arg) {
  // Only "--" options are split at '=': "--jobs=4" gives "--jobs", while "-o=out" stays whole and
  // so ends up an unknown option.
  const std::size_t equals = arg.find('=');
  return arg.rfind("--", 0) == 0 && equals != std::string::npos ? arg.substr(0, equals) : arg;
}

// The value of the option at args[i], written "NAME VALUE" or "--NAME=VALUE".
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i, std::string& error) {
  const std::string& arg = args[i];
  const std::string name = OptionName(arg);
  // Attached value: for "--jobs=4" the name has 6 characters, so the value is "4"; "--jobs=" gives
  // an empty value.
  if (name.size() < arg.size()) return arg.substr(name.size() + 1);
  // Advancing i makes the main loop skip the value; the value may itself start with '-', so "-o -"
  // writes to standard output.
  if (i + 1 < args.size()) return args[++i];
  error = "option " + name + " needs a value";
  return std::nullopt;
}

}  // namespace

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args, AcceptedOptions accepted,
                                        std::string& error) {
  Arguments parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" and empty strings are operands, and after "--" everything is, including further "--".
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      parsed.operands.push_back(arg);
      continue;
    }
    const std::string name = OptionName(arg);
    if (arg == "--") {
      options_ended = true;
    } else if (accepted.output && name == "-o") {
      const auto value = OptionValue(args, i, error);
      if (!value) return std::nullopt;
      parsed.output = *value;
    } else if (accepted.jobs && name == "--jobs") {
      const auto value = OptionValue(args, i, error);
      if (!value) return std::nullopt;
      if (!ReadJobs(*value, parsed.jobs)) {
        error = "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not \"" + *value + "\"";
        return std::nullopt;
      }
    } else if (accepted.page_mode && (arg == "--consultation" || arg == "--modification")) {
      const OpenMode mode = arg == "--consultation" ? OpenMode::kConsultar : OpenMode::kModificar;
      if (parsed.page_mode && *parsed.page_mode != mode) {
        error = "give either --consultation or --modification, not both";
        return std::nullopt;
      }
      parsed.page_mode = mode;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return parsed;
}

}  // namespace vordex::cli
