/*
 * Starts the application and carries out its commands that don't belong to the view. InitInstance
 * sets the profile names and translations, builds the main window, links the New, About and Exit
 * actions and the window's ConsultFile signal to this object, and shows the blank form. After that
 * it opens the file the command line names. The document object is asked before the view is reset
 * for Nuevo.
 */
#include "app/formulario_app.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "view/formulario_view.h"
#include "view/text_conversion.h"

namespace vordex {

CFormularioApp::CFormularioApp() = default;

CFormularioApp::~CFormularioApp() = default;

bool CFormularioApp::InitInstance(const CommandLine& command_line) {
  // Where the toolkit keeps its settings; the application stores nothing there.
  QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
  // These names must be set before CMainFrame is built: its constructor reads the recent-file list
  // from QSettings, and RestoreWindowSettings reads the window settings from there.
  QCoreApplication::setApplicationName(QStringLiteral("Vordex7021"));
  // This runs before the window is built so its widgets are created with the Spanish catalogues
  // already installed.
  LoadTranslations();

  m_frame = std::make_unique<CMainFrame>();
  m_frame->setWindowIcon(QIcon(QStringLiteral(":/vordex7021.png")));
  connect(m_frame->Action(Command::kFileNew), &QAction::triggered, this, &CFormularioApp::OnFileNew);
  connect(m_frame->Action(Command::kAppAbout), &QAction::triggered, this, &CFormularioApp::OnAppAbout);
  connect(m_frame->Action(Command::kAppExit), &QAction::triggered, this, &CFormularioApp::OnAppExit);

  // Files picked from the recent-file menu or dropped on the window arrive as QString paths and
  // are converted to native form before the view opens them for consultation.
  connect(m_frame.get(), &CMainFrame::ConsultFile, this,
          [this](const QString& path) { m_frame->View()->AbrirArchivo(OpenMode::kConsultar, ToNativePath(path)); });

  // The blank form is set up and the window shown first, so the file opened below loads into a
  // visible view. The kStart action stops here.
  OnFileNew();
  m_frame->RestoreWindowSettings();
  m_frame->showMaximized();
  if (command_line.action == CommandLine::Action::kConsultar || command_line.action == CommandLine::Action::kModificar) {
    const OpenMode mode =
        command_line.action == CommandLine::Action::kConsultar ? OpenMode::kConsultar : OpenMode::kModificar;
    m_frame->View()->AbrirArchivo(mode, command_line.file);
  }
  return true;
}

void CFormularioApp::LoadTranslations() {
  // If a catalogue has already been installed, a second call does nothing, so no translator is
  // installed twice.
  if (!m_translators.empty()) return;
  const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalog : {"qt_es", "qtwebengine_es"}) {
    auto translator = std::make_unique<QTranslator>();
    // A catalogue missing from Qt's translations directory is skipped. The vector keeps each
    // installed translator alive for as long as the application runs.
    if (!translator->load(QLatin1String(catalog), directory)) continue;
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
  }
  QLocale::setDefault(QLocale(QLocale::Spanish));
}

// Nuevo: the entries typed into the form are dropped without asking.
void CFormularioApp::OnFileNew() {
  if (m_doc.OnNewDocument()) m_frame->View()->OnInitialUpdate();
}

void CFormularioApp::OnAppAbout() {
  CAboutDlg about(m_frame.get());
  about.exec();
}

// Closing the window goes through closeEvent, which saves the window settings.
void CFormularioApp::OnAppExit() { m_frame->close(); }

}  // namespace vordex
