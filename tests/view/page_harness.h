#pragma once

// Page harness: loads a page through the real res scheme into the engine,
// offscreen, and lets a test or a benchmark look at what the engine sees.
//
// Program set-up (before anything else touches Qt):
//   vordex::testing::PrepareWebEngineApplication();  // registers "res", offscreen defaults
//   QApplication app(argc, argv);
// GoogleTest programs link vordex_view_test_main, which does this in its main();
// tests/view/CMakeLists.txt offers vordex_add_page_test(name sources...) to build
// and register one with ctest. Benchmarks (bench/qt_bench_*.cpp) write the two
// lines above in their own main() before benchmark::Initialize.
// Reading helpers for form pages: form_page_reading.h (tables, field values).
//
// PageHarness harness;                      // own profile, res handler, page, hidden view
//   bool LoadBlankPage()                    // res://Vordex7021.exe/131
//   bool LoadGeneratedPage(QByteArray page) // served from memory at GeneratedPageUrl()
//   bool Load(const QUrl& url)              // any address; false when the load fails
//     Each returns once loadFinished has arrived (the body's onload has run), with
//     its ok flag; false also on a timeout or a crashed page process (see
//     last_error()).
//   QVariant Eval(const QString& js)        // runs js, waits for its value
//     The value of the last expression, as runJavaScript converts it (numbers are
//     doubles, arrays QVariantList, objects QVariantMap). A thrown exception or a
//     timeout gives an invalid QVariant and its text in last_error() (undefined
//     gives an invalid QVariant with last_error() empty).
//   QJsonValue EvalJson(const QString& expression)
//     JSON.stringify(expression) parsed back: the fast way to fetch many values.
//   void SetPageScriptsEnabled(bool)        // default true; takes effect on the next load
//     With page scripts disabled the page's own scripts and handlers never run;
//     Eval then runs in an isolated world that sees the same document (but not the
//     page scripts' globals). Use it to look at a page exactly as its markup built it.
//   void AddDocumentCreationScript(const QString& source)
//     Runs source in the page's world before the page's own scripts, on every
//     later load (e.g. a stand-in for window.external that records its calls);
//     not while page scripts are disabled.
//   QImage Render(QSize size)               // shows the view, paints, grabs, hides it again
//   page()->TakeAlerts(), page()->alerts()  // alert() texts in order; no dialog opens
//   page()->Errors()                        // console messages of level error
//     (uncaught exceptions of the page scripts, resources that failed to load)
//   page(), view(), profile(), scheme_handler(); set_timeout(ms) (default 120 s)
//
// To record more (another dialog, a bridge), derive from HarnessPage and pass a
// factory to the PageHarness constructor. The view stays hidden unless Render()
// runs: a hidden view loads large pages several times faster.

#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <chrono>
#include <functional>
#include <memory>

class QEventLoop;
class QWebEngineProfile;
class QWebEngineView;

namespace vordex {
class ResSchemeHandler;
}

namespace vordex::testing {

// Registers the res scheme and, where the environment does not say otherwise,
// selects the offscreen platform and (as root) turns off the engine's sandbox.
// Call before the QApplication is constructed.
void PrepareWebEngineApplication();

// A page that records instead of showing dialogs.
class HarnessPage : public QWebEnginePage {
  Q_OBJECT

 public:
  struct ConsoleLine {
    JavaScriptConsoleMessageLevel level;
    QString message;
    int line;
    QString source;
  };

  explicit HarnessPage(QWebEngineProfile* profile, QObject* parent = nullptr);

  const QStringList& alerts() const { return alerts_; }
  // The alert texts recorded so far; the record starts empty again.
  QStringList TakeAlerts();
  const QList<ConsoleLine>& console() const { return console_; }
  QStringList Errors() const;
  void ClearRecords();

 protected:
  void javaScriptAlert(const QUrl& origin, const QString& text) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

 private:
  QStringList alerts_;
  QList<ConsoleLine> console_;
};

class PageHarness {
 public:
  using PageFactory = std::function<std::unique_ptr<HarnessPage>(QWebEngineProfile*)>;

  explicit PageHarness(const PageFactory& make_page = {});
  ~PageHarness();
  PageHarness(const PageHarness&) = delete;
  PageHarness& operator=(const PageHarness&) = delete;

  bool LoadBlankPage();
  bool LoadGeneratedPage(QByteArray page);
  bool Load(const QUrl& url);

  QVariant Eval(const QString& js);
  QJsonValue EvalJson(const QString& expression);
  const QString& last_error() const { return last_error_; }

  void SetPageScriptsEnabled(bool enabled);
  void AddDocumentCreationScript(const QString& source);
  QImage Render(QSize size);

  HarnessPage* page() const { return page_.get(); }
  QWebEngineView* view() const { return view_.get(); }
  QWebEngineProfile* profile() const { return profile_.get(); }
  ResSchemeHandler* scheme_handler() const { return handler_.get(); }
  void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

 private:
  // Runs `loop` until something quits it; false (and last_error()) when the
  // timeout passes or the page process ends first.
  bool Wait(QEventLoop& loop, const QString& what);

  // Destroyed in reverse order: the view and the page go before their profile,
  // and the profile before the handler installed on it.
  std::unique_ptr<ResSchemeHandler> handler_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<HarnessPage> page_;
  std::unique_ptr<QWebEngineView> view_;
  std::chrono::milliseconds timeout_{120'000};
  QString last_error_;
};

}  // namespace vordex::testing
