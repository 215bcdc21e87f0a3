// vordex7021-cli: the declaration reader, the sealing and the page generators
// on the command line. Standard output carries only results; messages go to
// standard error. Exit status: 0 done, 1 failed, 2 usage error.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "flows/replace_file.h"

namespace {

// Printed to standard output with status 0 when -h or --help is the first argument; usage errors
// only point to it.
constexpr char kUsage[] =
    "Usage: vordex7021-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  parse [FILE|-]                  run the XML reader on the bytes of FILE (or of\n"
    "                                  standard input) and print its trace\n"
    "  seal [FILE|-] [-o OUT]          seal a declaration document into the text of a\n"
    "                                  declaration file\n"
    "  unseal FILE [-o OUT]            unseal a declaration file and write its document\n"
    "  verify [--jobs N] FILE...       check declaration files: one line per file, in\n"
    "                                  order, \"FILE: OK\" or \"FILE: INVALID: \" and why\n"
    "  page --consultation FILE [-o OUT]\n"
    "  page --modification FILE [-o OUT]\n"
    "                                  write the consultation or the modification page\n"
    "                                  of a declaration file\n"
    "\n"
    "Options:\n"
    "  -o OUT        write the result to the file OUT, replaced only once complete\n"
    "                (default: standard output)\n"
    "  --jobs N      check up to N files at a time (default 1)\n"
    "  --            end of options; what follows are file names\n"
    "  -h, --help    show this help\n"
    "  --version     show the version\n"
    "\n"
    "Exit status: 0 done (verify: every file is valid), 1 failed, 2 usage error.\n";

// One row of the dispatch table: the options the command accepts, the inclusive bounds on its
// operand count, and the function whose return value becomes the exit status.
struct Command {
  const char* name;
  vordex::cli::AcceptedOptions options;
  std::size_t min_operands;
  std::size_t max_operands;
  int (*run)(const vordex::cli::Arguments&);
};

// The largest std::size_t, so the too-many check in RunCommand never fires for verify.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

// Compared in order with the first argument by exact text. Only page sets page_mode, which
// RunCommand then requires.
const Command kCommands[] = {
    {"parse", {}, 0, 1, vordex::cli::RunParse},
    {"seal", {.output = true}, 0, 1, vordex::cli::RunSeal},
    {"unseal", {.output = true}, 1, 1, vordex::cli::RunUnseal},
    {"verify", {.jobs = true}, 1, kAny, vordex::cli::RunVerify},
    {"page", {.output = true, .page_mode = true}, 1, 1, vordex::cli::RunPage},
};

// Reports the message through ReportError, adds a pointer to the help, and gives status 2.
int UsageError(const std::string& message) {
  vordex::cli::ReportError(message);
  std::cerr << "Try 'vordex7021-cli --help'.\n";
  return 2;
}

// Checks run in a fixed order: option parsing, too few operands, too many operands, then page
// mode; the command runs only if all pass. For "unseal a b", two operands exceed the maximum of
// one, so the message quotes "b", the first extra one.
int RunCommand(const Command& command, const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = vordex::cli::ParseArguments(args, command.options, error);
  if (!parsed) return UsageError(std::string(command.name) + ": " + error);
  const std::size_t count = parsed->operands.size();
  if (count < command.min_operands) return UsageError(std::string(command.name) + ": a file name is missing");
  if (count > command.max_operands) {
    return UsageError(std::string(command.name) + ": too many file names (from \"" +
                      parsed->operands[command.max_operands] + "\" on)");
  }
  if (command.options.page_mode && !parsed->page_mode) {
    return UsageError("page: give --consultation or --modification");
  }
  // Running out of memory becomes status 1 with a message; other exceptions are not caught here.
  try {
    return command.run(*parsed);
  } catch (const std::bad_alloc&) {
    vordex::cli::ReportError(std::string(command.name) + ": not enough memory");
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  vordex::IgnoreFileSizeSignal();
  // Unties the C++ standard streams from C stdio, so they no longer share its buffering.
  std::ios::sync_with_stdio(false);
  // Drops the program name when argc is positive; with argc zero the range is empty and the
  // missing-command error follows.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return UsageError("a command is missing");
  const std::string& first = args.front();
  // Help and version are recognized only as the first argument; after a command they reach
  // ParseArguments like any other option.
  if (first == "--help" || first == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (first == "--version") {
    std::cout << "vordex7021-cli " VORDEX_VERSION "\n";
    return 0;
  }
  for (const Command& command : kCommands) {
    if (first == command.name) return RunCommand(command, {args.begin() + 1, args.end()});
  }
  return UsageError("unknown command \"" + first + "\"");
}
