/*
 * Support for the GUI tests: settings go to a temporary directory through XDG_CONFIG_HOME and can
 * be emptied, text becomes a quoted JavaScript literal, and page scripts run synchronously by
 * spinning a local event loop until their callback or a timeout. PendingAnswers owns the poll
 * timers of dialog answers, so ForgetPendingAnswers can delete the unused ones between tests.
 */
#include "gui_support.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <memory>
#include <optional>

namespace vordex::testing {

std::unique_ptr<QTemporaryDir> UseTemporarySettings() {
  auto dir = std::make_unique<QTemporaryDir>();
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->path()));
  return dir;
}

void ClearSettings() {
  // QSettings with no arguments uses these two names, so they are set before clear() runs on the
  // store the application uses.
  QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
  QCoreApplication::setApplicationName(QStringLiteral("Vordex7021"));
  QSettings settings;
  settings.clear();
  settings.sync();
}

QObject* PendingAnswers() {
  // Created on the first call and parented to qApp, so the first call must come after the
  // application exists.
  static QObject* answers = new QObject(qApp);
  return answers;
}

void ForgetPendingAnswers() { qDeleteAll(PendingAnswers()->children()); }

QString JsString(const QString& text) {
  // A one-element array is serialized and its brackets stripped: a"b gives ["a\"b"], then "a\"b".
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QVariant Evaluate(QWebEnginePage* page, const QString& js, quint32 world) {
  // Shared so that a callback arriving after the timeout still has a result to write to; the
  // QPointer keeps it from quitting a loop that is gone.
  auto result = std::make_shared<std::optional<QVariant>>();
  QEventLoop loop;
  QPointer<QEventLoop> waiting(&loop);
  page->runJavaScript(js, world, [result, waiting](const QVariant& value) {
    *result = value;
    if (waiting) waiting->quit();
  });
  QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
  if (!result->has_value()) loop.exec();
  return result->value_or(QVariant());
}

}  // namespace vordex::testing
