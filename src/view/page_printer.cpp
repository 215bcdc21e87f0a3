/*
 * Prints a form page by first building a print-ready copy of it in the page itself.
 * PrintCopyScript runs in the page's application world and returns [content width, ASCII HTML].
 * The width picks the orientation of an in-memory PDF. The HTML is handed to this printer's own
 * scheme handler and loaded, with scripts off, into a hidden view on this printer's own profile.
 * PrintLoadedCopy sends that copy to a PDF in memory, a PDF file or a device. Finish tears the
 * copy down, drops the bytes and emits PdfReady or Finished. busy_ allows one job at a time from
 * Start to Finish.
 */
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

// Returns the content's width (kContentWidthScript) and the page's HTML as
// ASCII (other characters as numeric references), without scripts, ready to
// print. The copy is built from the page, node by node:
// - every form field becomes what it shows: the typed value, the selected
//   option's text, "[X]" or "[ ]" for a check box; hidden fields go. Outside
//   the annexes that is a span of class "vx-valor", plus the field's own
//   classes and classes for what its own style sets;
// - each div.anexo becomes one table (see PrintedAnnex below);
// - the print style rules (%1) and the annexes' column widths are added to
//   its head.
// It reads only values and the fields' own style attributes, never computed
// styles or sizes: those lay out the whole page, which takes minutes on a
// page of 160,000 fields. Nor does it clone fields: a cloned field builds its
// own editor, seconds on such a page. Runs in the application's own script
// world, so it works on pages loaded without scripts.
constexpr char kPrintCopyScript[] = R"JS((function (printStyle) {
  var kShortAnnexRows = 12;
  var kPaperWidth = 175;     // digit widths across landscape Letter, A4's narrower cousin
  var rules = [];
  var annexCount = 0;

  function isField(node) {
    return node.nodeType === 1 && (node.tagName === 'INPUT' || node.tagName === 'SELECT' || node.tagName === 'TEXTAREA');
  }

  // What `field` shows, its kind for paper ("texto", "boton" or ''), and what
  // the page's scripts set on the field itself: hidden, alignment ("der",
  // "izq" or ''), bold; null for a hidden field.
  function shown(field) {
    var type = (field.type || '').toLowerCase();
    if (type === 'hidden') return null;
    var text;
    if (type === 'checkbox' || type === 'radio') {
      text = field.checked ? '[X]' : '[ ]';
    } else if (field.tagName === 'SELECT') {
      var chosen = field.selectedIndex >= 0 ? field.options[field.selectedIndex] : null;
      text = chosen ? chosen.text : '';
    } else {
      text = field.value;
    }
    var value = {text: text, hidden: false, align: '', bold: false,
                 kind: field.tagName === 'TEXTAREA' ? 'texto'
                     : type === 'button' || type === 'submit' || type === 'reset' ? 'boton' : ''};
    if (field.hasAttribute('style')) {
      var look = field.style;
      value.hidden = look.display === 'none' || look.visibility === 'hidden';
      value.align = look.textAlign === 'right' ? 'der' : look.textAlign === 'left' ? 'izq' : '';
      value.bold = look.fontWeight === 'bold' || look.fontWeight === '700';
    }
    return value;
  }

  function printedField(field) {
    var value = shown(field);
    if (!value) return null;
    var box = document.createElement('span');
    box.className = 'vx-valor' + (value.kind ? ' vx-' + value.kind : '') + (value.hidden ? ' vx-oculto' : '') +
        (value.align ? ' vx-' + value.align : '') + (value.bold ? ' vx-negrita' : '') +
        (field.className ? ' ' + field.className : '');
    box.textContent = value.text;
    return box;
  }

  function copyOf(node) {
    if (node.nodeType !== 1) return node.cloneNode(false);
    if (isField(node)) return printedField(node);
    if (node.tagName === 'SCRIPT') return null;
    if (node.tagName === 'DIV' && node.classList.contains('anexo')) return PrintedAnnex(node);
    var copy = node.cloneNode(false);
    for (var child = node.firstChild; child; child = child.nextSibling) {
      var part = copyOf(child);
      if (part) copy.appendChild(part);
    }
    return copy;
  }

  // A data cell's value as text, with the cell's classes plus its alignment,
  // when the cell holds nothing else: one field, or one text (perhaps in
  // bold; the annexes' values print in their regular weight); else null.
  function cellValue(cell) {
    var content = cell.childNodes;
    if (content.length === 1 && content[0].nodeType === 1 && content[0].tagName === 'B') content = content[0].childNodes;
    if (content.length === 0) return {text: '', classes: cell.className};
    if (content.length !== 1) return null;
    var only = content[0];
    if (only.nodeType === 3) return {text: only.data, classes: cell.className};
    if (!isField(only)) return null;
    var value = shown(only);
    if (!value) return {text: '', classes: cell.className};
    if (value.kind || /\bresaltado\b/.test(only.className)) return null;
    return {text: value.hidden ? '' : value.text, classes: cell.className + (value.align ? ' ' + value.align : '')};
  }

  // About how wide `text` is in digit widths of the condensed face: points
  // and spaces are half a digit, capitals a quarter more, other letters a
  // little less.
  function textWidth(text) {
    var width = 0;
    for (var i = 0; i < text.length; ++i) {
      var c = text.charAt(i);
      width += c >= '0' && c <= '9' ? 1 : c === '.' || c === ',' || c === ' ' ? 0.5
             : c !== c.toLowerCase() ? 1.25 : 0.95;
    }
    return width;
  }
  function longestWord(text) {
    var words = text.split(/\s+/);
    var widest = 0;
    for (var w = 0; w < words.length; ++w) widest = Math.max(widest, textWidth(words[w]));
    return widest;
  }

  // An annex for paper: one table with one head, the heading rows, and one
  // body with all other rows in order, so that the headings repeat on every
  // page. Its columns are fixed, shared out by what they hold (below). A data row (one cell per column) prints as one
  // cell holding a line of boxes as wide as the columns: the engine lays out
  // and prints table cells, and boxes that set their own font, several times
  // slower than these boxes, and an annex has 40,000 of them. The engine may
  // split a table's first heading between two pages: a short annex is kept
  // whole on one page, a long one starts a page.
  function PrintedAnnex(annex) {
    var tables = Array.prototype.filter.call(annex.querySelectorAll('table'), function (table) {
      var outer = table.parentElement.closest('table');
      return !outer || !annex.contains(outer);
    });
    if (tables.length === 0) return annex.cloneNode(false);
    var first = tables[0];
    var headRows = first.tHead ? Array.prototype.slice.call(first.tHead.rows) : [];
    var bodyRows = [];
    for (var t = 0; t < tables.length; ++t) {
      var rows = tables[t].rows;
      for (var r = 0; r < rows.length; ++r) {
        if (rows[r].parentNode.tagName !== 'THEAD') bodyRows.push(rows[r]);
      }
    }
    var columns = 0;
    for (var b = 0; b < bodyRows.length; ++b) columns = Math.max(columns, bodyRows[b].cells.length);

    // The values of the data rows, and what each column needs, in digit
    // widths: room for its values' longest words (`hard`, one digit width
    // for the padding and rule included), and what it would like (`soft`):
    // its values' texts on up to 20 digit widths, the longest word of a
    // heading over it alone. The closing rows count with their longest words.
    var hard = [];
    var soft = [];
    var wordy = [];  // whether a column holds words, which never give up room
    for (var c = 0; c < columns; ++c) {
      hard.push(3);
      soft.push(3);
      wordy.push(false);
    }
    var values = bodyRows.map(function (row) {
      var cells = row.cells;
      if (cells.length !== columns) return null;
      var line = [];
      for (var k = 0; k < columns; ++k) {
        var value = cells[k].colSpan === 1 ? cellValue(cells[k]) : null;
        if (!value) return null;
        line.push(value);
      }
      var inBlock = !!row.closest('div.bloque');
      for (var k2 = 0; k2 < columns; ++k2) {
        var text = line[k2].text.trim();
        var width = textWidth(text);
        hard[k2] = Math.max(hard[k2], (/\s/.test(text) ? longestWord(text) : width) + 1);
        if (inBlock) {
          soft[k2] = Math.max(soft[k2], Math.min(width, 20) + 1);
          if (/[^\d\s.,+\-]/.test(text)) wordy[k2] = true;
        }
      }
      return line;
    });
    var taken = [];
    for (var h = 0; h < headRows.length; ++h) {
      var at = 0;
      var headCells = headRows[h].cells;
      for (var hc = 0; hc < headCells.length; ++hc) {
        var cell = headCells[hc];
        while (taken[h] && taken[h][at]) ++at;
        for (var dr = 0; dr < cell.rowSpan; ++dr) {
          taken[h + dr] = taken[h + dr] || [];
          for (var dc = 0; dc < cell.colSpan; ++dc) taken[h + dr][at + dc] = true;
        }
        if (cell.colSpan === 1 && at < columns) {
          soft[at] = Math.max(soft[at], Math.min(longestWord(cell.textContent.trim()), 12) + 1);
        }
        at += cell.colSpan;
      }
    }
    // Values first: what the columns would like gets the room left on the
    // narrower landscape paper, shared in proportion. Where the values alone
    // are too wide, the wide columns of amounts give up the room, in
    // proportion to what they have over a short amount: only their longest
    // values break, where a narrow column would break all of its own. The
    // widths are shares of the paper's width in the end.
    var kShortValue = 6;
    var hardTotal = 0;
    var wish = 0;
    var spare = 0;
    for (var n = 0; n < columns; ++n) {
      hardTotal += hard[n];
      wish += Math.max(0, soft[n] - hard[n]);
      if (!wordy[n]) spare += Math.max(0, hard[n] - kShortValue);
    }
    var granted = wish > 0 ? Math.min(1, Math.max(0, kPaperWidth - hardTotal) / wish) : 0;
    var given = spare > 0 ? Math.min(1, Math.max(0, hardTotal - kPaperWidth) / spare) : 0;
    var widths = [];
    var total = 0;
    for (var w = 0; w < columns; ++w) {
      widths.push(hard[w] + granted * Math.max(0, soft[w] - hard[w]) -
                  (wordy[w] ? 0 : given * Math.max(0, hard[w] - kShortValue)));
      total += widths[w];
    }

    var mark = 'vx-a' + annexCount++;
    var merged = first.cloneNode(false);
    merged.className = 'vx-anexo';
    merged.removeAttribute('width');
    merged.removeAttribute('style');
    var group = document.createElement('colgroup');
    for (var g = 0; g < columns; ++g) {
      var share = Math.floor(100000 * widths[g] / total) / 1000 + '%';
      var column = document.createElement('col');
      column.style.width = share;
      group.appendChild(column);
      rules.push('div.' + mark + ' span.vx-c' + g + ' { width: ' + share + '; }');
    }
    if (columns > 0) merged.appendChild(group);
    var head = document.createElement('thead');
    for (var hr = 0; hr < headRows.length; ++hr) head.appendChild(copyOf(headRows[hr]));
    var body = document.createElement('tbody');
    for (var br = 0; br < bodyRows.length; ++br) {
      var line = values[br];
      if (!line) {
        body.appendChild(copyOf(bodyRows[br]));
        continue;
      }
      var holder = document.createElement('td');
      holder.colSpan = columns;
      holder.className = 'vx-fila';
      for (var lc = 0; lc < columns; ++lc) {
        var box = document.createElement('span');
        box.className = 'vx-celda vx-c' + lc + (line[lc].classes ? ' ' + line[lc].classes : '');
        box.textContent = line[lc].text;
        holder.appendChild(box);
      }
      var printed = document.createElement('tr');
      printed.appendChild(holder);
      body.appendChild(printed);
    }
    if (head.rows.length > 0) merged.appendChild(head);
    merged.appendChild(body);
    var copy = annex.cloneNode(false);
    copy.appendChild(merged);
    copy.classList.add(mark, bodyRows.length <= kShortAnnexRows ? 'vx-junto' : 'vx-pagina');
    return copy;
  }

  var copy = copyOf(document.documentElement);
  var style = document.createElement('style');
  style.setAttribute('media', 'print');
  style.textContent = printStyle + rules.join('\n');
  (copy.querySelector('head') || copy).appendChild(style);
  var doctype = document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '';
  return [%2, (doctype + copy.outerHTML).replace(/[^\x00-\x7F]/gu, function (c) {
    return '&#' + c.codePointAt(0) + ';';
  })];
})(%1))JS";

