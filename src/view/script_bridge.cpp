/*
 * Gives pages of the res scheme a window.external whose GeneraArchivo reaches a C++ handler. The
 * constructor registers this object on a QWebChannel and inserts a script into the page. The
 * script runs at document creation, in the main world and the top frame only. It wraps the web
 * channel library and the bootstrap in one function and defines a read-only proxy that answers to
 * GeneraArchivo in any letter case. It forwards each call over the channel, queuing calls made
 * before the channel connects, to ExternalBridge::GeneraArchivo, which passes them on only while
 * the page's URL has the res scheme.
 */
#include "view/script_bridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "view/res_scheme.h"

namespace vordex {
namespace {

// The bootstrap's %1 is replaced by this name. The page's channel.objects lookup and
// registerObject in the constructor must therefore use the same string.
constexpr char kHostObjectName[] = "vordexExternal";

// Runs at document creation, before the page's scripts. The channel library is
// kept inside the function so that the page sees no new globals besides the
// engine's own "qt". Calls made before the channel is connected wait for it.
constexpr char kBootstrap[] = R"JS(
  var host = null;
  var waiting = [];
  function text(value) {
    if (typeof value === 'string') return value;
    if (typeof value === 'number' || typeof value === 'boolean') return String(value);
    throw new TypeError('GeneraArchivo: tipo no coincidente');
  }
  function generaArchivo(xml, numformulario, html, nit) {
    if (arguments.length !== 4) throw new TypeError('GeneraArchivo: se esperan cuatro argumentos');
    var args = [text(xml), text(numformulario), text(html), text(nit)];
    if (host) host.GeneraArchivo.apply(host, args);
    else waiting.push(args);
  }
  var external = new Proxy({}, {
    get: function (target, name) {
      return typeof name === 'string' && name.toLowerCase() === 'generaarchivo' ? generaArchivo : undefined;
    },
    has: function (target, name) {
      return typeof name === 'string' && name.toLowerCase() === 'generaarchivo';
    },
    set: function () { return false; },
    defineProperty: function () { return false; },
    deleteProperty: function () { return false; }
  });
  Object.defineProperty(window, 'external', {value: external, writable: false, configurable: false});
  if (typeof qt === 'object' && qt.webChannelTransport) {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.%1;
      waiting.forEach(function (args) { host.GeneraArchivo.apply(host, args); });
      waiting = [];
    });
  }
)JS";

// Joins the library and the bootstrap inside one function that is called at once. The library's
// QWebChannel constructor thus stays local to that function instead of becoming a page global.
QString BridgeScriptSource() {
  QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  library.open(QIODevice::ReadOnly);
  return QStringLiteral("(function () {\n") + QString::fromUtf8(library.readAll()) +
         QString::fromLatin1(kBootstrap).arg(QLatin1String(kHostObjectName)) + QStringLiteral("\n})();");
}

}  // namespace

ExternalBridge::ExternalBridge(QWebEnginePage* page, Handler handler)
    : QObject(page), page_(page), handler_(std::move(handler)) {
  auto* channel = new QWebChannel(this);
  channel->registerObject(QLatin1String(kHostObjectName), this);
  page->setWebChannel(channel);

  QWebEngineScript script;
  script.setName(QStringLiteral("window.external"));
  script.setSourceCode(BridgeScriptSource());
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  page->scripts().insert(script);
}

void ExternalBridge::GeneraArchivo(const QString& xml, const QString& numformulario, const QString& html,
                                   const QString& nit) {
  // Checked at each call rather than when installed, because the same page later loads other URLs
  // and the script is inserted for every document it creates.
  if (page_->url().scheme() != QLatin1String(kResScheme)) return;
  handler_(xml, numformulario, html, nit);
}

}  // namespace vordex
