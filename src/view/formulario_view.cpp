/*
 * The form view. A stacked widget switches between the web view (index 0) and a loading label
 * (index 1). Pages come from a res-scheme handler installed on a private profile: the open flow
 * fills m_page, CargarPagina hands it to the handler, and OnLoadFinished shows the result.
 * m_page_shown gates printing and PDF export, which run asynchronously through PagePrinter and
 * report back through its signals. Page scripts reach GeneraArchivo through ExternalBridge.
 */
#include "view/formulario_view.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <algorithm>
#include <iterator>

#include "flows/replace_file.h"
#include "view/formulario_page.h"
#include "view/formulario_web_view.h"
#include "view/page_printer.h"
#include "view/qt_user_interface.h"
#include "view/res_scheme.h"
#include "view/script_bridge.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

// Title of every message box this view shows.
constexpr char kAlertCaption[] = "Vordex7021";

// The zoom steps of Acercar and Alejar.
constexpr double kZoomSteps[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

}  // namespace

// m_ui is initialised before the page, and the alert lambda reads m_ui at each call, so a later
// SetUserInterface also takes over alerts.
CFormularioView::CFormularioView(QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<QtUserInterface>(this)),
      // Off the record: the application keeps nothing of the pages between runs.
      m_profile(new QWebEngineProfile(this)),
      m_resources(new ResSchemeHandler(this)),
      m_web_page(new FormularioPage(
          m_profile, [this](const QString& text) { m_ui->ShowMessage(kAlertCaption, ToWindows1252(text)); }, this)),
      m_web_view(new FormularioWebView(this)),
      m_stack(new QStackedWidget(this)),
      m_printer(new PagePrinter(this)) {
  // The handler is installed before any load so that every res-scheme request reaches it.
  m_profile->installUrlSchemeHandler(kResScheme, m_resources);
  UseFormFonts(m_web_page->settings());
  m_web_view->setPage(m_web_page);
  // Script calls to GeneraArchivo come here with their four strings.
  new ExternalBridge(m_web_page, [this](const QString& xml, const QString& numformulario, const QString& html,
                                        const QString& nit) { GeneraArchivo(xml, numformulario, html, nit); });

  // A large page loads many times faster while its view is hidden.
  auto* loading = new QLabel(FromWindows1252("Cargando la p\xE1gina..."), this);
  loading->setAlignment(Qt::AlignCenter);
  // Index 0 is the web view and index 1 the loading label; CargarPagina switches to 1 and
  // OnLoadFinished back to 0.
  m_stack->addWidget(m_web_view);
  m_stack->addWidget(loading);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_stack);
  setFocusProxy(m_web_view);

  connect(m_web_page, &QWebEnginePage::loadStarted, this, [this] {
    // Printing and PDF export are refused from now until the load finishes successfully.
    m_page_shown = false;
    m_web_page->setZoomFactor(m_zoom);
  });
  connect(m_web_page, &QWebEnginePage::loadProgress, this, [this](int percent) {
    // 100% is not reported; OnLoadFinished clears the status instead.
    if (percent < 100) emit StatusMessage(FromWindows1252("Cargando la p\xE1gina... %1%").arg(percent));
  });
  connect(m_web_page, &QWebEnginePage::loadFinished, this, &CFormularioView::OnLoadFinished);
  // The engine lets a script reach about:blank without asking the page; the
  // view then shows the blank form instead of an empty page.
  connect(m_web_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (!url.isEmpty() && url.scheme() != QLatin1String(kResScheme)) OnInitialUpdate();
  });
  connect(m_web_page, &QWebEnginePage::renderProcessTerminated, this, &CFormularioView::OnPageProcessEnded);
  connect(m_printer, &PagePrinter::Finished, this, [this](bool ok) {
    emit StatusMessage(QString());
    if (!ok) m_ui->ShowMessage(kAlertCaption, "Error:\nNo pudo imprimirse el formulario.");
  });
  connect(m_printer, &PagePrinter::PdfReady, this, &CFormularioView::OnPdfReady);
  // The folder for file proposals until a file is chosen or written.
  m_ultima_carpeta = QDir::homePath();
}

CFormularioView::~CFormularioView() {
  // The page must go before its profile.
  delete m_web_view;
  // The profile and the other children are deleted after this body by QObject's parent cleanup.
  delete m_web_page;
}

