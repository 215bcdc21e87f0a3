#pragma once

#include "cli/arguments.h"

namespace vordex::cli {

// Each command takes its parsed arguments (operand counts already checked) and
// returns the exit status: 0 done, 1 failed (the reason is on standard error).
int RunParse(const Arguments& args);
int RunSeal(const Arguments& args);
int RunUnseal(const Arguments& args);
int RunVerify(const Arguments& args);
int RunPage(const Arguments& args);

// Writes "vordex7021-cli: MESSAGE" on standard error.
void ReportError(const std::string& message);

}  // namespace vordex::cli
