#pragma once

#include <QWebEngineView>

class QMenu;

namespace vordex {

// The web view of the form. Its context menu keeps only the editing actions
// (in fields) and the engine's navigation and page actions appear nowhere:
// the pages are reached only through the application's commands.
class FormularioWebView : public QWebEngineView {
  Q_OBJECT

 public:
  using QWebEngineView::QWebEngineView;

  // The menu a right click opens here; null when none of its actions remain.
  QMenu* CreateContextMenu();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace vordex
