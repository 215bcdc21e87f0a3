#pragma once

#include <QWebEnginePage>
#include <functional>

namespace vordex {

// The page of the form view: it stays on the res scheme and shows alert()
// through the application's own message dialog.
class FormularioPage : public QWebEnginePage {
  Q_OBJECT

 public:
  using AlertHandler = std::function<void(const QString& text)>;

  FormularioPage(QWebEngineProfile* profile, AlertHandler alert, QObject* parent);

 protected:
  void javaScriptAlert(const QUrl& origin, const QString& text) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  AlertHandler alert_;
};

}  // namespace vordex
