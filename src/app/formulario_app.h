#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "app/formulario_doc.h"

class QTranslator;

namespace vordex {

class CMainFrame;

// The application: its profile names, its one document and main window, and
// the commands Nuevo, About and Salir.
class CFormularioApp : public QObject {
  Q_OBJECT

 public:
  CFormularioApp();
  ~CFormularioApp() override;

  // Creates the main window with the blank form and shows it maximised; then
  // opens the file the command line names, as Consultar or Modificar would.
  bool InitInstance(const CommandLine& command_line = {});
  CMainFrame* MainFrame() const { return m_frame.get(); }

  void OnFileNew();
  void OnAppAbout();
  void OnAppExit();

 private:
  // Qt's own dialogs and menus speak Spanish.
  void LoadTranslations();

  CFormularioDoc m_doc;
  std::vector<std::unique_ptr<QTranslator>> m_translators;
  std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace vordex
