#include "view/page_printer.h"

#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include "view/res_scheme.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

// Returns the page's HTML as ASCII (other characters as numeric references),
// without scripts, with its form fields turned into boxes, and scaled down to
// the printable width when it is wider (as shown, but whole on the paper).
// Runs in the application's own script world, so it works on pages loaded
// without scripts.
constexpr char kPrintCopyScript[] = R"JS((function (printableWidth) {
  var live = document.querySelectorAll('input, select, textarea');
  var copy = document.documentElement.cloneNode(true);
  var twins = copy.querySelectorAll('input, select, textarea');
  var kept = ['margin-top', 'margin-right', 'margin-bottom', 'margin-left',
              'padding-top', 'padding-right', 'padding-bottom', 'padding-left',
              'border-top-style', 'border-right-style', 'border-bottom-style', 'border-left-style',
              'border-top-width', 'border-right-width', 'border-bottom-width', 'border-left-width',
              'border-top-color', 'border-right-color', 'border-bottom-color', 'border-left-color',
              'background-color', 'color', 'font-family', 'font-size', 'font-weight', 'font-style',
              'text-align', 'vertical-align'];
  for (var i = 0; i < live.length; ++i) {
    var field = live[i];
    var type = (field.type || '').toLowerCase();
    if (type === 'hidden') continue;
    if (type === 'checkbox' || type === 'radio') {
      if (field.checked) twins[i].setAttribute('checked', 'checked');
      else twins[i].removeAttribute('checked');
      continue;
    }
    var style = getComputedStyle(field);
    if (style.display === 'none') continue;
    var box = document.createElement('span');
    box.textContent = field.tagName === 'SELECT'
        ? (field.selectedIndex >= 0 ? field.options[field.selectedIndex].text : '')
        : field.value;
    var css = 'display:inline-block;box-sizing:border-box;overflow:hidden;';
    css += 'white-space:' + (field.tagName === 'TEXTAREA' ? 'pre-wrap' : 'pre') + ';';
    css += 'width:' + field.offsetWidth + 'px;height:' + field.offsetHeight + 'px;';
    css += 'line-height:' + field.clientHeight + 'px;';
    for (var k = 0; k < kept.length; ++k) css += kept[k] + ':' + style.getPropertyValue(kept[k]) + ';';
    box.style.cssText = css;
    twins[i].replaceWith(box);
  }
  var scripts = copy.querySelectorAll('script');
  for (var s = 0; s < scripts.length; ++s) scripts[s].remove();
  var width = document.documentElement.scrollWidth;
  if (width > printableWidth) copy.style.zoom = String(printableWidth / width);
  var doctype = document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '';
  return (doctype + copy.outerHTML).replace(/[^\x00-\x7F]/gu, function (c) {
    return '&#' + c.codePointAt(0) + ';';
  });
})(%1))JS";

// CSS pixels per point.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

PagePrinter::PagePrinter(QWidget* parent)
    : QObject(parent), profile_(new QWebEngineProfile(this)), resources_(new ResSchemeHandler(this)) {
  profile_->installUrlSchemeHandler(kResScheme, resources_);
}

PagePrinter::~PagePrinter() { delete copy_view_; }

void PagePrinter::Print(QWebEnginePage* page, std::unique_ptr<QPrinter> printer) {
  if (Busy()) return;
  printer_ = std::move(printer);
  const double printable_width = printer_->pageLayout().paintRect(QPageLayout::Point).width() * kPixelsPerPoint;
  page->runJavaScript(QString::fromLatin1(kPrintCopyScript).arg(static_cast<int>(printable_width)),
                      QWebEngineScript::ApplicationWorld,
                      [self = QPointer<PagePrinter>(this)](const QVariant& html) {
                        if (self) self->PrintCopy(html.toString());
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
  copy->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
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
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    // A file: the engine writes the vector PDF itself.
    connect(copy, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) { Finish(ok); });
    copy->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
  } else {
    connect(copy_view_, &QWebEngineView::printFinished, this, &PagePrinter::Finish);
    copy_view_->print(printer_.get());
  }
}

void PagePrinter::Finish(bool ok) {
  if (!Busy()) return;
  // The copy's page process holds the whole laid-out copy: let it go now.
  if (copy_view_) {
    copy_view_->page()->disconnect(this);
    copy_view_->deleteLater();
  }
  resources_->SetGeneratedPage({});
  printer_.reset();
  emit Finished(ok);
}

}  // namespace vordex
