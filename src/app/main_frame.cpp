#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <optional>
#include <utility>

#include "view/formulario_view.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

// Toolbar images: one strip of 16 x 15 images in the order of kToolbarImages.
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr Command kToolbarImages[] = {Command::kFileNew,  Command::kFileOpen, Command::kFileUpdate,
                                      Command::kFilePrint, Command::kAppAbout, Command::kAppExit};

// Status-bar prompt and toolbar tip of a command: "prompt\ntip".
struct Prompt {
  QString status;
  QString tip;
};

Prompt SplitPrompt(const char* text) {
  const QStringList parts = FromWindows1252(text).split(QLatin1Char('\n'));
  return {parts.value(0), parts.value(1)};
}

}  // namespace

CMainFrame::CMainFrame() : m_view(new CFormularioView(this)) {
  setWindowTitle(QStringLiteral("Pomar Verav - Vordex7021"));
  setCentralWidget(m_view);

  m_actions.resize(static_cast<std::size_t>(Command::kViewStatusBar) + 1);
  AddAction(Command::kFileNew, "&Nuevo\tCtrl+N", "Crea un nuevo documento\nNuevo");
  AddAction(Command::kFileOpen, "&Consultar\tCtrl+C", "Abre un documento ya existente\nAbrir");
  AddAction(Command::kFileUpdate, "&Modificar\tCtrl+M", "Abre un archivo existente y permite modificarlo\nModificar");
  AddAction(Command::kFilePrint, "&Imprimir...\tCtrl+I", "Imprime el documento activo\nImprimir");
  AddAction(Command::kFileExportPdf, "&Exportar a PDF...\tCtrl+Shift+P",
            "Guarda el formulario como documento PDF\nExportar a PDF");
  AddAction(Command::kFileSave, "Guardar", "Guarda el documento activo\nGuardar");
  AddAction(Command::kAppAbout, "&Acerca de Formulario...",
            "Muestra informaci\xF3n del programa, n\xFAmero de versi\xF3n y copyright\nAcerca de");
  AddAction(Command::kAppExit, "&Salir", "Sale de la aplicaci\xF3n\nSalir");
  AddAction(Command::kViewToolbar, "Barra de &herramientas",
            "Muestra u oculta la barra de herramientas\nAlternar Barra de herramientas");
  AddAction(Command::kViewStatusBar, "Barra de &estado",
            "Muestra u oculta la barra de estado\nAlternar Barra de estado");

  connect(Action(Command::kFileOpen), &QAction::triggered, m_view, &CFormularioView::OnConsultar);
  connect(Action(Command::kFileUpdate), &QAction::triggered, m_view, &CFormularioView::OnModificar);
  connect(Action(Command::kFilePrint), &QAction::triggered, m_view, &CFormularioView::OnFilePrint);
  connect(Action(Command::kFileExportPdf), &QAction::triggered, m_view, &CFormularioView::OnExportarPdf);
  connect(Action(Command::kFileSave), &QAction::triggered, m_view, &CFormularioView::OnGuardarCopia);
  connect(m_view, &CFormularioView::StatusMessage, this, &CMainFrame::ShowStatus);

  CreateMenu();
  CreateToolBar();
  CreateStatusBar();
  CreateAccelerators();
}

QAction* CMainFrame::Action(Command command) const { return m_actions[static_cast<std::size_t>(command)]; }

QAction* CMainFrame::AddAction(Command command, const char* text, const char* prompt) {
  auto* action = new QAction(FromWindows1252(text), this);
  const Prompt split = SplitPrompt(prompt);
  action->setStatusTip(split.status);
  action->setToolTip(split.tip);
  m_actions[static_cast<std::size_t>(command)] = action;
  return action;
}

void CMainFrame::CreateMenu() {
  QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
  archivo->addAction(Action(Command::kFileNew));
  archivo->addAction(Action(Command::kFileOpen));
  archivo->addAction(Action(Command::kFileUpdate));
  archivo->addSeparator();
  archivo->addAction(Action(Command::kFilePrint));
  archivo->addAction(Action(Command::kFileExportPdf));
  archivo->addSeparator();
  archivo->addAction(Action(Command::kAppExit));

  QMenu* ver = menuBar()->addMenu(QStringLiteral("&Ver"));
  ver->addAction(Action(Command::kViewToolbar));
  ver->addAction(Action(Command::kViewStatusBar));

  QMenu* acerca = menuBar()->addMenu(QStringLiteral("A&cerca de ..."));
  acerca->addAction(Action(Command::kAppAbout));
}

