// The page scripts in the engine on a full form: 4 annexes of 1,995 filled
// rows. Times are measured inside the page (performance.now) around the
// handler, so they leave out the harness's round trip to the page.
//
// Figures: leaving a box and leaving an annex cell against the floor, one
// plain loop that reads every annex cell's value once (by id, and through
// references collected beforehand); adding 1,992 rows to an annex of the
// blank page; generating and loading the modification page of a full
// declaration.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "declaration/xml_parser.h"
#include "pages/page_buffer.h"
#include "pages/page_generators.h"
#include "support/declaration_generator.h"
#include "view/page_harness.h"

namespace {

using vordex::testing::PageHarness;

constexpr int kFullRows = 1995;

[[noreturn]] void Fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.toLocal8Bit().constData());
  std::exit(1);
}

// A full declaration of a manufacturer: every row a production row, so that
// the page holds it without alerts and leaving a cell checks every row above.
std::string FullDeclarationDocument() {
  vordex::testing::TestDeclaration declaration = vordex::testing::MakeFilledDeclaration(kFullRows);
  declaration.taxpayer_type = "FABRICANTE";
  for (auto& annex : declaration.annexes) {
    for (auto& row : annex) {
      // Each production column and the import column after it.
      for (int column : {2, 4, 8, 10, 12, 14}) {
        if (row[1].empty()) std::swap(row[column - 1], row[column]);
        row[column] = "0";
      }
    }
  }
  return vordex::testing::BuildDeclarationDocument(declaration);
}

QByteArray ModificationPage(const std::string& document) {
  vordex::CXmlParser parser;
  parser.SetTrace(nullptr);
  parser.Parse(document.c_str(), static_cast<long>(document.size()));
  vordex::PageBuffer page;
  if (!vordex::GeneraPaginaModificacion(*parser.GetList(), page)) Fail("modification page", "not generated");
  return QByteArray(page.c_str(), static_cast<qsizetype>(page.size()));
}

// One harness with the full modification page, loaded once for the benchmarks
// that only read or recompute it.
PageHarness& FullPage() {
  static std::unique_ptr<PageHarness> harness;
  if (!harness) {
    harness = std::make_unique<PageHarness>();
    if (!harness->LoadGeneratedPage(ModificationPage(FullDeclarationDocument()))) {
      Fail("full page", harness->last_error());
    }
    harness->Eval(QStringLiteral(
        "window.celdasdeprueba = [];"
        "for (var n = 1; n <= 4; n++) for (var r = 1; r <= ANEXO[n]; r++) for (var k = 1; k <= 20; k++)"
        "  celdasdeprueba.push(document.getElementById('f' + n + r + 'c' + k));"));
  }
  return *harness;
}

// Runs `prepare` and then `statement` in the page and reports the duration of
// `statement` in milliseconds.
double TimeInPage(PageHarness& harness, const QString& statement, const QString& prepare = {}) {
  const QVariant ms = harness.Eval(
      QStringLiteral("(function () { %1; var t0 = performance.now(); %2; return performance.now() - t0; })()")
          .arg(prepare, statement));
  if (!ms.isValid()) Fail("page", harness.last_error());
  return ms.toDouble();
}

void RunInPage(benchmark::State& state, const QString& prepare, const QString& statement) {
  PageHarness& harness = FullPage();
  for (auto _ : state) state.SetIterationTime(TimeInPage(harness, statement, prepare) / 1000.0);
  if (!harness.page()->alerts().isEmpty()) Fail("alert", harness.page()->alerts().join('\n'));
}

void BM_FloorReadEveryCellById(benchmark::State& state) {
  RunInPage(state, {}, QStringLiteral(
                       "var s = 0; for (var n = 1; n <= 4; n++) for (var r = 1; r <= ANEXO[n]; r++)"
                       " for (var k = 1; k <= 20; k++) s += document.getElementById('f' + n + r + 'c' + k).value.length"));
}
BENCHMARK(BM_FloorReadEveryCellById)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FloorReadEveryCellByReference(benchmark::State& state) {
  RunInPage(state, {}, QStringLiteral(
                       "var s = 0; for (var i = 0; i < celdasdeprueba.length; i++) s += celdasdeprueba[i].value.length"));
}
BENCHMARK(BM_FloorReadEveryCellByReference)->UseManualTime()->Unit(benchmark::kMillisecond);

// Leaving box 160099 (tax on returns) after typing a new value into it: the
// five rounds.
void BM_LeaveBox(benchmark::State& state) {
  RunInPage(state, QStringLiteral("var campo = document.C.c160099;"
                                  " campo.value = campo.value == '1.00' ? '2.00' : '1.00';"),
            QStringLiteral("campo.dispatchEvent(new FocusEvent('blur'))"));
}
BENCHMARK(BM_LeaveBox)->UseManualTime()->Unit(benchmark::kMillisecond);

// Leaving column 18 of the last row of annex 4 after typing a new value into
// it: every row above it is checked, the row and all boxes recomputed.
void BM_LeaveAnnexCell(benchmark::State& state) {
  RunInPage(state, QStringLiteral("var campo = document.getElementById('f41995c18');"
                                  " campo.value = campo.value == '1000.00' ? '2000.00' : '1000.00';"),
            QStringLiteral("campo.dispatchEvent(new FocusEvent('blur'))"));
}
BENCHMARK(BM_LeaveAnnexCell)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AddRowsToAnnex(benchmark::State& state) {
  PageHarness harness;
  for (auto _ : state) {
    if (!harness.LoadBlankPage()) Fail("blank page", harness.last_error());
    state.SetIterationTime(
        TimeInPage(harness, QStringLiteral("document.C.renglones1.value = '1992'; document.C.botonanexo1.click()")) /
        1000.0);
    if (harness.Eval(QStringLiteral("ANEXO[1]")).toInt() != kFullRows) Fail("rows", QStringLiteral("not added"));
  }
}
BENCHMARK(BM_AddRowsToAnnex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// "Modificar" of a full declaration: the page generated and loaded until its
// onload handlers have run. The counter onload_ms is the handlers' share.
void BM_LoadFullModificationPage(benchmark::State& state) {
  const std::string document = FullDeclarationDocument();
  double onload_ms = 0;
  for (auto _ : state) {
    PageHarness harness;
    const auto start = std::chrono::steady_clock::now();
    if (!harness.LoadGeneratedPage(ModificationPage(document))) Fail("modification page", harness.last_error());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    onload_ms += harness.Eval(QStringLiteral("performance.timing.loadEventEnd - performance.timing.loadEventStart"))
                     .toDouble();
  }
  state.counters["onload_ms"] = benchmark::Counter(onload_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadFullModificationPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  vordex::testing::PrepareWebEngineApplication();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
