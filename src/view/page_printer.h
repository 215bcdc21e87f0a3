#pragma once

#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <memory>

class QPrinter;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineSettings;
class QWebEngineView;
class QWidget;

namespace vordex {

class ResSchemeHandler;

// The sans-serif family the form is shown in where its own face is missing;
// the view and the printout both use it.
QString FormFontFamily();
// Gives `settings` the form's fonts.
void UseFormFonts(QWebEngineSettings* settings);

// Script (application world) whose value is the width in CSS pixels that the
// page's content asks for whatever the window's width: the widest fixed table
// or column set. Cheap: it reads attributes and styles, never the layout.
extern const char kContentWidthScript[];

// The orientation that fits content `content_width` CSS pixels wide on the
// paper of `layout`: landscape when it is wider than the portrait printable width.
QPageLayout::Orientation OrientationFor(double content_width, const QPageLayout& layout);

// The paper of "Exportar a PDF" and of the PDF made from the command line: the
// locale's usual size (A4 or Letter), 7 mm margins, oriented for the content.
QPageLayout PdfPageLayout(double content_width);

// Prints what a page shows. The page is copied as it stands, with every form
// field replaced by its value as text and every annex merged into one table
// whose headings repeat on each printed page, and the copy is printed from a
// page of its own with print style rules: the engine lays out form fields for
// printing at a cost that exhausts its memory on pages with tens of thousands
// of them, and the copy also keeps the printout to the moment of the command.
class PagePrinter : public QObject {
  Q_OBJECT

 public:
  explicit PagePrinter(QObject* parent);
  ~PagePrinter() override;

  bool Busy() const { return busy_; }

  // Starts printing `page` on `printer`; Finished follows. Ignored while busy.
  void Print(QWebEnginePage* page, std::unique_ptr<QPrinter> printer);
  // Starts making a PDF of `page` on the paper of PdfPageLayout; PdfReady
  // follows with the document, or empty bytes when it failed. Ignored while busy.
  void MakePdf(QWebEnginePage* page);

 signals:
  void Finished(bool ok);
  void PdfReady(const QByteArray& pdf);

 private:
  void Start(QWebEnginePage* page);
  void PrintCopy(const QString& html);
  void PrintLoadedCopy();
  void Finish(bool ok, const QByteArray& pdf = {});

  QWebEngineProfile* profile_;
  ResSchemeHandler* resources_;
  bool busy_ = false;
  std::unique_ptr<QPrinter> printer_;  // null for a PDF in memory
  QPageLayout pdf_layout_;  // for a PDF in memory
  QPointer<QWebEngineView> copy_view_;
};

}  // namespace vordex
