/*
 * Builds the form view's right-click menu from the engine's standard menu. It keeps only the
 * text-editing actions and removes the separators left stranded by that filtering.
 * contextMenuEvent shows the result at the click point and lets the menu delete itself when it
 * closes.
 */
#include "view/formulario_web_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>

namespace vordex {
namespace {

// The engine's actions a context menu may offer: editing a field's text.
constexpr QWebEnginePage::WebAction kEditingActions[] = {
    QWebEnginePage::Undo,  QWebEnginePage::Redo,  QWebEnginePage::Cut,
    QWebEnginePage::Copy,  QWebEnginePage::Paste, QWebEnginePage::PasteAndMatchStyle,
    QWebEnginePage::SelectAll,
};

}  // namespace

// Items are matched by identity. An item stays only if it is the very QAction the page returns for
// one of kEditingActions. When no item survives, the menu is deleted here and null is returned, so
// the caller owns any menu it gets.
QMenu* FormularioWebView::CreateContextMenu() {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return nullptr;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const bool editing = std::any_of(std::begin(kEditingActions), std::end(kEditingActions),
                                     [&](QWebEnginePage::WebAction web_action) {
                                       return page()->action(web_action) == action;
                                     });
    if (!editing) menu->removeAction(action);
  }
  // Separators left at either end or next to each other go too.
  QAction* previous = nullptr;
  // actions() returns a list by value, so removing items while looping is allowed. This pass keeps
  // a separator only when it follows a kept item. For example, [Sep, Copy, Sep, Sep, Paste, Sep]
  // becomes [Copy, Sep, Paste, Sep], and the line after the loop removes the final Sep.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() && (previous == nullptr || previous->isSeparator())) menu->removeAction(action);
    else previous = action;
  }
  if (previous != nullptr && previous->isSeparator()) menu->removeAction(previous);
  if (menu->actions().isEmpty()) {
    delete menu;
    return nullptr;
  }
  return menu;
}

// When every action was filtered out, no menu appears. The popup does not block, and
// WA_DeleteOnClose frees the menu once it closes, since nothing else keeps it.
void FormularioWebView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  if (menu == nullptr) return;
  menu->setAttribute(Qt::WA_DeleteOnClose, true);
  menu->popup(event->globalPos());
}

}  // namespace vordex
