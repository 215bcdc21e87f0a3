#include "view/page_printer.h"

#include <QFontDatabase>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "view/res_scheme.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

// Returns the content's width (kContentWidthScript) and the page's HTML as ASCII (other characters as numeric references),
// without scripts, ready to print:
// - every form field becomes a span of class "vx-valor" (plus the field's own
//   classes, and classes for what its own style sets) holding what it shows: the typed value, the
//   selected option's text, "[X]" or "[ ]" for a check box; hidden fields go;
// - the tables of each div.anexo become one table: the first table's
//   attributes, one thead with its heading rows, one tbody with
//   all other rows in order, so that the headings repeat on every printed page;
//   a short annex is kept on one page, a long one starts a page (the engine
//   can split a table's first heading between two pages);
// - the print style rules (%1) are added to its head.
// It reads only values, never styles or sizes: a style or size read lays out
// the whole page, which takes minutes on a page of 160,000 fields. Runs in the
// application's own script world, so it works on pages loaded without scripts.
constexpr char kPrintCopyScript[] = R"JS((function (printStyle) {
  var live = document.querySelectorAll('input, select, textarea');
  var copy = document.documentElement.cloneNode(true);
  var twins = copy.querySelectorAll('input, select, textarea');
  for (var i = 0; i < live.length; ++i) {
    var field = live[i];
    var twin = twins[i];
    var type = (field.type || '').toLowerCase();
    if (type === 'hidden') {
      twin.remove();
      continue;
    }
    var text;
    if (type === 'checkbox' || type === 'radio') {
      text = field.checked ? '[X]' : '[ ]';
    } else if (field.tagName === 'SELECT') {
      var chosen = field.selectedIndex >= 0 ? field.options[field.selectedIndex] : null;
      text = chosen ? chosen.text : '';
    } else {
      text = field.value;
    }
    // What the page's scripts set on a field itself, as classes: hidden,
    // alignment, bold.
    var look = field.hasAttribute('style') ? field.style : null;
    var classes = (field.tagName === 'TEXTAREA' ? ' vx-texto' : '') +
        (type === 'button' || type === 'submit' || type === 'reset' ? ' vx-boton' : '');
    if (look) {
      classes += (look.display === 'none' || look.visibility === 'hidden' ? ' vx-oculto' : '') +
          (look.textAlign === 'right' ? ' vx-der' : look.textAlign === 'left' ? ' vx-izq' : '') +
          (look.fontWeight === 'bold' || look.fontWeight === '700' ? ' vx-negrita' : '');
    }
    // A plain field alone in an annex cell becomes the cell's text, as on
    // the consultation page: one node less for each of the annexes' cells.
    if (!classes && !/\bresaltado\b/.test(field.className) && twin.parentNode.tagName === 'TD' &&
        twin.parentNode.childNodes.length === 1 && field.closest('div.anexo')) {
      twin.replaceWith(text);
      continue;
    }
    var box = document.createElement('span');
    box.className = 'vx-valor' + classes + (field.className ? ' ' + field.className : '');
    box.textContent = text;
    twin.replaceWith(box);
  }
  var scripts = copy.querySelectorAll('script');
  for (var s = 0; s < scripts.length; ++s) scripts[s].remove();

  // Each annex becomes one table for paper: one head with the heading rows,
  // one body with all other rows in order. Its columns share the paper by
  // their values (no column set): heading texts take the width their columns
  // get (they count for nothing in the columns' widths), texts of several
  // words wrap at their longest word. The engine may split the first heading
  // of a table between two pages: a short annex is kept whole on one page, a
  // long one starts a page.
  var kShortAnnexRows = 12;
  function wrapContent(cell, className) {
    var wrapper = document.createElement('div');
    wrapper.className = className;
    wrapper.append.apply(wrapper, Array.prototype.slice.call(cell.childNodes));
    cell.appendChild(wrapper);
  }
  var annexes = copy.querySelectorAll('div.anexo');
  for (var a = 0; a < annexes.length; ++a) {
    var annex = annexes[a];
    var tables = Array.prototype.filter.call(annex.querySelectorAll('table'), function (table) {
      var outer = table.parentElement.closest('table');
      return !outer || !annex.contains(outer);
    });
    if (tables.length === 0) continue;
    var first = tables[0];
    var merged = first.cloneNode(false);
    merged.classList.add('vx-anexo');
    var head = document.createElement('thead');
    var body = document.createElement('tbody');
    if (first.tHead) {
      var headRows = Array.prototype.slice.call(first.tHead.rows);
      for (var h = 0; h < headRows.length; ++h) {
        head.appendChild(headRows[h]);
        var headCells = headRows[h].cells;
        for (var hc = 0; hc < headCells.length; ++hc) wrapContent(headCells[hc], 'vx-rotulo');
      }
    }
    for (var t = 0; t < tables.length; ++t) {
      var rows = Array.prototype.slice.call(tables[t].rows);
      for (var r = 0; r < rows.length; ++r) {
        body.appendChild(rows[r]);
        var cells = rows[r].cells;
        for (var bc = 0; bc < cells.length; ++bc) {
          var content = cells[bc].textContent.trim();
          if (/\s/.test(content)) wrapContent(cells[bc], 'vx-palabras');
          else if (content.length > 7) cells[bc].classList.add('vx-largo');
        }
      }
    }
    if (head.rows.length > 0) merged.appendChild(head);
    merged.appendChild(body);
    annex.replaceChildren(merged);
    annex.classList.add(body.rows.length <= kShortAnnexRows ? 'vx-junto' : 'vx-pagina');
  }

  var style = document.createElement('style');
  style.setAttribute('media', 'print');
  style.textContent = printStyle;
  (copy.querySelector('head') || copy).appendChild(style);
  var doctype = document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '';
  return [%2, (doctype + copy.outerHTML).replace(/[^\x00-\x7F]/gu, function (c) {
    return '&#' + c.codePointAt(0) + ';';
  })];
})(%1))JS";

