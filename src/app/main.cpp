#include <QApplication>

#include "app/formulario_app.h"
#include "view/res_scheme.h"

int main(int argc, char* argv[]) {
  vordex::RegisterResScheme();
  QApplication application(argc, argv);
  vordex::CFormularioApp app;
  if (!app.InitInstance()) return 1;
  return application.exec();
}
