#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "flows/user_interface.h"

namespace vordex {

// A modal message with the caption, the text as plain text and one OK button;
// without an icon unless `warning`.
void ShowMessageBox(QWidget* parent, const QString& caption, const QString& text, bool warning = false);

// The flows' questions answered with Qt dialogs over `parent`.
class QtUserInterface : public UserInterface {
 public:
  explicit QtUserInterface(QWidget* parent) : parent_(parent) {}

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowWarning(const std::string& caption, const std::string& text) override;
  std::string ChooseFile() override;
  bool AskDestinationDirectory(std::string& directory) override;
  std::string DefaultDirectory() override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace vordex
