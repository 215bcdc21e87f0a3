#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QStringList>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace vordex {

class CFormularioView;

// Commands of the menu, the toolbar and the accelerator table.
enum class Command {
  kFileNew,
  kFileOpen,     // Consultar
  kFileUpdate,   // Modificar
  kFilePrint,
  kFileExportPdf,  // "Exportar a PDF..."
  kFileSave,     // the page copy; accelerator only
  kAppAbout,
  kAppExit,
  kViewToolbar,
  kViewStatusBar,
  kViewZoomIn,     // Acercar
  kViewZoomOut,    // Alejar
  kViewZoomReset,  // Tamaño normal
};

// The main window: menu, toolbar, status bar and the form view. The view's
// commands are wired here; Nuevo, About and Salir belong to the application.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame();

  CFormularioView* View() const { return m_view; }
  QAction* Action(Command command) const;
  QToolBar* ToolBar() const { return m_wndBarraHerramientas; }
  QLabel* IdleMessage() const { return m_idle; }
  // The lock-key panes "MAY", "NUM" and "DESP".
  const std::vector<QLabel*>& LockPanes() const { return m_lock_panes; }

  // The window's size in the normal state, its bars and the zoom, as the user
  // left them; about 80 % of the screen, centred, the first time.
  void RestoreWindowSettings();
  void SaveWindowSettings() const;

  // The last declaration files opened or generated, newest first, listed in
  // "Archivo" above "Salir".
  static constexpr int kRecentFiles = 4;
  QStringList RecentFiles() const { return m_recent; }
  QAction* RecentFileAction(int index) const { return m_recent_actions[static_cast<std::size_t>(index)]; }
  void AddRecentFile(const QString& path);
  void RemoveRecentFile(const QString& path);

 signals:
  // A recent file was chosen, or a file dropped on the window: consult it.
  void ConsultFile(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* AddAction(Command command, const char* text, const char* prompt);
  void CreateMenu();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateAccelerators();
  void ShowStatus(const QString& text);
  void UpdateLockPanes();
  void UpdateRecentMenu();
  void SaveRecentFiles() const;

  CFormularioView* m_view;
  std::vector<QAction*> m_actions;
  std::vector<QKeySequence> m_accelerators;
  QToolBar* m_wndBarraHerramientas = nullptr;
  QLabel* m_idle = nullptr;
  std::vector<QLabel*> m_lock_panes;
  QTimer* m_lock_timer = nullptr;
  QStringList m_recent;
  std::vector<QAction*> m_recent_actions;
  QAction* m_recent_separator = nullptr;
};

}  // namespace vordex
