#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWebEngineScript>
#include <QWidget>
#include <functional>
#include <memory>

class QTemporaryDir;
class QWebEnginePage;

namespace vordex::testing {

// Points the settings at a fresh directory for the life of the result, so that
// tests never read or change the user's own. Call it before the QApplication exists.
std::unique_ptr<QTemporaryDir> UseTemporarySettings();
// Empties the application's settings (window, zoom, recent files).
void ClearSettings();

// `text` as a JavaScript string literal.
QString JsString(const QString& text);

// Runs `js` in `page` and waits for its value; invalid after a timeout.
QVariant Evaluate(QWebEnginePage* page, const QString& js, quint32 world = QWebEngineScript::MainWorld);

// The owner of the answers that wait for their dialog.
QObject* PendingAnswers();
// Drops the answers whose dialog never opened.
void ForgetPendingAnswers();

// Calls `answer` from inside the event loop of the next modal dialog of type
// Dialog that opens (of every one, unless `once`), as a user would answer it.
template <typename Dialog>
void AnswerNextDialog(std::function<void(Dialog*)> answer, bool once = true) {
  auto* poll = new QTimer(PendingAnswers());
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, once] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    if (once) {
      poll->stop();
      poll->deleteLater();
    }
    answer(dialog);
  });
  poll->start(20);
}

}  // namespace vordex::testing
