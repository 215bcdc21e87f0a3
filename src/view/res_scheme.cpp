#include "view/res_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "resources/embedded_resources.h"

namespace vordex {
namespace {

constexpr char kGeneratedPagePath[] = "/pagina";
constexpr char kGeneratedPageType[] = "text/html; charset=windows-1252";
// Resources are of type 23 (HTML) in the "#23/#id" form of the address.
constexpr char kHtmlResourceType[] = "23";
constexpr int kBlankPageId = 131;

// A resource number written in plain decimal digits, or 0.
int ResourceNumber(const QString& text) {
  if (text.isEmpty() || text.size() > 4) return 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return 0;
  }
  return text.toInt();
}

void Reply(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& bytes) {
  // The engine reads the device on its own thread until the job is gone, so
  // the job owns it; the bytes are an implicitly shared copy.
  auto* device = new QBuffer(job);
  device->setData(bytes);
  device->open(QIODevice::ReadOnly);
  job->reply(type, device);
}

}  // namespace

void RegisterResScheme() {
  if (!QWebEngineUrlScheme::schemeByName(kResScheme).name().isEmpty()) return;
  QWebEngineUrlScheme scheme(kResScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  // Local: pages from elsewhere cannot reach the form's resources.
  scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl BlankPageUrl() {
  return QUrl(QStringLiteral("res://Vordex7021.exe/%1").arg(kBlankPageId));
}

QUrl GeneratedPageUrl() {
  return QUrl(QStringLiteral("res://Vordex7021.exe") + QLatin1String(kGeneratedPagePath));
}

ResAddress ResolveResAddress(const QUrl& url) {
  if (url.scheme() != QLatin1String(kResScheme) || url.host() != QLatin1String(kResHost)) {
    return {};
  }
  const QString path = url.path();
  if (path == QLatin1String(kGeneratedPagePath)) return {ResAddress::Kind::kGeneratedPage};

  int id = 0;
  if (path.isEmpty() || path == QLatin1String("/")) {
    // "#23/#132": the engine keeps it as the fragment "23/#132".
    const QStringList parts = url.fragment(QUrl::FullyDecoded).split(QLatin1Char('/'));
    if (parts.size() == 2 && parts[0] == QLatin1String(kHtmlResourceType) &&
        parts[1].startsWith(QLatin1Char('#'))) {
      id = ResourceNumber(parts[1].mid(1));
    }
  } else {
    id = ResourceNumber(path.mid(1));
  }
  if (EmbeddedResourceType(id) == nullptr) return {};
  return {ResAddress::Kind::kResource, id};
}

void ResSchemeHandler::SetGeneratedPage(QByteArray page) {
  generated_page_ = std::move(page);
}

void ResSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const ResAddress address = ResolveResAddress(job->requestUrl());
  switch (address.kind) {
    case ResAddress::Kind::kResource: {
      const std::string_view bytes = EmbeddedResource(address.resource_id);
      Reply(job, EmbeddedResourceType(address.resource_id),
            QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
      return;
    }
    case ResAddress::Kind::kGeneratedPage:
      if (generated_page_) {
        Reply(job, kGeneratedPageType, *generated_page_);
        return;
      }
      break;
    case ResAddress::Kind::kUnknown:
      break;
  }
  job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

}  // namespace vordex
