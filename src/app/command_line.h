#pragma once

#include <string>
#include <vector>

namespace vordex {

// What the command line asks the application to do.
struct CommandLine {
  enum class Action {
    kStart,      // the blank form
    kConsultar,  // FILE: the consultation of `file`
    kModificar,  // --modificar FILE
    kPdf,        // --pdf OUT FILE: `file` written as a PDF to `output`, no window
    kHelp,       // --help: the usage on standard output
    kVersion,    // --version
    kError,      // `error` on standard error, the usage hint after it
  };
  Action action = Action::kStart;
  std::string file;
  std::string output;
  std::string error;
};

// Reads the arguments after the program's name. "--" ends the options, so a
// file whose name starts with "-" can still be given.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help and --version (UTF-8).
std::string UsageText(const std::string& program);
std::string VersionText();

}  // namespace vordex