// Print style rules of the copy; %1 is the form's sans-serif family. Text is
// set for paper: 7.5 pt where the pages set their cells smaller for the
// screen, headings as the page sets them, and never under 7.5 pt (the copy's
// minimum font size sees to the rest); tables take the paper's width. The
// annexes are set in the condensed face of the family, in fixed columns; the
// boxes of a data row are set in the middle of the row, as table cells are,
// and reach up and down to its edges (cut there), so that their borders draw
// the columns' rules. Rows are never split and table headings repeat on
// every page. Blocks shown only when scrolled to are always shown.
constexpr char kPrintStyle[] = R"CSS(
* { content-visibility: visible !important; }
html { -webkit-print-color-adjust: exact; }
body, table, td, th, div, p { font-family: Verdana, '%1', sans-serif; }
body { margin: 0; }
td, th, p, div { font-size: 7.5pt; line-height: 1.2; }
table { max-width: 100% !important; }
table[width] { width: 100% !important; }
td, th { overflow-wrap: anywhere; }
table.vx-anexo { table-layout: fixed !important; width: 100% !important; border-collapse: collapse;
                font-stretch: condensed; }
table.vx-anexo td { width: auto !important; padding: 1px; white-space: normal !important;
                    border: 1px solid #808080; }
table.vx-anexo td.vx-fila { padding: 0; overflow: hidden; white-space: nowrap !important; }
table.vx-anexo b { font-weight: normal; }
span.vx-celda { display: inline-block; vertical-align: middle; box-sizing: border-box; padding: 101px 1px;
               margin: -99px 0; text-align: center; white-space: normal; overflow-wrap: anywhere;
               border-left: 1px solid #808080; }
span.vx-celda:first-child { border-left: none; }
span.vx-celda.der, span.vx-celda.fondoder { text-align: right; }
span.vx-celda.izq, span.vx-celda.fondoizq { text-align: left; }
span.vx-celda.fondo, span.vx-celda.fondoder, span.vx-celda.fondoizq { background-color: #a3c9ff; }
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

// The form's font family fills the style's %1 marker. The style then becomes a single-quoted
// script string literal, so it can be passed as the copy script's argument.
QString PrintCopyScript() {
  QString style = QString::fromLatin1(kPrintStyle).arg(FormFontFamily());
  // Backslashes are doubled before quotes are escaped. In the other order, the backslashes added
  // for the quotes would be doubled too and the literal would end early. A quote in the family
  // name is escaped the same way.
  style.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
  // A script string literal cannot hold a raw line break, and the style has one per rule.
  style.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  // The two-argument arg fills %1 (the quoted style) and %2 (the width script) in one pass, so '%'
  // signs inside the inserted text, such as "100%", are not taken as markers. The script's annex
  // sharing works like this: with hard [20, 100, 70], soft [40, 100, 70] and the first column
  // wordy, hardTotal is 190. That is over the paper's 175, so granted is 0. spare is 94 + 64 = 158
  // and given is 15/158, giving widths 20, about 91.08 and about 63.92, written as 11.428%,
  // 52.048% and 36.524%.
  return QString::fromLatin1(kPrintCopyScript)
      .arg(QLatin1Char('\'') + style + QLatin1Char('\''), QString::fromLatin1(kContentWidthScript));
}

}  // namespace

// Counts only widths written as a bare number with an optional "px". Percentages and other units
// count as 0. A colgroup counts as the sum of its columns, each taking the larger of its width
// attribute and its style width; for example, columns of 200 and "150px" give 350. The result is 0
// when nothing sets such a width.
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

// Reads the platform's general font each time it is called, so it follows the system's current
// setting.
QString FormFontFamily() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

void UseFormFonts(QWebEngineSettings* settings) {
  // The form is set in Verdana; where that face is missing, the engine falls
  // back to its standard font, which should then be a sans-serif one too.
  settings->setFontFamily(QWebEngineSettings::StandardFont, FormFontFamily());
  // The sans-serif setting matters because the print style ends its family lists with the generic
  // sans-serif.
  settings->setFontFamily(QWebEngineSettings::SansSerifFont, FormFontFamily());
}

// Returns landscape only when the content is strictly wider than the portrait printable width. A
// width of 0, which is what the width script gives when nothing fixes a width, always stays
// portrait.
QPageLayout::Orientation OrientationFor(double content_width, const QPageLayout& layout) {
  // The copy is forced to portrait, so the answer does not depend on the orientation the caller's
  // layout already has.
  QPageLayout portrait = layout;
  portrait.setOrientation(QPageLayout::Portrait);
  // Converts the printable width from points to CSS pixels at 96/72. For A4, 595.3 pt minus two 7
  // mm margins (about 19.8 pt each) leaves about 555.6 pt, or about 741 px. Content 800 px wide
  // therefore goes landscape, while content 700 px wide stays portrait. On Letter the threshold is
  // about 763 px.
  const double printable = portrait.paintRect(QPageLayout::Point).width() * kPixelsPerPoint;
  return content_width > printable ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout PdfPageLayout(double content_width) {
  // Only the US customary measurement system gets Letter; metric and UK locales get A4.
  const QPageSize paper(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                   : QPageSize::A4);
  // The layout starts in portrait so that OrientationFor can measure it before the final
  // orientation is set.
  QPageLayout layout(paper, QPageLayout::Portrait, QMarginsF(7, 7, 7, 7), QPageLayout::Millimeter);
  layout.setOrientation(OrientationFor(content_width, layout));
  return layout;
}

// A profile constructed with only a parent is off the record. Both the profile and the handler are
// children of this object and go with it.
PagePrinter::PagePrinter(QObject* parent)
    : QObject(parent), profile_(new QWebEngineProfile(this)), resources_(new ResSchemeHandler(this)) {
  // The handler is installed on this profile only, so only pages loaded through profile_ reach
  // resources_ and its generated page.
  profile_->installUrlSchemeHandler(kResScheme, resources_);
}

// copy_view_ is created without a parent, so this destructor deletes it. The QPointer is already
// null once a deleteLater from Finish has run.
PagePrinter::~PagePrinter() { delete copy_view_; }

void PagePrinter::Print(QWebEnginePage* page, std::unique_ptr<QPrinter> printer) {
  // A call while busy does nothing. The given printer is destroyed with the argument when this
  // returns.
  if (Busy()) return;
  // A set printer_ is what later marks the job as going to a device or file rather than to memory.
  printer_ = std::move(printer);
  Start(page);
}

void PagePrinter::MakePdf(QWebEnginePage* page) {
  if (Busy()) return;
  // printer_ stays null here, which PrintLoadedCopy and Finish read as a PDF held in memory.
  Start(page);
}

void PagePrinter::Start(QWebEnginePage* page) {
  // Set before the asynchronous steps begin, so any Print or MakePdf call until Finish is ignored.
  busy_ = true;
  // The callback holds a QPointer rather than a raw this, so a result arriving after this object
  // is destroyed is dropped.
  page->runJavaScript(PrintCopyScript(), QWebEngineScript::ApplicationWorld,
                      [self = QPointer<PagePrinter>(this)](const QVariant& result) {
                        // When the script fails, the result is not a list and parts is empty.
                        // value() then gives 0 and an empty string, and PrintCopy ends the job as
                        // failed.
                        const QVariantList parts = result.toList();
                        if (!self) return;
                        // Computed for every job, but only a PDF in memory uses it. Printer jobs
                        // take their page layout from the printer.
                        self->pdf_layout_ = PdfPageLayout(parts.value(0).toDouble());
                        self->PrintCopy(parts.value(1).toString());
                      });
}

void PagePrinter::PrintCopy(const QString& html) {
  // An empty copy ends the job at once. Finish still clears busy_ and emits the signal that
  // matches the job.
  if (html.isEmpty()) {
    Finish(false);
    return;
  }
  // The script has already turned every non-ASCII character into a numeric reference, so the
  // conversion only sees ASCII text.
  const std::string bytes = ToWindows1252(html);
  // The handler keeps these bytes until Finish clears them. The load below fetches them from
  // GeneratedPageUrl through profile_.
  resources_->SetGeneratedPage(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // A view that is never shown: the engine prints on a device through a view.
  copy_view_ = new QWebEngineView;
  // The page is a child of the view, so deleting the view also deletes the page. It uses profile_
  // so that the generated address reaches resources_.
  auto* copy = new QWebEnginePage(profile_, copy_view_);
  QWebEngineSettings* settings = copy->settings();
  // With scripts off, nothing the shallow clones carried over in their attributes runs on the
  // copy.
  settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  // Needed for the shaded cells of the fondo classes in the print style.
  settings->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
  UseFormFonts(settings);
  // Both minimums are 10 px, which is 7.5 pt at 96/72 px per point, the smallest size the print
  // style sets.
  settings->setFontSize(QWebEngineSettings::MinimumFontSize, kMinimumFontPixels);
  settings->setFontSize(QWebEngineSettings::MinimumLogicalFontSize, kMinimumFontPixels);
  copy_view_->setPage(copy);
  // The connection's context is this object, so it ends if this object goes away and the captured
  // this is never used after that. A failed load ends the job as failed.
  connect(copy, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (ok) PrintLoadedCopy();
    else Finish(false);
  });
  // A crash of the copy's render process also ends the job. Finish ignores the call when the job
  // is already over.
  connect(copy, &QWebEnginePage::renderProcessTerminated, this, [this] { Finish(false); });
  copy->load(GeneratedPageUrl());
}

// Runs only after a successful load, so copy_view_ and its page exist.
void PagePrinter::PrintLoadedCopy() {
  QWebEnginePage* copy = copy_view_->page();
  // Keeps a later loadFinished from the same page from starting a second print of the copy.
  disconnect(copy, &QWebEnginePage::loadFinished, this, nullptr);
  if (!printer_) {
    // The PDF goes to memory with pdf_layout_. Empty bytes count as failure, and the QPointer
    // drops the result if this object was destroyed meanwhile.
    copy->printToPdf(
        [self = QPointer<PagePrinter>(this)](const QByteArray& pdf) {
          if (self) self->Finish(!pdf.isEmpty(), pdf);
        },
        pdf_layout_);
  } else if (printer_->outputFormat() == QPrinter::PdfFormat) {
    // A file: the engine writes the vector PDF itself.
    connect(copy, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) { Finish(ok); });
    // The file is written with the printer's own layout and page ranges, not pdf_layout_.
    // pdfPrintingFinished ends the job.
    copy->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
  } else {
    // Any other output format goes to the device through the view. printer_ stays alive in the
    // member until Finish resets it, after printFinished.
    connect(copy_view_, &QWebEngineView::printFinished, this, [this](bool ok) { Finish(ok); });
    copy_view_->print(printer_.get());
  }
}

void PagePrinter::Finish(bool ok, const QByteArray& pdf) {
  // Makes repeated calls harmless, for example a render-process end after a job has already
  // finished.
  if (!Busy()) return;
  // The copy's page process holds the whole laid-out copy: let it go now.
  if (copy_view_) {
    // Disconnecting first keeps any later signal of the page from reaching Finish while the view
    // waits for deletion.
    copy_view_->page()->disconnect(this);
    // deleteLater rather than delete, because Finish may be running inside one of this page's or
    // view's own signal handlers.
    copy_view_->deleteLater();
  }
  // With the bytes gone, any later request for the generated address fails as not found.
  resources_->SetGeneratedPage({});
  // busy_ is cleared before the signals, so a slot may start the next job from inside them.
  busy_ = false;
  // Read before the reset, because only the presence of printer_ tells which signal follows.
  const bool to_memory = !printer_;
  printer_.reset();
  // On failure PdfReady carries empty bytes, even if the engine returned some.
  if (to_memory) emit PdfReady(ok ? pdf : QByteArray());
  else emit Finished(ok);
}

}  // namespace vordex
