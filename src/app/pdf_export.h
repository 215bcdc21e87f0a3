#pragma once

#include <optional>

namespace vordex {

// "Vordex7021 --pdf OUT.pdf FILE": writes the consultation page of the
// declaration file FILE as a PDF to OUT.pdf (replaced only once written whole)
// and ends without showing a window; works without a display. Call it first
// thing in main(), before any Qt object exists. Nothing when the command line
// does not start with --pdf; otherwise the exit status: 0 written, 1 FILE does
// not open (the message of Consultar on standard error) or the PDF cannot be
// written, 2 a usage error.
std::optional<int> RunPdfExport(int argc, char* argv[]);

// The lines of the program's help that describe --pdf (Windows-1252).
extern const char kPdfExportHelp[];
// "--help" alone: prints the program's options to standard output; true then.
bool PrintHelp(int argc, char* argv[]);

}  // namespace vordex
