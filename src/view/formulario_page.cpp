#include "view/formulario_page.h"

#include "view/res_scheme.h"

namespace vordex {

FormularioPage::FormularioPage(QWebEngineProfile* profile, AlertHandler alert, QObject* parent)
    : QWebEnginePage(profile, parent), alert_(std::move(alert)) {}

void FormularioPage::javaScriptAlert(const QUrl&, const QString& text) { alert_(text); }

// Links, scripts and typed addresses never leave the form's own pages.
bool FormularioPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  return url.scheme() == QLatin1String(kResScheme);
}

}  // namespace vordex
