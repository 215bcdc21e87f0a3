// The core on a full declaration (4 x 1,995 annex rows): sealing, unsealing,
// parsing with a lookup of every box, and the three together, next to two
// floors measured in the same run: decoding the same transfer text with a
// plain table-driven decoder, and copying the document.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "declaration/declaration_format.h"
#include "declaration/xml_parser.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"

namespace {

// Rows per annex passed to MakeFilledDeclaration when the benchmarked document is built.
constexpr int kRows = 1995;
// Numbered boxes are looked up from 1 through 110, before the annex cells.
constexpr int kBoxCount = 110;
constexpr std::size_t kDocumentOffset = 30;

// The document is built on the first call and kept for the whole run, so every benchmark and the
// ratio table use the same bytes.
const std::string& Document() {
  static const std::string document =
      vordex::testing::BuildDeclarationDocument(vordex::testing::MakeFilledDeclaration(kRows));
  return document;
}

const std::string& SealedText() {
  // The text is sealed once, so BM_Unseal and the decode floor each time only their own work on
  // one shared text.
  static const std::string sealed = [] {
    std::string text;
    vordex::SealDeclaration(std::string_view(Document()), text);
    return text;
  }();
  return sealed;
}

std::string Seal(const std::string& document) {
  std::string sealed;
  if (vordex::SealDeclaration(std::string_view(document), sealed) != 0) std::abort();
  return sealed;
}

// Any status other than kUnsealOk aborts the run, so no timing is taken on a failed unseal; the
// checksum is read and then dropped.
std::string Unseal(const std::string& sealed) {
  std::string unsealed;
  std::uint32_t checksum = 0;
  if (vordex::CDeclarationSeal().Unseal(sealed.data(), sealed.size(), unsealed, checksum) != vordex::kUnsealOk)
    std::abort();
  return unsealed;
}

// Parses the document and looks up every box the page generators read:
// the numbered boxes, then every cell of every annex row. Returns the boxes found.
int ParseAndLookUp(const char* document, std::size_t length) {
  vordex::CXmlParser parser;
  parser.SetTrace(nullptr);
  parser.SetList(std::make_unique<vordex::CXmlElementList>());
  parser.Parse(document, static_cast<long>(length));
  const vordex::CXmlElementList& list = *parser.GetList();
  // Starting at -1000000 when the form code is not accepted keeps the boxes counter far below any
  // real count, so a rejected document shows at a glance instead of passing as a short one.
  int found = vordex::CheckFormCode(list) == vordex::FormCodeResult::kAccepted ? 0 : -1000000;
  // Each FindBox that returns non-null adds one; a box missing from the document adds nothing.
  for (int box = 1; box <= kBoxCount; ++box) found += vordex::FindBox(list, vordex::BoxCode(box)) != nullptr;
  for (int annex = 1; annex <= vordex::kAnnexCount; ++annex) {
    // Rows are counted per annex from the parsed list, so the cell lookups follow the document
    // rather than kRows.
    const int rows = vordex::CountAnnexRows(list, annex);
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= vordex::kAnnexColumns; ++column)
        found += vordex::FindBox(list, vordex::AnnexCellBox(annex, row, column)) != nullptr;
    }
  }
  return found;
}

// The floor: a plain table-driven decoder of the transfer text.
std::vector<std::uint8_t> PlainDecode(const std::string& text) {
  // The table is built once: each of the 64 symbols maps to its 6-bit value, and every other byte
  // maps to -1 so it is skipped below.
  static const std::array<std::int8_t, 256> table = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+*";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return t;
  }();
  // Each symbol yields at most one byte, so the text's size is an upper bound and nothing grows
  // inside the loop.
  std::vector<std::uint8_t> out(text.size());
  std::size_t n = 0;
  std::uint32_t bits = 0;
  int pending = 0;
  for (const char c : text) {
    if (c == '=') break;
    const int value = table[static_cast<unsigned char>(c)];
    if (value < 0) continue;
    // For four symbols, pending goes 6, then 12 (emit, 4), then 10 (emit, 2), then 8 (emit, 0), so
    // four symbols give three bytes; older bits shift out of the 32-bit word, and each byte reads
    // only the low pending + 8 bits.
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      out[n++] = static_cast<std::uint8_t>(bits >> pending);
    }
  }
  out.resize(n);
  return out;
}

// Every benchmark reports throughput in document bytes, even those that read the sealed text, so
// all the rates compare on one base.
void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}

void BM_Seal(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Seal(Document()));
  SetBytes(state);
}

void BM_Unseal(benchmark::State& state) {
  const std::string& sealed = SealedText();
  for (auto _ : state) benchmark::DoNotOptimize(Unseal(sealed));
  SetBytes(state);
}

void BM_ParseAndLookUp(benchmark::State& state) {
  const std::string& document = Document();
  int found = 0;
  // The counter shows the count from the last iteration.
  for (auto _ : state) benchmark::DoNotOptimize(found = ParseAndLookUp(document.data(), document.size()));
  state.counters["boxes"] = found;
  SetBytes(state);
}

void BM_SealUnsealParse(benchmark::State& state) {
  for (auto _ : state) {
    const std::string unsealed = Unseal(Seal(Document()));
    // Parsing begins kDocumentOffset bytes into the unsealed text and ends at its first NUL, so
    // the strlen scan is timed too.
    const char* document = unsealed.c_str() + kDocumentOffset;
    benchmark::DoNotOptimize(ParseAndLookUp(document, std::strlen(document)));
  }
  SetBytes(state);
}

void BM_FloorPlainDecode(benchmark::State& state) {
  const std::string& sealed = SealedText();
  for (auto _ : state) benchmark::DoNotOptimize(PlainDecode(sealed));
  SetBytes(state);
}

void BM_FloorMemcpy(benchmark::State& state) {
  const std::string& document = Document();
  // The buffer is allocated once, outside the loop, so only the copy is timed; ClobberMemory keeps
  // the copy from being optimized away.
  std::string copy(document.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), document.data(), document.size());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

BENCHMARK(BM_Seal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unseal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndLookUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SealUnsealParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPlainDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMemcpy)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every run to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Only plain iteration runs are kept, not aggregates. CPU time over the unit multiplier
      // gives seconds, so 2.5 at kMillisecond over 1e3 is 0.0025 s. A repeated name keeps its last
      // run.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds_[run.run_name.function_name] =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const double decode = Seconds("BM_FloorPlainDecode");
    const double copy = Seconds("BM_FloorMemcpy");
    // Both floors must have run, since every column divides by them.
    if (decode <= 0 || copy <= 0) return;
    std::printf("\nDocument %zu bytes, sealed text %zu bytes.\n", Document().size(), SealedText().size());
    std::printf("%-22s %12s %14s %14s\n", "benchmark", "CPU ms", "x decode floor", "x memcpy floor");
    // The map is ordered by name, so the rows print alphabetically.
    for (const auto& [name, seconds] : seconds_)
      std::printf("%-22s %12.3f %14.2f %14.1f\n", name.c_str(), seconds * 1e3, seconds / decode, seconds / copy);
    const double all = Seconds("BM_SealUnsealParse");
    // A decode floor of 2 ms and a full chain of 9 ms give 4.50 x, which meets the goal.
    if (all > 0)
      std::printf("Goal: seal + unseal + parse at most 5 x the decode floor: %.2f x (%s)\n", all / decode,
                  all <= 5 * decode ? "met" : "NOT met");
  }

 private:
  // A benchmark that did not run, such as one filtered out, reads as 0, which the callers treat as
  // absent.
  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // PrintRatios is called after the runs so the reporter holds every time.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
