// Printing a declaration of 4 x 1,995 annex rows to PDF: "Exportar a PDF" of
// the consultation page and of the modification page in the form view (from
// the command to the file written), against the floor measured in the same
// run: the same engine loading the declaration's values as plain text, one
// per line, and printing that to a PDF file.
//
//   qt_bench_print [rows per annex, default 1995] [repetitions, default 1]
//                  [directory to keep the PDFs in, default none]
//
// The figures go to standard error; standard output carries the XML reader's
// trace, as in the application.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"
#include "view/formulario_view.h"
#include "view/page_harness.h"
#include "view/page_printer.h"
#include "qt_bench_support.h"

namespace vordex {
namespace {

using bench::BenchInterface;
using bench::Median;
using bench::WaitForLoad;

struct Result {
  double seconds = -1;
  qint64 bytes = 0;
};

// The view opens the declaration (not timed), then "Exportar a PDF" is timed.
Result ExportInView(const std::string& declaration, bool consultar, const QString& pdf) {
  CFormularioView view;
  view.SetUserInterface(std::make_unique<BenchInterface>(declaration));
  view.resize(1280, 900);
  QTimer::singleShot(0, &view, [&] { consultar ? view.OnConsultar() : view.OnModificar(); });
  if (!WaitForLoad(view.Page())) return {};
  bool ok = false;
  QEventLoop loop;
  QObject::connect(&view, &CFormularioView::PdfFinished, &loop, [&](bool written) {
    ok = written;
    loop.quit();
  });
  QElapsedTimer timer;
  timer.start();
  view.ExportarPdf(pdf);
  loop.exec();
  if (!ok) return {};
  return {timer.elapsed() / 1000.0, QFileInfo(pdf).size()};
}

// The values of the declaration as plain text, one per line, in blocks of
// 100 lines: the engine paginates one block of 170,000 lines (a single <pre>)
// in time that grows with the square of its length, and one block per line
// is not much better, which would make the floor no floor.
QByteArray PlainTextPage(const testing::TestDeclaration& declaration) {
  QByteArray page = "<html><body>\n<pre>";
  int lines = 0;
  const auto line = [&](const std::string& value) {
    page += QByteArray::fromStdString(value);
    page += '\n';
    if (++lines % 100 == 0) page += "</pre>\n<pre>";
  };
  line(declaration.nit);
  line(declaration.name);
  for (const auto& annex : declaration.annexes) {
    for (const auto& row : annex) {
      for (const std::string& cell : row) line(cell.empty() ? "0" : cell);
    }
  }
  for (const auto& [box, value] : declaration.boxes) line(value);
  page += "</pre>\n</body></html>\n";
  return page;
}

// The floor: the same engine loads the plain text and prints it to a file.
Result PrintPlainText(const QByteArray& text, const QString& pdf) {
  testing::PageHarness harness;
  harness.set_timeout(std::chrono::minutes(20));
  QElapsedTimer timer;
  timer.start();
  if (!harness.LoadGeneratedPage(text)) return {};
  QByteArray bytes;
  QEventLoop loop;
  harness.page()->printToPdf(
      [&](const QByteArray& result) {
        bytes = result;
        loop.quit();
      },
      PdfPageLayout(0));
  loop.exec();
  QFile file(pdf);
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  file.close();
  return {timer.elapsed() / 1000.0, bytes.size()};
}

}  // namespace
}  // namespace vordex

int main(int argc, char* argv[]) {
  vordex::testing::PrepareWebEngineApplication();
  QApplication application(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1995;
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;

  QTemporaryDir temporary;
  const QString kept = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  const QDir directory(kept.isEmpty() ? temporary.path() : kept);
  const std::string path = directory.filePath("ZEP-declaracion").toStdString();
  const vordex::testing::TestDeclaration declaration = vordex::testing::MakeFilledDeclaration(rows);
  std::string sealed;
  if (vordex::SealDeclaration(vordex::testing::BuildDeclarationDocument(declaration), sealed) != 0) {
    std::fprintf(stderr, "the declaration could not be sealed\n");
    return 1;
  }
  std::ofstream(path, std::ios::binary) << sealed;
  std::fprintf(stderr, "declaration: 4 x %d rows, file %zu bytes\n", rows, sealed.size());

  const QByteArray text = vordex::PlainTextPage(declaration);
  int failures = 0;
  std::vector<double> floor;
  std::vector<double> pages[2];
  for (int i = 0; i < repetitions; ++i) {
    const vordex::Result plain = vordex::PrintPlainText(text, directory.filePath("texto.pdf"));
    std::fprintf(stderr, "floor run %d: plain text (%lld bytes) to PDF in %.2f s (%lld bytes)\n", i + 1,
                 static_cast<long long>(text.size()), plain.seconds, static_cast<long long>(plain.bytes));
    floor.push_back(plain.seconds);
    failures += plain.seconds < 0;
    for (const bool consultar : {true, false}) {
      const char* name = consultar ? "Consultar" : "Modificar";
      const vordex::Result pdf =
          vordex::ExportInView(path, consultar, directory.filePath(QString::fromLatin1(name) + ".pdf"));
      std::fprintf(stderr, "%s run %d: Exportar a PDF in %.2f s (%lld bytes)%s\n", name, i + 1, pdf.seconds,
                   static_cast<long long>(pdf.bytes), pdf.seconds < 0 ? " FAILED" : "");
      pages[consultar ? 0 : 1].push_back(pdf.seconds);
      failures += pdf.seconds < 0;
    }
  }
  if (failures == 0) {
    const double base = vordex::Median(floor);
    for (int k = 0; k < 2; ++k) {
      std::fprintf(stderr, "%s: median %.2f s, floor %.2f s, ratio %.2f (goal <= 3)\n",
                   k == 0 ? "Consultar" : "Modificar", vordex::Median(pages[k]), base,
                   vordex::Median(pages[k]) / base);
    }
  }
  return failures == 0 ? 0 : 1;
}
