// The print copy on small pages of known shape: annex tables merged so that
// their headings repeat on every printed page, rows never split, text at its
// size on paper, fields printed as their values.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QHash>
#include <QTimer>

#include "view/page_harness.h"
#include "view/page_printer.h"
#include "view/pdf_words.h"

namespace vordex::testing {
namespace {

// The printout of the page `harness` shows, read back; empty on failure.
PdfText PrintedWords(PageHarness& harness, QString& error) {
  PagePrinter printer(nullptr);
  QByteArray pdf;
  bool done = false;
  QEventLoop loop;
  QObject::connect(&printer, &PagePrinter::PdfReady, &loop, [&](const QByteArray& bytes) {
    pdf = bytes;
    done = true;
    loop.quit();
  });
  QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
  printer.MakePdf(harness.page());
  if (!done) loop.exec();
  if (pdf.isEmpty()) {
    error = QStringLiteral("no PDF");
    return {};
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("copia.pdf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
    error = QStringLiteral("cannot write ") + path;
    return {};
  }
  file.close();
  PdfText text = ReadPdfWords(path);
  error = text.error;
  return text;
}

// An annex as the form lays it out for many rows: a wrapper holding a table
// with the heading rows, tables of blocks of data rows, and a table with the
// closing row; all with the same fixed columns. Each data row's first cell
// holds a text that wraps over several lines ("rNa ... rNb ... rNc"), the
// others hold "vN" and amounts.
QByteArray AnnexPage(int rows, int rows_per_block) {
  QByteArray filler;
  for (int w = 0; w < 12; ++w) filler += " palabra";
  const QByteArray columns = "<colgroup><col style='width:300px'>" + QByteArray("<col style='width:60px'>").repeated(5) +
                             "</colgroup>";
  const QByteArray table = "<table style='table-layout:fixed;width:600px' border='1'>" + columns;
  QByteArray page = "<html><body><p>Antes</p><div class='anexo' data-anexo='1'>" + table +
                    "<thead><tr><td>Encabezado</td>" + QByteArray("<td>Columna</td>").repeated(5) +
                    "</tr></thead></table>";
  for (int first = 1; first <= rows; first += rows_per_block) {
    page += "<div class='bloque' style='content-visibility:auto;contain-intrinsic-size:600px 2000px'>" + table +
            "<tbody>";
    for (int r = first; r < first + rows_per_block && r <= rows; ++r) {
      const QByteArray n = QByteArray::number(r);
      page += "<tr><td>r" + n + "a" + filler + " r" + n + "b" + filler + " r" + n + "c</td><td>v" + n + "</td>" +
              QByteArray("<td class='der'><b>12345.67</b></td>").repeated(4) + "</tr>";
    }
    page += "</tbody></table></div>";
  }
  page += table + "<tbody><tr><td>Cierre</td><td>total</td>" + QByteArray("<td></td>").repeated(4) +
          "</tr></tbody></table></div><p>Despues</p></body></html>";
  return page;
}

TEST(PrintCopyTest, AnnexHeadingsRepeatAndRowsStayWhole) {
  PageHarness harness;
  constexpr int kRows = 150;
  ASSERT_TRUE(harness.LoadGeneratedPage(AnnexPage(kRows, 40))) << harness.last_error().toStdString();
  QString error;
  const PdfText text = PrintedWords(harness, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_GE(text.pages, 3);

  QHash<QString, const PdfWord*> seen;
  QList<int> headings_per_page(text.pages, 0);
  for (const PdfWord& word : text.words) {
    seen.insert(word.text, &word);
    if (word.text == QLatin1String("Encabezado")) ++headings_per_page[word.page];
  }
  // A long annex starts a page of its own ("Antes" stands alone on the first),
  // and its heading is on every page it reaches, once; the closing row once,
  // at the end.
  ASSERT_TRUE(seen.contains("Antes"));
  EXPECT_EQ(seen.value("Antes")->page, 0);
  EXPECT_EQ(headings_per_page[0], 0);
  for (int page = 1; page < text.pages; ++page) EXPECT_EQ(headings_per_page[page], 1) << "page " << page + 1;
  ASSERT_TRUE(seen.contains("Cierre"));
  EXPECT_EQ(seen.value("Cierre")->page, text.pages - 1);
  for (int r = 1; r <= kRows; ++r) {
    const QString n = QString::number(r);
    const PdfWord* first = seen.value("r" + n + "a");
    const PdfWord* last = seen.value("r" + n + "c");
    const PdfWord* value = seen.value("v" + n);
    ASSERT_TRUE(first && last && value) << "row " << r;
    EXPECT_EQ(first->page, last->page) << "row " << r << " is split";
    EXPECT_EQ(first->page, value->page) << "row " << r;
    EXPECT_LT(first->y_min, last->y_min) << "row " << r << " does not wrap";
  }
}

// A page as wide as the paper prints at its own size, and text the page sets
// too small for paper comes out at 7.5 pt.
TEST(PrintCopyTest, TextKeepsItsSizeOnPaper) {
  PageHarness harness;
  ASSERT_TRUE(harness.LoadGeneratedPage(
      "<html><body><table width='100%' border='1'><tr><td style='font-size:18pt'>Grande</td>"
      "<td style='font-size:6pt'>Chica</td><td><input value='Valor' style='font-size:5pt'></td></tr></table>"
      "</body></html>"));
  QString error;
  const PdfText text = PrintedWords(harness, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  QHash<QString, double> heights;
  for (const PdfWord& word : text.words) heights.insert(word.text, word.Height());
  EXPECT_NEAR(heights.value("Grande"), 18 * kWordHeightPerPoint, 0.2);
  EXPECT_NEAR(heights.value("Chica"), 7.5 * kWordHeightPerPoint, 0.1);
  EXPECT_NEAR(heights.value("Valor"), 7.5 * kWordHeightPerPoint, 0.1);
}

}  // namespace
}  // namespace vordex::testing
