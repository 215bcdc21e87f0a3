// Generating the consultation and the modification page of a declaration with
// 4 x 1,995 annex rows, against the floor of copying as many bytes with memcpy.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "declaration/xml_parser.h"
#include "pages/page_generators.h"
#include "support/declaration_generator.h"

namespace {

using vordex::CXmlElementList;
using vordex::PageBuffer;

using Generator = bool (*)(const CXmlElementList&, PageBuffer&);

// The declaration, parsed once for all runs.
const CXmlElementList& FullDeclaration() {
  // The parser is heap-allocated and never deleted, so the list it owns stays valid for every run
  // until the program exits; the document is built and parsed only on the first call.
  static vordex::CXmlParser* parser = [] {
    auto* p = new vordex::CXmlParser;
    p->SetTrace(nullptr);
    const std::string document =
        vordex::testing::BuildDeclarationDocument(vordex::testing::MakeFilledDeclaration(1995));
    p->Parse(document.data(), static_cast<long>(document.size()));
    return p;
  }();
  return *parser->GetList();
}

// The page is generated once, outside any timing, to learn its size; a failed generation ends the
// program, so the floor never copies a wrong count.
std::size_t PageSize(Generator generate) {
  PageBuffer page;
  if (!generate(FullDeclaration(), page)) {
    std::fprintf(stderr, "the page could not be generated\n");
    std::exit(1);
  }
  return page.size();
}

// The page buffer lives on between pages, as the view keeps it.
void GeneratePage(benchmark::State& state, Generator generate) {
  const CXmlElementList& list = FullDeclaration();
  PageBuffer page;
  // The buffer is reused across iterations, and DoNotOptimize on both the result and the text
  // keeps the generation from being dropped.
  for (auto _ : state) {
    const bool ok = generate(list, page);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(page.c_str());
  }
  // Throughput uses the size of the last page generated, multiplied by the iteration count.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  state.counters["page_bytes"] = static_cast<double>(page.size());
}

void CopyAsManyBytes(benchmark::State& state, Generator generate) {
  // Generating the page here, before the loop, leaves only the copy inside the timing.
  const std::size_t size = PageSize(generate);
  const std::vector<char> source(size, 'x');
  std::vector<char> target(size, 0);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), size);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK_CAPTURE(GeneratePage, consultation, vordex::GeneraPaginaConsulta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyAsManyBytes, consultation, vordex::GeneraPaginaConsulta)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GeneratePage, modification, vordex::GeneraPaginaModificacion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyAsManyBytes, modification, vordex::GeneraPaginaModificacion)->Unit(benchmark::kMillisecond);

// Shows the runs as usual and keeps their times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        // Runs are keyed by names such as "GeneratePage/consultation", and both times are in
        // milliseconds, the unit every benchmark here uses.
        times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const char* page) const {
    const auto generated = times_.find(std::string("GeneratePage/") + page);
    const auto floor = times_.find(std::string("CopyAsManyBytes/") + page);
    // Nothing is printed when either run is missing, for instance when it was filtered out.
    if (generated == times_.end() || floor == times_.end()) return;
    const Times& g = generated->second;
    const Times& f = floor->second;
    // A generation time of 12 ms against a 1.5 ms floor gives a ratio of 8.0, within the goal of
    // 10; real and CPU ratios are shown side by side.
    std::printf(
        "%s page: %.2f ms (cpu %.2f ms), memcpy floor %.3f ms (cpu %.3f ms), ratio %.1f (cpu %.1f); goal <= 10\n", page,
        g.real, g.cpu, f.real, f.cpu, g.real / f.real, g.cpu / f.cpu);
  }

 private:
  struct Times {
    double real;
    double cpu;
  };
  std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // PrintRatio runs after all benchmarks so both times for each page are known.
  reporter.PrintRatio("consultation");
  reporter.PrintRatio("modification");
  benchmark::Shutdown();
  return 0;
}
