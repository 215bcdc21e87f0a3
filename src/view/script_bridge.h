#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWebEnginePage;

namespace vordex {

// window.external for the pages of the res scheme: one member, GeneraArchivo,
// reachable under any letter case of its name. A script injected before the
// page's own scripts defines it and carries its calls over a web channel to
// this object.
class ExternalBridge : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(const QString& xml, const QString& numformulario, const QString& html,
                                     const QString& nit)>;

  // Installs the channel and the script on `page`; calls from pages of other
  // schemes are ignored.
  ExternalBridge(QWebEnginePage* page, Handler handler);

  Q_INVOKABLE void GeneraArchivo(const QString& xml, const QString& numformulario, const QString& html,
                                 const QString& nit);

 private:
  QWebEnginePage* page_;
  Handler handler_;
};

}  // namespace vordex
