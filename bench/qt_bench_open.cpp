// Opening a declaration of 4 x 1,995 annex rows in the form view: the time from
// the command (Consultar, Modificar) to the page loaded and to the page ready
// for input (its first field focused and laid out), against the same engine
// loading the same page bytes directly, in the same run. Then printing each
// page to a PDF file (with --print), and Generar of a full declaration from the
// click to the file written.
//
//   qt_bench_open [rows per annex, default 1995] [repetitions, default 3] [--print]
//
// The figures go to standard error; standard output carries the XML reader's
// trace, as in the application.

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flows/open_flow.h"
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

// A full declaration of a manufacturer: every row a production row, so that
// Generar passes every check of the page.
vordex::testing::TestDeclaration ManufacturerDeclaration(int rows) {
  vordex::testing::TestDeclaration declaration = vordex::testing::MakeFilledDeclaration(rows);
  declaration.taxpayer_type = "FABRICANTE";
  declaration.nit = "1234560";  // with its check digit
  for (auto& annex : declaration.annexes) {
    for (auto& row : annex) {
      for (int column : {2, 4, 8, 10, 12, 14}) {
        if (row[1].empty()) std::swap(row[column - 1], row[column]);
        row[column] = "0";
      }
    }
  }
  return declaration;
}

// The page bytes the view will load for `mode`.
QByteArray GeneratedPage(const std::string& file_text, OpenMode mode) {
  CXmlParser parser;
  parser.SetTrace(nullptr);
  PageBuffer page;
  if (OpenDeclarationText(file_text, mode, parser, page) != OpenStatus::kOk) return {};
  return QByteArray(page.c_str(), static_cast<qsizetype>(page.size()));
}

// The view's share before the engine: the file read, unsealed, parsed (with
// the reader's trace on standard output) and checked, the page generated.
double OpenFile(const std::string& path, OpenMode mode) {
  QElapsedTimer timer;
  timer.start();
  std::string text;
  CXmlParser parser;
  PageBuffer page;
  if (!LeerArchivo(path, text) || OpenDeclarationText(text, mode, parser, page) != OpenStatus::kOk) return -1;
  return timer.elapsed() / 1000.0;
}

// The engine alone: the bytes served from memory into a hidden view.
double LoadDirectly(const QByteArray& page, bool scripts) {
  testing::PageHarness harness;
  harness.set_timeout(std::chrono::minutes(10));
  harness.SetPageScriptsEnabled(scripts);
  if (!harness.LoadBlankPage()) return -1;
  QElapsedTimer timer;
  timer.start();
  if (!harness.LoadGeneratedPage(page)) return -1;
  return timer.elapsed() / 1000.0;
}

struct ViewRun {
  double seconds = -1;              // to the page loaded
  double interactive_seconds = -1;  // to the first field focused (Modificar) or the page laid out
  double print_seconds = -1;
};

// Runs `script` in the application's world and waits for its value.
QVariant RunScript(QWebEnginePage* page, const QString& script) {
  QVariant value;
  QEventLoop loop;
  page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
    value = result;
    loop.quit();
  });
  loop.exec();
  return value;
}

// The page ready for the user: the first annex field (or, on the consultation
// page, the document) laid out and the field focused.
constexpr char kFirstFieldReady[] = R"JS((function () {
  var field = document.getElementById('f11c2') || document.querySelector('input:not([type=hidden])');
  if (!field) return document.body.getBoundingClientRect().height > 0;
  field.focus();
  return field.getBoundingClientRect().width > 0 && document.activeElement === field;
})())JS";

// The application's view, shown as in the main window: the command, the file
// read, unsealed, parsed and checked, the page generated and loaded.
ViewRun OpenInView(const std::string& path, OpenMode mode, const QString& pdf) {
  CFormularioView view;
  view.SetUserInterface(std::make_unique<BenchInterface>(path));
  view.resize(1280, 900);
  view.show();
  view.OnInitialUpdate();
  if (!WaitForLoad(view.Page())) return {};

  ViewRun run;
  QElapsedTimer timer;
  timer.start();
  QTimer::singleShot(0, &view, [&] { mode == OpenMode::kConsultar ? view.OnConsultar() : view.OnModificar(); });
  if (!WaitForLoad(view.Page())) return {};
  run.seconds = timer.elapsed() / 1000.0;
  if (!RunScript(view.Page(), QString::fromLatin1(kFirstFieldReady)).toBool()) return {};
  run.interactive_seconds = timer.elapsed() / 1000.0;

  if (!pdf.isEmpty()) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    bool ok = false;
    QEventLoop loop;
    QObject::connect(view.Printer(), &PagePrinter::Finished, &loop, [&](bool printed) {
      ok = printed;
      loop.quit();
    });
    timer.restart();
    view.Printer()->Print(view.Page(), std::move(printer));
    loop.exec();
    if (ok) run.print_seconds = timer.elapsed() / 1000.0;
  }
  return run;
}