QWebEnginePage* CFormularioView::Page() const { return m_web_page; }

void CFormularioView::SetUserInterface(std::unique_ptr<UserInterface> ui) { m_ui = std::move(ui); }

void CFormularioView::OnInitialUpdate() {
  // With no document, PdfFileName proposes formulario.pdf in the last folder.
  m_documento.clear();
  Load(BlankPageUrl(), true);
}

void CFormularioView::OnConsultar() { Abrir(OpenMode::kConsultar); }

void CFormularioView::OnModificar() { Abrir(OpenMode::kModificar); }

void CFormularioView::Abrir(OpenMode mode) {
  const std::string path = m_ui->ChooseFile();
  // An empty path means the chooser was cancelled.
  if (!path.empty()) AbrirArchivo(mode, path);
}

bool CFormularioView::AbrirArchivo(OpenMode mode, const std::string& path) {
  // The folder is remembered even when the open fails.
  m_ultima_carpeta = QFileInfo(FromNativePath(path)).absolutePath();
  if (RunOpenFlowOnFile(mode, path, *m_ui, m_parser, m_page) != OpenStatus::kOk) {
    emit DeclarationFileRefused(FromNativePath(path));
    return false;
  }
  // Modificar loads with scripts; Consultar loads without them.
  CargarPagina(mode == OpenMode::kModificar);
  m_documento = FromNativePath(path);
  emit DeclarationFileUsed(m_documento);
  return true;
}

void CFormularioView::SetZoom(double factor) {
  // Example: SetZoom(5) becomes 3.0 and SetZoom(0.1) becomes 0.25.
  factor = std::clamp(factor, kZoomSteps[0], std::end(kZoomSteps)[-1]);
  if (factor == m_zoom) return;
  m_zoom = factor;
  m_web_page->setZoomFactor(m_zoom);
}

void CFormularioView::ZoomIn() {
  // The 0.001 margin steps past a zoom that already equals a step. Example: 1.0 moves to 1.1, and
  // an off-step 1.2 moves to 1.25.
  const double* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), m_zoom + 0.001);
  if (next != std::end(kZoomSteps)) SetZoom(*next);
}

void CFormularioView::ZoomOut() {
  // lower_bound finds the first step not below m_zoom, so the entry before it lies strictly below.
  // Example: 1.0 goes to 0.9; at 0.25 nothing happens.
  const double* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), m_zoom - 0.001);
  if (next != std::begin(kZoomSteps)) SetZoom(next[-1]);
}

// A consultation page carries no script and is shown with scripts off.
void CFormularioView::CargarPagina(bool with_scripts) {
  m_resources->SetGeneratedPage(QByteArray(m_page.c_str(), static_cast<qsizetype>(m_page.size())));
  m_stack->setCurrentIndex(1);
  Load(GeneratedPageUrl(), with_scripts);
}

void CFormularioView::Load(const QUrl& url, bool with_scripts) {
  // The attribute persists across loads, so it is set before each one.
  m_web_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, with_scripts);
  m_web_page->load(url);
}

void CFormularioView::OnLoadFinished(bool ok) {
  // Pages are reached only through the commands, each with its own settings:
  // no history entry may bring one back.
  m_web_page->history()->clear();
  // The zoom is applied again once the load has ended.
  m_web_page->setZoomFactor(m_zoom);
  // The engine brings a page loaded again at its address back to where it was
  // scrolled; a page shown by a command starts at its top.
  if (ok) m_web_page->runJavaScript(QStringLiteral("window.scrollTo(0, 0);"), QWebEngineScript::ApplicationWorld);
  m_page_shown = ok;
  // ContentWidth reports 0 until the script's answer arrives.
  m_content_width = 0;
  m_stack->setCurrentIndex(0);
  emit StatusMessage(QString());
  if (!ok) return;
  // The paper's orientation follows the content's width; reading it lays out nothing.
  m_web_page->runJavaScript(QString::fromLatin1(kContentWidthScript), QWebEngineScript::ApplicationWorld,
                            [self = QPointer<CFormularioView>(this)](const QVariant& width) {
                              // The QPointer drops an answer that arrives after the view is
                              // destroyed.
                              if (self) self->m_content_width = width.toDouble();
                            });
}

