#pragma once

#include <string>

namespace vordex {

// What the flows that talk to the user need from the window system. The desktop
// application implements it with Qt dialogs; tests implement it with scripted answers.
// Message texts are single-byte Windows-1252. Paths are file-system paths as the
// system takes them (UTF-8 on this platform).
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal message with one OK button.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;

  // The same message with the warning icon.
  virtual void ShowWarning(const std::string& caption, const std::string& text) { ShowMessage(caption, text); }

  // The "Buscar Archivo" file chooser: the chosen path, or empty when cancelled.
  virtual std::string ChooseFile() = 0;

  // The "Directorio Destino" dialog, opened with `directory` in its edit box.
  // True when the user pressed OK; `directory` then holds the edit box's text.
  virtual bool AskDestinationDirectory(std::string& directory) = 0;

  // The text the "Directorio Destino" dialog starts with: the user's home
  // directory followed by "/".
  virtual std::string DefaultDirectory() = 0;
};

}  // namespace vordex
