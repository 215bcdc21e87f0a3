#pragma once

#include <string>

namespace vordex {

// "Vordex7021 --pdf OUT.pdf FILE": writes the consultation page of the
// declaration file FILE as a PDF to OUT.pdf (replaced only once written whole)
// and ends without showing a window; works without a display. Call it from
// main() before any Qt application object exists. Returns the exit status:
// 0 written, 1 FILE does not open (the message of Consultar on standard error)
// or the PDF cannot be written.
int RunPdfExport(const std::string& output, const std::string& file);

}  // namespace vordex