// The engine's page process ran out of memory or was killed: the page is gone,
// the view shows the blank form again.
void CFormularioView::OnPageProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status) {
  if (status == QWebEnginePage::NormalTerminationStatus) return;
  // Resets the shown flag, the stack and the status before the message and the reload of the blank
  // form.
  OnLoadFinished(false);
  m_ui->ShowMessage(kAlertCaption,
                    "Error:\nLa p\xE1gina no pudo mostrarse y se ha cerrado; se muestra el formulario en blanco.");
  OnInitialUpdate();
}

void CFormularioView::OnGuardarCopia() { GuardarCopia(m_ultima, *m_ui); }

void CFormularioView::OnFilePrint() {
  // Silently ignored while no page is shown or a job is running.
  if (!m_page_shown || m_printer->Busy()) return;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Orientation from the content width, or from 0 if not yet known, is only the dialog's initial
  // choice.
  printer->setPageOrientation(OrientationFor(m_content_width, printer->pageLayout()));
  QPrintDialog dialog(printer.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  emit StatusMessage(QStringLiteral("Imprimiendo..."));
  // The printer is handed over; the Finished signal later clears the status.
  m_printer->Print(m_web_page, std::move(printer));
}

QString CFormularioView::PdfFileName() const {
  // Example: a document at decl.txt gives decl.txt.pdf beside it.
  if (!m_documento.isEmpty()) return m_documento + QStringLiteral(".pdf");
  return QDir(m_ultima_carpeta).filePath(QStringLiteral("formulario.pdf"));
}

void CFormularioView::OnExportarPdf() {
  if (!m_page_shown || m_printer->Busy()) return;
  QFileDialog dialog(this, QStringLiteral("Guardar como PDF"));
  dialog.setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  const QFileInfo proposed(PdfFileName());
  dialog.setDirectory(proposed.absolutePath());
  dialog.selectFile(proposed.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  m_ultima_carpeta = QFileInfo(dialog.selectedFiles().constFirst()).absolutePath();
  ExportarPdf(dialog.selectedFiles().constFirst());
}

void CFormularioView::ExportarPdf(const QString& path) {
  // A caller waiting for PdfFinished is told of the refusal as well.
  if (!m_page_shown || m_printer->Busy()) {
    emit PdfFinished(false);
    return;
  }
  // Kept for OnPdfReady, which arrives later from the printer.
  m_pdf_destino = path;
  emit StatusMessage(QStringLiteral("Exportando a PDF..."));
  m_printer->MakePdf(m_web_page);
}

// The PDF replaces an earlier file only once written whole.
void CFormularioView::OnPdfReady(const QByteArray& pdf) {
  if (pdf.isEmpty()) {
    emit StatusMessage(QString());
    m_ui->ShowMessage(kAlertCaption, "Error:\nNo pudo exportarse el formulario a PDF.");
    emit PdfFinished(false);
    return;
  }
  emit StatusMessage(QStringLiteral("Guardando el documento PDF..."));
  // The bytes go to ReplaceFile as a single piece; any result other than kReplaced counts as
  // failure.
  if (ReplaceFile(ToNativePath(m_pdf_destino), {std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))}) !=
      ReplaceResult::kReplaced) {
    emit StatusMessage(QString());
    m_ui->ShowMessage(kAlertCaption,
                      "Error:\nNo pudo guardarse el documento PDF; un archivo anterior queda como estaba.");
    emit PdfFinished(false);
    return;
  }
  emit StatusMessage(QStringLiteral("Documento PDF guardado en %1").arg(QDir::toNativeSeparators(m_pdf_destino)));
  emit PdfFinished(true);
}

void CFormularioView::GeneraArchivo(const QString& xml, const QString& numformulario, const QString& html,
                                    const QString& nit) {
  // The four texts are converted to Windows-1252 and kept in the array for the whole output call.
  const std::string texts[] = {ToWindows1252(xml), ToWindows1252(numformulario), ToWindows1252(html),
                               ToWindows1252(nit)};
  // Only a written file updates the document, the folder and the recent-file signal; for any other
  // status m_ultima is what the flow left.
  if (vordex::GeneraArchivo({texts[0], texts[1], texts[2], texts[3]}, *m_ui, m_ultima) == OutputStatus::kWritten) {
    m_documento = FromNativePath(m_ultima.archivo);
    m_ultima_carpeta = QFileInfo(m_documento).absolutePath();
    emit DeclarationFileUsed(m_documento);
  }
}

}  // namespace vordex
