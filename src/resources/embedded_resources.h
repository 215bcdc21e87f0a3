#pragma once

#include <string_view>

namespace vordex {

// Page resources built into the binaries:
//   131 blank form page, 132 style sheet, 133..136 page scripts.
// Each is single-byte Windows-1252 text. Returns an empty view for an unknown id.
std::string_view EmbeddedResource(int id);

// Content type of a resource ("text/html; charset=windows-1252", "text/css", ...),
// or nullptr for an unknown id.
const char* EmbeddedResourceType(int id);

}  // namespace vordex
