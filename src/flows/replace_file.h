#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vordex {

enum class ReplaceResult { kReplaced, kCreateFailed, kWriteFailed };

// Writes `parts` one after the other into a new file beside `path` and renames
// it over `path` only when everything was written and flushed to the disk;
// the folder is flushed after the rename, so that a reported success survives
// a power cut. On failure the temporary file is removed and an earlier file at
// `path` stays as it was; the system's error number is left in `cause` when
// given. A replaced file keeps its permissions.
//
// A symbolic link at `path` is followed: its target is replaced, in the
// target's folder. Anything at `path` that is neither a regular file nor a
// folder (a device, a FIFO, a terminal) is written into as it is, never
// replaced; a FIFO that nobody reads fails instead of waiting.
ReplaceResult ReplaceFile(const std::string& path, std::initializer_list<std::string_view> parts,
                          int* cause = nullptr);

// Makes a write past the process's file-size limit fail ("File too large")
// instead of ending the process, so that the callers' error paths run and
// no temporary file is left behind. Called at the start of each program.
void IgnoreFileSizeSignal();

}  // namespace vordex
