/*
 * Holds the main window around the form view: the command actions with their status prompts and
 * tips, the menus, the toolbar, a status bar with polled lock-key panes, and accelerators. An
 * application-wide event filter hands accelerator keys to the window, blocks Back and Forward,
 * zooms on Ctrl+wheel and consults a dropped file. The frame owns the view and routes the file,
 * print, export, save and zoom commands to it. It keeps the recent-file list in QSettings, saving
 * it on each change. Window geometry, toolbar state and zoom are saved when the window closes and
 * restored on request.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/lock_keys.h"
#include "view/formulario_view.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

// Toolbar images: one strip of 16 x 15 images in the order of kToolbarImages.
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
// The order here is the order of the images in toolbar.png: the image of entry i starts at x = i ×
// 16.
constexpr Command kToolbarImages[] = {Command::kFileNew,  Command::kFileOpen, Command::kFileUpdate,
                                      Command::kFilePrint, Command::kAppAbout, Command::kAppExit};

// Status-bar prompt and toolbar tip of a command: "prompt\ntip".
struct Prompt {
  QString status;
  QString tip;
};

// The text after the first newline becomes the tip. A text with no newline gets an empty tip,
// because value() gives an empty string for a missing part.
Prompt SplitPrompt(const char* text) {
  const QStringList parts = FromWindows1252(text).split(QLatin1Char('\n'));
  return {parts.value(0), parts.value(1)};
}

// Settings of the window and the recent files.
constexpr char kNormalGeometryKey[] = "Ventana/Normal";
constexpr char kWindowStateKey[] = "Ventana/Estado";
constexpr char kZoomKey[] = "Ventana/Zoom";
constexpr char kRecentFilesGroup[] = "Recent File List";

// The local file a drag carries, if it carries exactly one.
QString DraggedFile(const QMimeData* data) {
  // A drag of several files, or of a non-local URL, yields an empty string, and the filter then
  // leaves the event alone.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The events the window's filter acts on.
bool IsFilteredEvent(QEvent::Type type) {
  // This is checked first for every event of the application, so most events leave the filter
  // after one switch.
  switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

CMainFrame::CMainFrame() : m_view(new CFormularioView(this)) {
  setWindowTitle(QStringLiteral("Pomar Verav - Vordex7021"));
  setCentralWidget(m_view);

  // The table is indexed by Command value, so it is sized to reach kViewZoomReset. Slots never
  // filled by AddAction stay null, and each command is added before Action() reads it below.
  m_actions.resize(static_cast<std::size_t>(Command::kViewZoomReset) + 1);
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
  // The separate literal after "\xED" ends the hex escape there, so the letters that follow are
  // not read as more hex digits.
  AddAction(Command::kViewZoomIn, "&Acercar\tCtrl++", "Ampl\xED" "a la p\xE1gina\nAcercar");
  AddAction(Command::kViewZoomOut, "A&lejar\tCtrl+-", "Reduce la p\xE1gina\nAlejar");
  AddAction(Command::kViewZoomReset, "&Tama\xF1o normal\tCtrl+0",
            "Muestra la p\xE1gina en su tama\xF1o normal\nTama\xF1o normal");

  connect(m_view, &CFormularioView::StatusMessage, this, &CMainFrame::ShowStatus);
  connect(Action(Command::kViewZoomIn), &QAction::triggered, m_view, &CFormularioView::ZoomIn);
  connect(Action(Command::kViewZoomOut), &QAction::triggered, m_view, &CFormularioView::ZoomOut);
  // Resetting sets the zoom factor to 1.0, the page's normal size.
  connect(Action(Command::kViewZoomReset), &QAction::triggered, m_view, [this] { m_view->SetZoom(1.0); });
  // A file the view used moves to the top of the recent list, and one it refused is dropped from
  // it.
  connect(m_view, &CFormularioView::DeclarationFileUsed, this, &CMainFrame::AddRecentFile);
  connect(m_view, &CFormularioView::DeclarationFileRefused, this, &CMainFrame::RemoveRecentFile);
  setAcceptDrops(true);

  // These calls rely on the actions above, and the status bar must follow the toolbar, because
  // both toggles are made the same way.
  CreateMenu();
  CreateToolBar();
  CreateStatusBar();
  CreateAccelerators();
}

QAction* CMainFrame::Action(Command command) const { return m_actions[static_cast<std::size_t>(command)]; }

QAction* CMainFrame::AddAction(Command command, const char* text, const char* prompt) {
  // The menu text is Windows-1252 and may contain a tab followed by the shortcut, which the menu
  // shows at the right.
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
  // The recent files, hidden while the list is empty.
  for (int i = 0; i < kRecentFiles; ++i) {
    auto* recent = archivo->addAction(QString());
    connect(recent, &QAction::triggered, this, [this, i] {
      if (i < m_recent.size()) emit ConsultFile(m_recent[i]);
    });
    m_recent_actions.push_back(recent);
  }
  m_recent_separator = archivo->addSeparator();
  archivo->addAction(Action(Command::kAppExit));
  m_recent = QSettings().value(QStringLiteral("%1/Files").arg(QLatin1String(kRecentFilesGroup))).toStringList();
  while (m_recent.size() > kRecentFiles) m_recent.removeLast();
  UpdateRecentMenu();

  QMenu* ver = menuBar()->addMenu(QStringLiteral("&Ver"));
  ver->addAction(Action(Command::kViewToolbar));
  ver->addAction(Action(Command::kViewStatusBar));
  ver->addSeparator();
  ver->addAction(Action(Command::kViewZoomIn));
  ver->addAction(Action(Command::kViewZoomOut));
  ver->addAction(Action(Command::kViewZoomReset));

  QMenu* acerca = menuBar()->addMenu(QStringLiteral("A&cerca de ..."));
  acerca->addAction(Action(Command::kAppAbout));
}

void CMainFrame::CreateToolBar() {
  m_wndBarraHerramientas = addToolBar(QStringLiteral("Barra de herramientas"));
  m_wndBarraHerramientas->setObjectName(QStringLiteral("BarraHerramientas"));
  m_wndBarraHerramientas->setIconSize(QSize(kImageWidth, kImageHeight));

  const QPixmap strip(QStringLiteral(":/toolbar.png"));
  for (std::size_t i = 0; i < std::size(kToolbarImages); ++i) {
    // The images are cut from one strip: kFilePrint, fourth in the list, takes the 16 × 15 block
    // at x = 48.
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
  // The link runs both ways, so hiding the toolbar by other means, such as its context menu, also
  // unchecks the menu item.
  connect(m_wndBarraHerramientas, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar() {
  m_idle = new QLabel(QStringLiteral("Preparado"), this);
  statusBar()->addWidget(m_idle, 1);
  // The lock-key panes keep their width and show their text only while the
  // lock is on.
  for (const char* indicator : {"MAY", "NUM", "DESP"}) {
    auto* pane = new QLabel(this);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    // The pane is as wide as its label plus a margin, so it keeps its width while its text is
    // empty.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(indicator)) + 8);
    pane->setProperty("indicator", QString::fromLatin1(indicator));
    statusBar()->addPermanentWidget(pane);
    m_lock_panes.push_back(pane);
  }
  // No event tells of a lock key pressed in another window: the panes follow
  // the keyboard's indicators.
  m_lock_timer = new QTimer(this);
  m_lock_timer->setInterval(250);
  connect(m_lock_timer, &QTimer::timeout, this, &CMainFrame::UpdateLockPanes);
  // The timer runs only where the indicators can be read. The one call after it clears every pane
  // when they can't.
  if (ReadLockKeys().known) m_lock_timer->start();
  UpdateLockPanes();
  QAction* toggle = Action(Command::kViewStatusBar);
  toggle->setCheckable(true);
  toggle->setChecked(true);
  connect(toggle, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
}

// The accelerator table. Its keys act even while a page field has the focus;
// the edit and pane keys are taken and do nothing.
void CMainFrame::CreateAccelerators() {
  // Entries without a command still get a QShortcut and a place in m_accelerators, so those keys
  // are taken from the page and do nothing.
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
      {Qt::CTRL | Qt::Key_Plus, Command::kViewZoomIn},     {Qt::CTRL | Qt::Key_Equal, Command::kViewZoomIn},
      {Qt::CTRL | Qt::Key_Minus, Command::kViewZoomOut},   {Qt::CTRL | Qt::Key_0, Command::kViewZoomReset},
  };
  for (const auto& [combination, command] : table) {
    const QKeySequence keys(combination);
    auto* shortcut = new QShortcut(keys, this);
    if (command) connect(shortcut, &QShortcut::activated, Action(*command), &QAction::trigger);
    m_accelerators.push_back(keys);
  }
  // The filter is installed on the whole application because key and mouse events go to the page's
  // inner widgets, not to this window.
  qApp->installEventFilter(this);
}

// The page claims some of the accelerator keys for editing before the window
// sees them; refusing that claim for keys pressed in this window hands them
// to the accelerators.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Every event of the application passes here: the others go on at once.
  if (!IsFilteredEvent(event->type())) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Events aimed at other top-level windows, such as dialogs, pass untouched.
  if (widget == nullptr || widget->window() != this) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // The page claims some of the accelerator keys for editing before the
      // window sees them; refusing that claim hands them to the accelerators.
      auto* key = static_cast<QKeyEvent*>(event);
      // Back and Forward are stopped here before any claim is made, and the KeyPress case below
      // stops them too.
      if (key->matches(QKeySequence::Back) || key->matches(QKeySequence::Forward)) return true;
      const QKeySequence keys(key->keyCombination());
      if (std::find(m_accelerators.begin(), m_accelerators.end(), keys) == m_accelerators.end()) return false;
      // An ignored ShortcutOverride tells Qt that no widget wants the key, so the shortcut map
      // fires the matching QShortcut.
      event->ignore();
      return true;
    }
    case QEvent::KeyPress: {
      // The pages are reached only through the commands: no Back or Forward.
      auto* key = static_cast<QKeyEvent*>(event);
      return key->matches(QKeySequence::Back) || key->matches(QKeySequence::Forward);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      // Back and forward mouse buttons are swallowed on press, release and double-click alike, so
      // the page never navigates by them.
      return button == Qt::BackButton || button == Qt::ForwardButton;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
      const int delta = wheel->angleDelta().y();
      if (delta > 0) m_view->ZoomIn();
      if (delta < 0) m_view->ZoomOut();
      // Any Ctrl+wheel is consumed, even with no vertical delta, so the page neither scrolls nor
      // zooms by itself.
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // A declaration file dropped anywhere on the window is consulted.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (DraggedFile(drag->mimeData()).isEmpty()) return false;
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString file = DraggedFile(drop->mimeData());
      if (file.isEmpty()) return false;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // After the drag has ended: the flow may show messages.
      QTimer::singleShot(0, this, [this, file] { emit ConsultFile(file); });
      return true;
    }
    default:
      return false;
  }
}

// The settings are saved before the base class handles the close.
void CMainFrame::closeEvent(QCloseEvent* event) {
  SaveWindowSettings();
  QMainWindow::closeEvent(event);
}

void CMainFrame::RestoreWindowSettings() {
  const QSettings settings;
  QRect normal = settings.value(QLatin1String(kNormalGeometryKey)).toRect();
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The stored rectangle is replaced when it is invalid, off the available area, or smaller than
  // 200 × 150. On a 1920 × 1080 area the replacement is 1536 × 864, centred.
  if (!normal.isValid() || !available.intersects(normal) || normal.width() < 200 || normal.height() < 150) {
    normal = QRect(0, 0, available.width() * 4 / 5, available.height() * 4 / 5);
    normal.moveCenter(available.center());
  }
  setGeometry(normal);
  // The restored state may hide the toolbar or status bar, so the two menu checks are then read
  // back from the widgets.
  restoreState(settings.value(QLatin1String(kWindowStateKey)).toByteArray());
  Action(Command::kViewToolbar)->setChecked(!m_wndBarraHerramientas->isHidden());
  Action(Command::kViewStatusBar)->setChecked(!statusBar()->isHidden());
  bool ok = false;
  const double zoom = settings.value(QLatin1String(kZoomKey)).toDouble(&ok);
  // A missing, unreadable or non-positive stored zoom leaves the view's own zoom.
  if (ok && zoom > 0) m_view->SetZoom(zoom);
}

void CMainFrame::SaveWindowSettings() const {
  QSettings settings;
  // normalGeometry is saved so that a maximised window stores its restored size rather than the
  // full screen.
  settings.setValue(QLatin1String(kNormalGeometryKey), normalGeometry());
  settings.setValue(QLatin1String(kWindowStateKey), saveState());
  settings.setValue(QLatin1String(kZoomKey), m_view->Zoom());
}

void CMainFrame::AddRecentFile(const QString& path) {
  // Paths are compared in absolute form, so the same file reached by two relative paths appears
  // once.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  m_recent.removeAll(absolute);
  m_recent.prepend(absolute);
  while (m_recent.size() > kRecentFiles) m_recent.removeLast();
  SaveRecentFiles();
  UpdateRecentMenu();
}

void CMainFrame::RemoveRecentFile(const QString& path) {
  // The settings are written only when the path was actually in the list.
  if (m_recent.removeAll(QFileInfo(path).absoluteFilePath()) == 0) return;
  SaveRecentFiles();
  UpdateRecentMenu();
}

void CMainFrame::SaveRecentFiles() const {
  QSettings().setValue(QStringLiteral("%1/Files").arg(QLatin1String(kRecentFilesGroup)), m_recent);
}

// "&1 name" to "&4 name"; the path shows in the status bar.
void CMainFrame::UpdateRecentMenu() {
  for (int i = 0; i < kRecentFiles; ++i) {
    QAction* action = m_recent_actions[static_cast<std::size_t>(i)];
    const bool used = i < m_recent.size();
    action->setVisible(used);
    if (!used) continue;
    QString name = QFileInfo(m_recent[i]).fileName();
    // A literal '&' is doubled so it shows in the menu rather than marking a mnemonic.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
    action->setStatusTip(m_recent[i]);
  }
  m_recent_separator->setVisible(!m_recent.isEmpty());
}

void CMainFrame::UpdateLockPanes() {
  const LockKeys keys = ReadLockKeys();
  const bool on[] = {keys.caps, keys.num, keys.scroll};
  for (std::size_t i = 0; i < m_lock_panes.size(); ++i) {
    // The order of on[] matches the pane creation order MAY, NUM, DESP. When the state is unknown,
    // every pane is blank.
    m_lock_panes[i]->setText(keys.known && on[i] ? m_lock_panes[i]->property("indicator").toString() : QString());
  }
}

void CMainFrame::ShowStatus(const QString& text) {
  // An empty text clears the message, so the permanent "Preparado" label shows again.
  if (text.isEmpty()) statusBar()->clearMessage();
  else statusBar()->showMessage(text);
}

}  // namespace vordex