void CMainFrame::CreateToolBar() {
  m_wndBarraHerramientas = addToolBar(QStringLiteral("Barra de herramientas"));
  m_wndBarraHerramientas->setObjectName(QStringLiteral("BarraHerramientas"));
  m_wndBarraHerramientas->setIconSize(QSize(kImageWidth, kImageHeight));

  const QPixmap strip(QStringLiteral(":/toolbar.png"));
  for (std::size_t i = 0; i < std::size(kToolbarImages); ++i) {
    Action(kToolbarImages[i])->setIcon(QIcon(strip.copy(static_cast<int>(i) * kImageWidth, 0, kImageWidth, kImageHeight)));
  }
  m_wndBarraHerramientas->addAction(Action(Command::kFileNew));
  m_wndBarraHerramientas->addAction(Action(Command::kFileOpen));
  m_wndBarraHerramientas->addAction(Action(Command::kFileUpdate));
  m_wndBarraHerramientas->addSeparator();
  m_wndBarraHerramientas->addAction(Action(Command::kFilePrint));
  m_wndBarraHerramientas->addSeparator();
  m_wndBarraHerramientas->addAction(Action(Command::kAppAbout));
  m_wndBarraHerramientas->addAction(Action(Command::kAppExit));

  QAction* toggle = Action(Command::kViewToolbar);
  toggle->setCheckable(true);
  toggle->setChecked(true);
  connect(toggle, &QAction::toggled, m_wndBarraHerramientas, &QToolBar::setVisible);
  connect(m_wndBarraHerramientas, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar() {
  m_idle = new QLabel(QStringLiteral("Preparado"), this);
  statusBar()->addWidget(m_idle, 1);
  for (const char* indicator : {"MAY", "NUM", "DESP"}) {
    auto* pane = new QLabel(QString::fromLatin1(indicator), this);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    statusBar()->addPermanentWidget(pane);
  }
  QAction* toggle = Action(Command::kViewStatusBar);
  toggle->setCheckable(true);
  toggle->setChecked(true);
  connect(toggle, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
}

// The accelerator table. Its keys act even while a page field has the focus;
// the edit and pane keys are taken and do nothing.
void CMainFrame::CreateAccelerators() {
  const std::pair<QKeyCombination, std::optional<Command>> table[] = {
      {Qt::CTRL | Qt::Key_N, Command::kFileNew},     {Qt::CTRL | Qt::Key_C, Command::kFileOpen},
      {Qt::CTRL | Qt::Key_M, Command::kFileUpdate},  {Qt::CTRL | Qt::Key_P, Command::kFilePrint},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_P, Command::kFileExportPdf},
      {Qt::CTRL | Qt::Key_S, Command::kFileSave},    {Qt::CTRL | Qt::Key_E, std::nullopt},
      {Qt::CTRL | Qt::Key_Insert, std::nullopt},     {Qt::CTRL | Qt::Key_X, std::nullopt},
      {Qt::SHIFT | Qt::Key_Delete, std::nullopt},    {Qt::CTRL | Qt::Key_V, std::nullopt},
      {Qt::SHIFT | Qt::Key_Insert, std::nullopt},    {Qt::CTRL | Qt::Key_Z, std::nullopt},
      {Qt::ALT | Qt::Key_Backspace, std::nullopt},   {QKeyCombination(Qt::Key_F6), std::nullopt},
      {Qt::SHIFT | Qt::Key_F6, std::nullopt},
  };
  for (const auto& [combination, command] : table) {
    const QKeySequence keys(combination);
    auto* shortcut = new QShortcut(keys, this);
    if (command) connect(shortcut, &QShortcut::activated, Action(*command), &QAction::trigger);
    m_accelerators.push_back(keys);
  }
  qApp->installEventFilter(this);
}

// The page claims some of the accelerator keys for editing before the window
// sees them; refusing that claim for keys pressed in this window hands them
// to the accelerators.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
  if (std::find(m_accelerators.begin(), m_accelerators.end(), keys) == m_accelerators.end()) return false;
  event->ignore();
  return true;
}

void CMainFrame::ShowStatus(const QString& text) {
  if (text.isEmpty()) statusBar()->clearMessage();
  else statusBar()->showMessage(text);
}

}  // namespace vordex
