#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <vector>

class QAction;
class QLabel;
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddAction(Command command, const char* text, const char* prompt);
  void CreateMenu();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateAccelerators();
  void ShowStatus(const QString& text);

  CFormularioView* m_view;
  std::vector<QAction*> m_actions;
  std::vector<QKeySequence> m_accelerators;
  QToolBar* m_wndBarraHerramientas = nullptr;
  QLabel* m_idle = nullptr;
};

}  // namespace vordex
