/*
 * The program's entry point. It parses the arguments and deals with help, version, argument errors
 * and PDF export before any QApplication exists. Only the remaining actions start the window.
 */
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/formulario_app.h"
#include "app/pdf_export.h"
#include "flows/replace_file.h"
#include "view/res_scheme.h"

int main(int argc, char* argv[]) {
  // IgnoreFileSizeSignal is called first, before anything else runs.
  vordex::IgnoreFileSizeSignal();
  // If argv[0] is missing, "Vordex7021" stands in as the name shown in the usage and error text.
  const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "Vordex7021";
  const vordex::CommandLine command_line = vordex::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command_line.action) {
    case vordex::CommandLine::Action::kHelp:
      std::fputs(vordex::UsageText(program).c_str(), stdout);
      return 0;
    case vordex::CommandLine::Action::kVersion:
      std::fputs(vordex::VersionText().c_str(), stdout);
      return 0;
    case vordex::CommandLine::Action::kError:
      std::fprintf(stderr, "Vordex7021: %s\nPruebe \"%s --help\".\n", command_line.error.c_str(), program.c_str());
      // Argument errors exit with 2, unlike the 0 of help and version.
      return 2;
    // RunPdfExport's return value becomes the exit code, and no window is created.
    case vordex::CommandLine::Action::kPdf:
      return vordex::RunPdfExport(command_line.output, command_line.file);
    default:
      break;
  }

  // Both the scheme registration and the OpenGL sharing attribute come before the QApplication is
  // constructed. Qt requires application attributes such as AA_ShareOpenGLContexts to be set
  // before then.
  vordex::RegisterResScheme();
  // The web engine shares its OpenGL context with the window's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  vordex::CFormularioApp app;
  if (!app.InitInstance(command_line)) return 1;
  return application.exec();
}
