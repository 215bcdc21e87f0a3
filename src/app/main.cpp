#include <QApplication>

#include "app/formulario_app.h"
#include "app/pdf_export.h"
#include "view/res_scheme.h"

int main(int argc, char* argv[]) {
  if (vordex::PrintHelp(argc, argv)) return 0;
  if (const std::optional<int> status = vordex::RunPdfExport(argc, argv)) return *status;
  vordex::RegisterResScheme();
  // The web engine shares its OpenGL context with the window's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  vordex::CFormularioApp app;
  if (!app.InitInstance()) return 1;
  return application.exec();
}
