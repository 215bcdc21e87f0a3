#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/formulario_app.h"
#include "flows/replace_file.h"
#include "view/res_scheme.h"

namespace {

// Writing a declaration as a PDF without a window is not part of this build.
int WritePdf(const vordex::CommandLine&) {
  std::fputs("Vordex7021: --pdf no est\xC3\xA1 disponible.\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  vordex::IgnoreFileSizeSignal();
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
      return 2;
    case vordex::CommandLine::Action::kPdf:
      return WritePdf(command_line);
    default:
      break;
  }

  vordex::RegisterResScheme();
  // The web engine shares its OpenGL context with the window's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  vordex::CFormularioApp app;
  if (!app.InitInstance(command_line)) return 1;
  return application.exec();
}