// Generar on the modification page of `path` in the application's view: the
// time from the click on the button to the declaration file written (the
// confirmation shown), and the file's size; negative when no file came.
std::pair<double, qint64> Generate(const std::string& path, const QString& directory) {
  QDir().mkpath(directory);
  QEventLoop loop;
  bool message = false;
  CFormularioView view;
  view.SetUserInterface(std::make_unique<BenchInterface>(path, directory.toStdString(), [&] {
    message = true;
    loop.quit();
  }));
  view.resize(1280, 900);
  view.show();
  view.OnInitialUpdate();
  if (!WaitForLoad(view.Page())) return {-1, 0};
  QTimer::singleShot(0, &view, [&] { view.OnModificar(); });
  if (!WaitForLoad(view.Page())) return {-1, 0};
  if (message) return {-1, 0};
  QElapsedTimer timer;
  timer.start();
  view.Page()->runJavaScript(QStringLiteral("document.getElementById('validar').click()"),
                             QWebEngineScript::ApplicationWorld);
  QTimer::singleShot(std::chrono::minutes(5), &loop, &QEventLoop::quit);
  loop.exec();
  const double seconds = timer.elapsed() / 1000.0;
  QDirIterator files(directory, {QStringLiteral("ZEP-*")}, QDir::Files, QDirIterator::Subdirectories);
  if (!files.hasNext()) return {-1, 0};
  const QString file = files.next();
  const qint64 bytes = QFileInfo(file).size();
  QFile::remove(file);
  return {seconds, bytes};
}

}  // namespace
}  // namespace vordex

int main(int argc, char* argv[]) {
  vordex::testing::PrepareWebEngineApplication();
  QApplication application(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1995;
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const bool print = argc > 3 && std::strcmp(argv[3], "--print") == 0;

  QTemporaryDir directory;
  const std::string path = directory.filePath("ZEP-declaracion").toStdString();
  std::string sealed;
  if (vordex::SealDeclaration(
          vordex::testing::BuildDeclarationDocument(vordex::testing::MakeFilledDeclaration(rows)), sealed) != 0) {
    std::fprintf(stderr, "the declaration could not be sealed\n");
    return 1;
  }
  std::ofstream(path, std::ios::binary) << sealed;
  std::fprintf(stderr, "declaration: 4 x %d rows, file %zu bytes\n", rows, sealed.size());

  int failures = 0;
  for (const auto mode : {vordex::OpenMode::kConsultar, vordex::OpenMode::kModificar}) {
    const bool consultar = mode == vordex::OpenMode::kConsultar;
    const char* name = consultar ? "Consultar" : "Modificar";
    const QByteArray page = vordex::GeneratedPage(sealed, mode);
    std::vector<double> direct;
    std::vector<double> view;
    std::vector<double> interactive;
    std::vector<double> file;
    for (int i = 0; i < repetitions; ++i) {
      const QString pdf = print && i == 0 ? directory.filePath(QString::fromLatin1(name) + ".pdf") : QString();
      file.push_back(vordex::OpenFile(path, mode));
      direct.push_back(vordex::LoadDirectly(page, !consultar));
      const vordex::ViewRun run = vordex::OpenInView(path, mode, pdf);
      view.push_back(run.seconds);
      interactive.push_back(run.interactive_seconds);
      if (!pdf.isEmpty()) {
        const qint64 bytes = QFileInfo(pdf).size();
        std::fprintf(stderr, "%s: printed to PDF in %.1f s (%lld bytes)%s\n", name, run.print_seconds,
                     static_cast<long long>(bytes), run.print_seconds < 0 ? " FAILED" : "");
        failures += run.print_seconds < 0;
      }
      std::fprintf(stderr, "%s run %d: direct %.2f s, view %.2f s, interactive %.2f s\n", name, i + 1, direct.back(),
                   view.back(), interactive.back());
    }
    if (*std::min_element(direct.begin(), direct.end()) < 0 || *std::min_element(view.begin(), view.end()) < 0 ||
        *std::min_element(interactive.begin(), interactive.end()) < 0) {
      std::fprintf(stderr, "%s: a load failed\n", name);
      ++failures;
      continue;
    }
    const double ratio = vordex::Median(view) / vordex::Median(direct);
    std::fprintf(stderr,
                 "%s: page %lld bytes; median direct %.2f s, view %.2f s, interactive %.2f s (opening the file "
                 "and generating the page %.2f s); ratio %.2f (goal <= 1.2)\n",
                 name, static_cast<long long>(page.size()), vordex::Median(direct), vordex::Median(view),
                 vordex::Median(interactive), vordex::Median(file), ratio);
  }

  // Generar of a full declaration that passes every check.
  const std::string manufacturer_path = directory.filePath("ZEP-fabricante").toStdString();
  std::string manufacturer;
  if (vordex::SealDeclaration(vordex::testing::BuildDeclarationDocument(vordex::ManufacturerDeclaration(rows)),
                              manufacturer) != 0) {
    std::fprintf(stderr, "the declaration could not be sealed\n");
    return 1;
  }
  std::ofstream(manufacturer_path, std::ios::binary) << manufacturer;
  std::vector<double> generate;
  for (int i = 0; i < repetitions; ++i) {
    const auto [seconds, bytes] = vordex::Generate(manufacturer_path, directory.filePath("destino"));
    std::fprintf(stderr, "Generar run %d: %.2f s, file %lld bytes\n", i + 1, seconds, static_cast<long long>(bytes));
    generate.push_back(seconds);
  }
  if (*std::min_element(generate.begin(), generate.end()) < 0) {
    std::fprintf(stderr, "Generar: no file written\n");
    ++failures;
  } else {
    std::fprintf(stderr, "Generar: median %.2f s from the click to the file written (goal <= 5)\n",
                 vordex::Median(generate));
  }
  return failures == 0 ? 0 : 1;
}
