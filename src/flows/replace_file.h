#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vordex {

enum class ReplaceResult { kReplaced, kCreateFailed, kWriteFailed };

// Writes `parts` one after the other into a new file beside `path` and renames
// it over `path` only when everything was written and synced. On failure the
// temporary file is removed and an earlier file at `path` stays as it was; the
// system's error number is left in `cause` when given. A replaced file keeps
// its permissions.
ReplaceResult ReplaceFile(const std::string& path, std::initializer_list<std::string_view> parts,
                          int* cause = nullptr);

}  // namespace vordex
