#include <QApplication>

#include "app/formulario_app.h"
#include "flows/replace_file.h"
#include "view/res_scheme.h"

int main(int argc, char* argv[]) {
  vordex::IgnoreFileSizeSignal();
  vordex::RegisterResScheme();
  // The web engine shares its OpenGL context with the window's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  vordex::CFormularioApp app;
  if (!app.InitInstance()) return 1;
  return application.exec();
}
