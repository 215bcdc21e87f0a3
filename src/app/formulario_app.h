#pragma once

#include <QObject>
#include <memory>

#include "app/formulario_doc.h"

namespace vordex {

class CMainFrame;

// The application: its profile names, its one document and main window, and
// the commands Nuevo, About and Salir.
class CFormularioApp : public QObject {
  Q_OBJECT

 public:
  CFormularioApp();
  ~CFormularioApp() override;

  // Creates the main window with the blank form and shows it maximised.
  bool InitInstance();
  CMainFrame* MainFrame() const { return m_frame.get(); }

  void OnFileNew();
  void OnAppAbout();
  void OnAppExit();

 private:
  CFormularioDoc m_doc;
  std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace vordex
