/*
 * Drives a Qt WebEngine page offscreen for tests. PageHarness owns a res scheme handler, an
 * off-the-record profile, a HarnessPage and a hidden view. Each Load or Eval runs a local event
 * loop through Wait until the engine answers, the timeout passes or the page process ends. Eval
 * wraps the script so exceptions come back as values, and EvalJson and Render are built on Eval.
 * HarnessPage keeps alert and console texts in lists instead of showing them. last_error_ is
 * cleared when each Load or Eval starts and is set by whichever step fails.
 */
#include "view/page_harness.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <optional>
#include <utility>

#include "view/res_scheme.h"

namespace vordex::testing {
namespace {

// `text` as a JavaScript string literal.
QString JsStringLiteral(const QString& text) {
  // QJsonDocument does the escaping for a one-element array, and cutting off the first and last
  // character removes the brackets. For example, the text a"b becomes ["a\"b"] and then "a\"b".
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Runs the event loop for `duration`.
void Pause(std::chrono::milliseconds duration) {
  // A local loop keeps timers and engine signals running while the caller waits, which a plain
  // sleep would not.
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

void PrepareWebEngineApplication() {
  RegisterResScheme();
  // A value already in the environment wins; only an unset or empty variable is filled in.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The engine refuses to start as root inside its sandbox.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  // Qt WebEngine needs shared OpenGL contexts, and this attribute only counts if it is set before
  // the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// --- HarnessPage ------------------------------------------------------------

HarnessPage::HarnessPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

// std::exchange hands back the recorded list and leaves an empty one in its place.
QStringList HarnessPage::TakeAlerts() { return std::exchange(alerts_, {}); }

QStringList HarnessPage::Errors() const {
  QStringList errors;
  for (const ConsoleLine& line : console_) {
    if (line.level == ErrorMessageLevel) {
      errors << QStringLiteral("%1:%2: %3").arg(line.source).arg(line.line).arg(line.message);
    }
  }
  return errors;
}

void HarnessPage::ClearRecords() {
  alerts_.clear();
  console_.clear();
}

// The base dialog is never called, so no window opens and the text is only recorded.
void HarnessPage::javaScriptAlert(const QUrl&, const QString& text) { alerts_ << text; }

void HarnessPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString& message, int line,
                                           const QString& source) {
  console_.append({level, message, line, source});
}

// --- PageHarness ------------------------------------------------------------

PageHarness::PageHarness(const PageFactory& make_page)
    : handler_(std::make_unique<ResSchemeHandler>()),
      profile_(std::make_unique<QWebEngineProfile>()),  // off the record
      page_(make_page ? make_page(profile_.get()) : std::make_unique<HarnessPage>(profile_.get())),
      view_(std::make_unique<QWebEngineView>()) {
  // The handler is installed before the first load, so res addresses resolve from the first Load
  // on.
  profile_->installUrlSchemeHandler(kResScheme, handler_.get());
  view_->setPage(page_.get());
  view_->resize(1280, 1024);
}

PageHarness::~PageHarness() = default;

bool PageHarness::LoadBlankPage() { return Load(BlankPageUrl()); }

bool PageHarness::LoadGeneratedPage(QByteArray page) {
  handler_->SetGeneratedPage(std::move(page));
  return Load(GeneratedPageUrl());
}

bool PageHarness::Load(const QUrl& url) {
  last_error_.clear();
  std::optional<bool> ok;
  QEventLoop loop;
  // The handler is connected before load() so that an early loadFinished is not missed. If Wait
  // returns true, this lambda is what quit the loop, so ok is set before it is read.
  QObject::connect(page_.get(), &QWebEnginePage::loadFinished, &loop, [&](bool finished_ok) {
    ok = finished_ok;
    loop.quit();
  });
  page_->load(url);
  if (!Wait(loop, QStringLiteral("loading ") + url.toString())) return false;
  if (!*ok) last_error_ = QStringLiteral("loading %1 failed").arg(url.toString());
  return *ok;
}

QVariant PageHarness::Eval(const QString& js) {
  last_error_.clear();
  // Indirect eval runs the text at global scope, as runJavaScript would, and
  // lets an exception be reported instead of silently giving no value.
  const QString wrapped = QStringLiteral(
                              "(function () { try { return [true, (0, eval)(%1)]; }"
                              " catch (e) { return [false, String(e)]; } })()")
                              .arg(JsStringLiteral(js));
  // The callback can arrive after a timed-out Eval has returned. The shared result is still alive
  // then, and the QPointer turns null once the loop is destroyed, so the callback does not quit a
  // dead loop.
  auto result = std::make_shared<std::optional<QVariant>>();
  QEventLoop loop;
  QPointer<QEventLoop> waiting(&loop);
  // With page scripts off, the isolated ApplicationWorld is used; it sees the same DOM.
  const bool page_scripts =
      page_->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
  page_->runJavaScript(
      wrapped, page_scripts ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld,
      [result, waiting](const QVariant& value) {
        *result = value;
        if (waiting) waiting->quit();
      });
  if (!Wait(loop, QStringLiteral("script"))) return {};
  // The wrapper yields [true, value] or [false, message]; anything other than two elements counts
  // as no result.
  const QVariantList outcome = result->value().toList();
  if (outcome.size() != 2) {
    last_error_ = QStringLiteral("script gave no result");
    return {};
  }
  if (!outcome[0].toBool()) {
    last_error_ = outcome[1].toString();
    return {};
  }
  return outcome[1];
}

QJsonValue PageHarness::EvalJson(const QString& expression) {
  // Wrapping the expression in an array makes stringify return text for any value: 1+1 gives
  // "[2]", which parses back to 2, and undefined inside the array becomes null.
  const QVariant text = Eval(QStringLiteral("JSON.stringify([%1])").arg(expression));
  if (!text.isValid()) return QJsonValue::Undefined;
  const QJsonDocument document = QJsonDocument::fromJson(text.toString().toUtf8());
  // A failed parse gives a document with no array, which is reported as Undefined.
  return document.array().isEmpty() ? QJsonValue(QJsonValue::Undefined) : document.array().at(0);
}

void PageHarness::SetPageScriptsEnabled(bool enabled) {
  page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void PageHarness::AddDocumentCreationScript(const QString& source) {
  QWebEngineScript script;
  // Named by the current count so each added script gets a distinct name.
  script.setName(QStringLiteral("harness-%1").arg(page_->scripts().count()));
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  page_->scripts().insert(script);
}

QImage PageHarness::Render(QSize size) {
  view_->resize(size);
  view_->show();
  // Two animation frames after showing, the page has been painted.
  Eval(QStringLiteral("window.harnessFrames = 0;"
                      " requestAnimationFrame(() => requestAnimationFrame(() => window.harnessFrames = 2));"));
  // Polls every 50 ms until both frames have run or timeout_ passes. On a timeout it still grabs
  // whatever was painted.
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  while (Eval(QStringLiteral("window.harnessFrames")).toInt() != 2 &&
         std::chrono::steady_clock::now() < deadline) {
    Pause(std::chrono::milliseconds(50));
  }
  Pause(std::chrono::milliseconds(200));  // the frame's way to the widget
  QImage image = view_->grab().toImage();
  view_->hide();
  return image;
}

bool PageHarness::Wait(QEventLoop& loop, const QString& what) {
  QObject guard;  // ends the connections below with this call
  bool timed_out = false;
  bool page_process_gone = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &guard, [&] {
    timed_out = true;
    loop.quit();
  });
  // A crashed renderer never sends the awaited signal, so its end must quit the loop too.
  QObject::connect(page_.get(), &QWebEnginePage::renderProcessTerminated, &guard, [&] {
    page_process_gone = true;
    loop.quit();
  });
  timer.start(timeout_);
  loop.exec();
  if (timed_out) last_error_ = what + QStringLiteral(": timed out");
  // If both happen, the page-process message is kept because it is assigned last.
  if (page_process_gone) last_error_ = what + QStringLiteral(": the page process ended");
  return !timed_out && !page_process_gone;
}

}  // namespace vordex::testing
