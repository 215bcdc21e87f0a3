/*
 * Answers the flows' questions with modal Qt dialogs over parent_: messages, warnings, choosing an
 * existing file and choosing a destination directory. Strings pass between the flows' std::string
 * form and QString through the text_conversion helpers on every call. The home directory serves as
 * the default destination.
 */
#include "view/qt_user_interface.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "view/directorio_dlg.h"
#include "view/text_conversion.h"

namespace vordex {

// Plain-text format keeps text such as '<' in a message from being read as rich text. exec blocks
// until OK is pressed.
void ShowMessageBox(QWidget* parent, const QString& caption, const QString& text, bool warning) {
  QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// parent_ is a QPointer, so a destroyed parent leaves it null and the box opens without a parent.
void QtUserInterface::ShowMessage(const std::string& caption, const std::string& text) {
  ShowMessageBox(parent_, FromWindows1252(caption), FromWindows1252(text));
}

void QtUserInterface::ShowWarning(const std::string& caption, const std::string& text) {
  ShowMessageBox(parent_, FromWindows1252(caption), FromWindows1252(text), true);
}

// Returns an empty string when the dialog is cancelled or nothing is selected. ExistingFile allows
// one file that already exists.
std::string QtUserInterface::ChooseFile() {
  QFileDialog dialog(parent_, QStringLiteral("Buscar Archivo"));
  dialog.setNameFilter(QStringLiteral("Todos los archivos (*)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return ToNativePath(dialog.selectedFiles().constFirst());
}

// directory is both the dialog's starting value and its result. It changes only when the dialog is
// accepted; on cancel it is left as it was and false is returned.
bool QtUserInterface::AskDestinationDirectory(std::string& directory) {
  CDirectorioDlg dialog(FromNativePath(directory), parent_);
  if (dialog.exec() != QDialog::Accepted) return false;
  directory = ToNativePath(dialog.Directorio());
  return true;
}

// The home path gets a trailing '/' before conversion, so the result ends with a separator.
std::string QtUserInterface::DefaultDirectory() { return ToNativePath(QDir::homePath() + QLatin1Char('/')); }

}  // namespace vordex