// Print style rules of the copy; %1 is the form's sans-serif family. Text is
// set for paper: 7.5 pt where the pages set their cells smaller for the
// screen, headings as the page sets them, and never under 7.5 pt (the copy's
// minimum font size sees to the rest); tables take the paper's width; the annex columns share it by their
// content, and headings may wrap inside a word while values stay whole, so
// that the columns fit the paper; rows are never split and table headings
// repeat on every page. Blocks shown only
// when scrolled to are always shown.
constexpr char kPrintStyle[] = R"CSS(
* { content-visibility: visible !important; }
html { -webkit-print-color-adjust: exact; }
body, table, td, th, div, p { font-family: Verdana, '%1', sans-serif; }
body { margin: 0; }
td, th, p, div { font-size: 7.5pt; line-height: 1.2; }
table { max-width: 100% !important; }
table[width] { width: 100% !important; }
td, th { overflow-wrap: anywhere; }
table.vx-anexo { table-layout: auto !important; width: 100% !important; border-spacing: 0; }
table.vx-anexo td { width: auto !important; padding: 1px; white-space: normal !important;
                    overflow-wrap: normal; }
table.vx-anexo td.vx-largo { overflow-wrap: anywhere; }
table.vx-anexo b { font-weight: normal; }
.vx-rotulo { width: 0; min-width: 100%; overflow-wrap: anywhere; }
.vx-palabras { width: min-content; overflow-wrap: normal; }
tr { break-inside: avoid; page-break-inside: avoid; }
thead { display: table-header-group; break-inside: avoid; page-break-inside: avoid; }
thead tr { break-after: avoid; page-break-after: avoid; }
tfoot { display: table-row-group; }
div.vx-junto { break-inside: avoid; page-break-inside: avoid; }
div.vx-pagina { break-before: page; page-break-before: always; }
.vx-valor { display: inline; font-family: inherit; font-size: max(1em, 7.5pt); white-space: pre-wrap; }
.vx-valor.resaltado { font-size: max(1em, 10pt); font-weight: bold; }
.vx-oculto { display: none; }
.vx-der { display: block; text-align: right; }
.vx-izq { display: block; text-align: left; }
.vx-negrita { font-weight: bold; }
.vx-texto { display: inline-block; text-align: left; }
.vx-boton { border: 1px solid #808080; padding: 0 0.5em; }
)CSS";

// The copy's smallest text, in CSS pixels (7.5 pt).
constexpr int kMinimumFontPixels = 10;

// CSS pixels per point.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

QString PrintCopyScript() {
  QString style = QString::fromLatin1(kPrintStyle).arg(FormFontFamily());
  style.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
  style.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QString::fromLatin1(kPrintCopyScript)
      .arg(QLatin1Char('\'') + style + QLatin1Char('\''), QString::fromLatin1(kContentWidthScript));
}

}  // namespace

const char kContentWidthScript[] = R"JS((function () {
  function pixels(text) {
    var match = /^\s*(\d+(?:\.\d+)?)\s*(px)?\s*$/i.exec(text || '');
    return match ? parseFloat(match[1]) : 0;
  }
  var widest = 0;
  var tables = document.getElementsByTagName('table');
  for (var i = 0; i < tables.length; ++i) {
    widest = Math.max(widest, pixels(tables[i].getAttribute('width')), pixels(tables[i].style.width));
  }
  var sets = document.getElementsByTagName('colgroup');
  for (var s = 0; s < sets.length; ++s) {
    var sum = 0;
    for (var c = 0; c < sets[s].children.length; ++c) {
      var column = sets[s].children[c];
      sum += Math.max(pixels(column.getAttribute('width')), pixels(column.style.width));
    }
    widest = Math.max(widest, sum);
  }
  return widest;
})())JS";

