#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "flows/user_interface.h"

namespace vordex::testing {

struct ShownMessage {
  std::string caption;
  std::string text;
  bool warning = false;
};

// Answers the flows' questions from a script and records what they showed. A
// question without a scripted answer is answered as cancelled and counted.
class ScriptedUserInterface : public UserInterface {
 public:
  explicit ScriptedUserInterface(std::string default_directory) : default_directory_(std::move(default_directory)) {}

  // Next answer of the file chooser; empty: cancelled.
  void AnswerFile(std::string path) { files_.push_back(std::move(path)); }
  // Next answer of the destination dialog: OK with this text, or cancelled (nullopt).
  void AnswerDirectory(std::optional<std::string> directory) { directories_.push_back(std::move(directory)); }

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowWarning(const std::string& caption, const std::string& text) override;
  std::string ChooseFile() override;
  bool AskDestinationDirectory(std::string& directory) override;
  std::string DefaultDirectory() override { return default_directory_; }

  std::vector<ShownMessage> messages;
  std::vector<std::string> dialog_start_texts;  // what each destination dialog opened with
  int files_asked = 0;
  int unanswered = 0;

 private:
  std::string default_directory_;
  std::deque<std::string> files_;
  std::deque<std::optional<std::string>> directories_;
};

// A fresh directory below the system's temporary directory, removed with its content.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& content);
// Names of the entries of `directory`, sorted.
std::vector<std::string> DirectoryEntries(const std::filesystem::path& directory);

// Creates directories below `root` to give an existing directory whose path
// has exactly `length` characters (each name within the system's limit).
std::string MakeDirectoryOfLength(const std::filesystem::path& root, std::size_t length);

// While alive, writes that make a file larger than `bytes` fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long previous_soft_;
  void (*previous_handler_)(int);
};

}  // namespace vordex::testing
