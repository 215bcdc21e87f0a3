/*
 * Implements the scripted user interface and the file-system helpers that the flow tests use.
 * Messages and warnings are appended to messages with a warning flag. ChooseFile and
 * AskDestinationDirectory pop answers from queues filled beforehand, and each question asked with
 * an empty queue is counted in unanswered. TemporaryDirectory, MakeDirectoryOfLength and
 * FileSizeLimit set up file-system conditions. FileSizeLimit's destructor restores the soft limit
 * and the SIGXFSZ handler that its constructor replaced.
 */
#include "scripted_user_interface.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vordex::testing {

void ScriptedUserInterface::ShowMessage(const std::string& caption, const std::string& text) {
  messages.push_back({caption, text, false});
}

void ScriptedUserInterface::ShowWarning(const std::string& caption, const std::string& text) {
  messages.push_back({caption, text, true});
}

std::string ScriptedUserInterface::ChooseFile() {
  ++files_asked;
  // With no scripted answer left, the empty path returned reads as a cancelled chooser.
  if (files_.empty()) {
    ++unanswered;
    return {};
  }
  std::string path = files_.front();
  files_.pop_front();
  return path;
}

bool ScriptedUserInterface::AskDestinationDirectory(std::string& directory) {
  // The starting text is recorded before any answer, including for unanswered and cancelled
  // dialogs.
  dialog_start_texts.push_back(directory);
  if (directories_.empty()) {
    ++unanswered;
    return false;
  }
  const std::optional<std::string> answer = directories_.front();
  directories_.pop_front();
  // A scripted nullopt cancels and leaves directory unchanged.
  if (!answer) return false;
  directory = *answer;
  return true;
}

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vordex-flows-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place inside pattern's buffer.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::vector<std::string> DirectoryEntries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorting makes the result independent of iteration order, so tests can compare it with fixed
  // vectors.
  std::sort(names.begin(), names.end());
  return names;
}

std::string MakeDirectoryOfLength(const std::filesystem::path& root, std::size_t length) {
  std::string directory = root.string();
  while (length - directory.size() > 250) directory += "/" + std::string(100, 'd');
  directory += "/" + std::string(length - directory.size() - 1, 'e');
  std::filesystem::create_directories(directory);
  return directory;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  previous_soft_ = limit.rlim_cur;
  // Only the soft limit changes; the hard limit stays as read.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Without this the process would be killed instead of the write failing.
  previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  // The hard limit is read again, and only the saved soft limit is put back.
  limit.rlim_cur = previous_soft_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous_handler_);
}

}  // namespace vordex::testing