QString FormFontFamily() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

void UseFormFonts(QWebEngineSettings* settings) {
  // The form is set in Verdana; where that face is missing, the engine falls
  // back to its standard font, which should then be a sans-serif one too.
  settings->setFontFamily(QWebEngineSettings::StandardFont, FormFontFamily());
  settings->setFontFamily(QWebEngineSettings::SansSerifFont, FormFontFamily());
}

QPageLayout::Orientation OrientationFor(double content_width, const QPageLayout& layout) {
  QPageLayout portrait = layout;
  portrait.setOrientation(QPageLayout::Portrait);
  const double printable = portrait.paintRect(QPageLayout::Point).width() * kPixelsPerPoint;
  return content_width > printable ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout PdfPageLayout(double content_width) {
  const QPageSize paper(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                   : QPageSize::A4);
  QPageLayout layout(paper, QPageLayout::Portrait, QMarginsF(7, 7, 7, 7), QPageLayout::Millimeter);
  layout.setOrientation(OrientationFor(content_width, layout));
  return layout;
}

PagePrinter::PagePrinter(QObject* parent)
    : QObject(parent), profile_(new QWebEngineProfile(this)), resources_(new ResSchemeHandler(this)) {
  profile_->installUrlSchemeHandler(kResScheme, resources_);
}

PagePrinter::~PagePrinter() { delete copy_view_; }

void PagePrinter::Print(QWebEnginePage* page, std::unique_ptr<QPrinter> printer) {
  if (Busy()) return;
  printer_ = std::move(printer);
  Start(page);
}

void PagePrinter::MakePdf(QWebEnginePage* page) {
  if (Busy()) return;
  Start(page);
}

void PagePrinter::Start(QWebEnginePage* page) {
  busy_ = true;
  page->runJavaScript(PrintCopyScript(), QWebEngineScript::ApplicationWorld,
                      [self = QPointer<PagePrinter>(this)](const QVariant& result) {
                        const QVariantList parts = result.toList();
                        if (!self) return;
                        self->pdf_layout_ = PdfPageLayout(parts.value(0).toDouble());
                        self->PrintCopy(parts.value(1).toString());
                      });
}

void PagePrinter::PrintCopy(const QString& html) {
  if (html.isEmpty()) {
    Finish(false);
    return;
  }
  const std::string bytes = ToWindows1252(html);
  resources_->SetGeneratedPage(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // A view that is never shown: the engine prints on a device through a view.
  copy_view_ = new QWebEngineView;
  auto* copy = new QWebEnginePage(profile_, copy_view_);
  QWebEngineSettings* settings = copy->settings();
  settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  settings->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
  UseFormFonts(settings);
  settings->setFontSize(QWebEngineSettings::MinimumFontSize, kMinimumFontPixels);
  settings->setFontSize(QWebEngineSettings::MinimumLogicalFontSize, kMinimumFontPixels);
  copy_view_->setPage(copy);
  connect(copy, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (ok) PrintLoadedCopy();
    else Finish(false);
  });
  connect(copy, &QWebEnginePage::renderProcessTerminated, this, [this] { Finish(false); });
  copy->load(GeneratedPageUrl());
}

void PagePrinter::PrintLoadedCopy() {
  QWebEnginePage* copy = copy_view_->page();
  disconnect(copy, &QWebEnginePage::loadFinished, this, nullptr);
  if (!printer_) {
    copy->printToPdf(
        [self = QPointer<PagePrinter>(this)](const QByteArray& pdf) {
          if (self) self->Finish(!pdf.isEmpty(), pdf);
        },
        pdf_layout_);
  } else if (printer_->outputFormat() == QPrinter::PdfFormat) {
    // A file: the engine writes the vector PDF itself.
    connect(copy, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) { Finish(ok); });
    copy->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
  } else {
    connect(copy_view_, &QWebEngineView::printFinished, this, [this](bool ok) { Finish(ok); });
    copy_view_->print(printer_.get());
  }
}

void PagePrinter::Finish(bool ok, const QByteArray& pdf) {
  if (!Busy()) return;
  // The copy's page process holds the whole laid-out copy: let it go now.
  if (copy_view_) {
    copy_view_->page()->disconnect(this);
    copy_view_->deleteLater();
  }
  resources_->SetGeneratedPage({});
  busy_ = false;
  const bool to_memory = !printer_;
  printer_.reset();
  if (to_memory) emit PdfReady(ok ? pdf : QByteArray());
  else emit Finished(ok);
}

}  // namespace vordex
