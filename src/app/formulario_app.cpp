#include "app/formulario_app.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "view/formulario_view.h"

namespace vordex {

CFormularioApp::CFormularioApp() = default;

CFormularioApp::~CFormularioApp() = default;

bool CFormularioApp::InitInstance() {
  // Where the toolkit keeps its settings; the application stores nothing there.
  QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
  QCoreApplication::setApplicationName(QStringLiteral("Vordex7021"));

  m_frame = std::make_unique<CMainFrame>();
  m_frame->setWindowIcon(QIcon(QStringLiteral(":/vordex7021.png")));
  connect(m_frame->Action(Command::kFileNew), &QAction::triggered, this, &CFormularioApp::OnFileNew);
  connect(m_frame->Action(Command::kAppAbout), &QAction::triggered, this, &CFormularioApp::OnAppAbout);
  connect(m_frame->Action(Command::kAppExit), &QAction::triggered, this, &CFormularioApp::OnAppExit);

  OnFileNew();
  m_frame->showMaximized();
  return true;
}

// Nuevo: the entries typed into the form are dropped without asking.
void CFormularioApp::OnFileNew() {
  if (m_doc.OnNewDocument()) m_frame->View()->OnInitialUpdate();
}

void CFormularioApp::OnAppAbout() {
  CAboutDlg about(m_frame.get());
  about.exec();
}

void CFormularioApp::OnAppExit() { m_frame->close(); }

}  // namespace vordex
