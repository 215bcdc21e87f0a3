#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <optional>

namespace vordex {

// The pages address their style sheet and scripts as
// "res://Vordex7021.exe/#23/#132" to "#136"; the blank form is
// "res://Vordex7021.exe/131". The engine hands the host over lower-cased and
// keeps "23/#132" as the address's fragment (the path is "/").
inline constexpr char kResScheme[] = "res";
inline constexpr char kResHost[] = "vordex7021.exe";

// Makes "res" known to the engine. Call it once before the QApplication is
// constructed (main() and the test programs); later calls do nothing.
void RegisterResScheme();

// The blank form page.
QUrl BlankPageUrl();
// The page last handed to ResSchemeHandler::SetGeneratedPage.
QUrl GeneratedPageUrl();

// What a res address names.
struct ResAddress {
  enum class Kind { kUnknown, kResource, kGeneratedPage };
  Kind kind = Kind::kUnknown;
  int resource_id = 0;  // for kResource: 131 to 136

  bool operator==(const ResAddress&) const = default;
};
ResAddress ResolveResAddress(const QUrl& url);

// Serves the embedded page resources and one generated page from memory, so
// that pages of many megabytes load without QWebEnginePage::setHtml. Anything
// else fails with QWebEngineUrlRequestJob::UrlNotFound. Install it on a profile
// with installUrlSchemeHandler(kResScheme, handler).
class ResSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  // Replaces the page served at GeneratedPageUrl(). The bytes are
  // Windows-1252 HTML. A request already being answered keeps the bytes it
  // started with.
  void SetGeneratedPage(QByteArray page);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::optional<QByteArray> generated_page_;
};

}  // namespace vordex
