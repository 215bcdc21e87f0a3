#pragma once

#include <QString>
#include <QWebEnginePage>
#include <QWidget>
#include <memory>
#include <string>

#include "flows/declaration_output.h"
#include "flows/open_flow.h"
#include "flows/page_copy.h"
#include "flows/user_interface.h"
#include "declaration/xml_parser.h"
#include "pages/page_buffer.h"
#include "view/formulario_web_view.h"

class QStackedWidget;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;

namespace vordex {

class FormularioPage;
class PagePrinter;
class ResSchemeHandler;

// The form view: the page in a web view, the commands that act on it, and
// window.external.GeneraArchivo for its scripts.
class CFormularioView : public QWidget {
  Q_OBJECT

 public:
  explicit CFormularioView(QWidget* parent = nullptr);
  ~CFormularioView() override;

  // Shows the blank form (start-up and "Nuevo").
  void OnInitialUpdate();
  void OnConsultar();
  void OnModificar();
  // Consultar or Modificar of `path` without the file chooser (command line,
  // a dropped file, the recent files). True when its page is being loaded.
  bool AbrirArchivo(OpenMode mode, const std::string& path);
  void OnGuardarCopia();
  void OnFilePrint();
  // "Exportar a PDF...": the printout as a PDF file chosen by the user.
  void OnExportarPdf();
  // Writes the printout of the shown page as a PDF to `path`; PdfFinished follows.
  void ExportarPdf(const QString& path);

  // The dialogs and messages of the flows (Qt dialogs unless replaced).
  void SetUserInterface(std::unique_ptr<UserInterface> ui);

  QWebEnginePage* Page() const;
  FormularioWebView* WebView() const { return m_web_view; }
  PagePrinter* Printer() const { return m_printer; }
  const LastDeclaration& Ultima() const { return m_ultima; }
  // Width in CSS pixels that the shown page's content asks for (0 until known).
  double ContentWidth() const { return m_content_width; }
  // The file "Exportar a PDF..." proposes.
  QString PdfFileName() const;

  // The zoom of every page kind, 1 for the form's own size.
  double Zoom() const { return m_zoom; }
  void SetZoom(double factor);
  void ZoomIn();
  void ZoomOut();

 signals:
  // Progress of a page load or of printing; empty when done.
  void StatusMessage(const QString& text);
  // A declaration file was opened (Consultar, Modificar) or generated.
  void DeclarationFileUsed(const QString& path);
  // Opening `path` failed; its message has been shown.
  void DeclarationFileRefused(const QString& path);
  // A PDF export ended: written, or failed with a message shown.
  void PdfFinished(bool ok);

 private:
  void Abrir(OpenMode mode);
  void CargarPagina(bool with_scripts);
  void Load(const QUrl& url, bool with_scripts);
  void GeneraArchivo(const QString& xml, const QString& numformulario, const QString& html, const QString& nit);
  void OnLoadFinished(bool ok);
  void OnPageProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status);
  void OnPdfReady(const QByteArray& pdf);

  std::unique_ptr<UserInterface> m_ui;
  CXmlParser m_parser;
  PageBuffer m_page;
  // m_strHtml and m_strArchivo of the last hand-over.
  LastDeclaration m_ultima;
  bool m_page_shown = false;
  double m_zoom = 1.0;
  double m_content_width = 0;
  // The declaration file shown or last generated (empty on the blank form),
  // the folder of the last file chosen or written, and the PDF being written.
  QString m_documento;
  QString m_ultima_carpeta;
  QString m_pdf_destino;

  QWebEngineProfile* m_profile;
  ResSchemeHandler* m_resources;
  FormularioPage* m_web_page;
  FormularioWebView* m_web_view;
  QStackedWidget* m_stack;
  PagePrinter* m_printer;
};

}  // namespace vordex
