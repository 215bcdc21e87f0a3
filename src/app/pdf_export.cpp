/*
 * Exports a declaration's consultation page as a PDF without any window. It prepares the
 * environment so the web engine can start with no display or as root, creates the QApplication,
 * and gives a form view a BatchInterface that answers its file chooser with FILE and counts every
 * message it shows. One local event loop is then run twice: first until the page finishes loading,
 * then until the view reports that the PDF was written.
 */
#include "app/pdf_export.h"

#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QWebEnginePage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "flows/user_interface.h"
#include "view/formulario_view.h"
#include "view/res_scheme.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

// Writes a Windows-1252 text to standard error in the terminal's encoding.
void Report(const char* text) { std::fputs(FromWindows1252(text).toLocal8Bit().constData(), stderr); }

// Answers the view's file chooser with FILE and writes its messages to
// standard error.
class BatchInterface : public UserInterface {
 public:
  explicit BatchInterface(std::string file) : file_(std::move(file)) {}

  // Each message goes to standard error and is counted; RunPdfExport treats any message during
  // OnConsultar as a failure to open the file.
  void ShowMessage(const std::string&, const std::string& text) override {
    Report((text + "\n").c_str());
    ++messages;
  }
  std::string ChooseFile() override { return file_; }
  bool AskDestinationDirectory(std::string&) override { return false; }
  std::string DefaultDirectory() override { return "/"; }

  int messages = 0;

 private:
  std::string file_;
};

// An empty variable counts as unset, so DISPLAY="" still leads to the offscreen platform.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Without any display the offscreen platform draws; as root the engine starts
// only without its sandbox.
void PrepareEnvironment() {
  // A platform the user chose in QT_QPA_PLATFORM is always kept.
  if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  if (::geteuid() == 0 && !IsSet("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

}  // namespace

int RunPdfExport(const std::string& output, const std::string& file) {
  PrepareEnvironment();
  RegisterResScheme();
  // Qt requires this attribute before the application object exists, and the web engine needs
  // shared OpenGL contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Static, because QApplication keeps the argv it is given and it must outlive the application.
  static char program[] = "Vordex7021";
  static char* qt_argv[] = {program, nullptr};
  int qt_argc = 1;
  QApplication application(qt_argc, qt_argv);

  CFormularioView view;
  auto ui = std::make_unique<BatchInterface>(file);
  // Kept before ownership moves to the view so the message count can still be read; it is valid as
  // long as the view lives.
  BatchInterface* messages = ui.get();
  view.SetUserInterface(std::move(ui));

  QEventLoop loop;
  bool loaded = false;
  bool written = false;
  QObject::connect(view.Page(), &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
    loaded = ok;
    loop.quit();
  });
  // If the render process dies, the loop ends with loaded still false, so the error path below
  // reports it.
  QObject::connect(view.Page(), &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
  view.OnConsultar();
  // A message here means Consultar could not open the file, so the exit is 1 without waiting for a
  // load.
  if (messages->messages > 0) return 1;
  loop.exec();
  if (!loaded) {
    Report("Error:\nNo pudo mostrarse la consulta de la declaraci\xF3n.\n");
    return 1;
  }
  // Removes both page connections, so during the second wait only PdfFinished ends the loop.
  QObject::disconnect(view.Page(), nullptr, &loop, nullptr);
  QObject::connect(&view, &CFormularioView::PdfFinished, &loop, [&](bool ok) {
    written = ok;
    loop.quit();
  });
  view.ExportarPdf(FromNativePath(output));
  loop.exec();
  return written ? 0 : 1;
}

}  // namespace vordex
