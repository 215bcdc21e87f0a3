#pragma once

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWebEngineScript>
#include <QWidget>
#include <functional>
#include <memory>

#include "view/res_scheme.h"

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

// The main() of a GUI test program: settings in a temporary directory, the
// res scheme, the application, then the test class `Test` run by Qt Test.
template <typename Test>
int RunGuiTests(int argc, char* argv[]) {
  const auto settings = UseTemporarySettings();
  RegisterResScheme();
  // The web engine shares its OpenGL context with the window's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace vordex::testing
