// Verifying crafted declaration files (deep nesting, names that collided
// under the reader's old unkeyed hash, many attributes) against a legitimate
// declaration of the same size, for sealed texts of about 1, 4 and 9 MB, in
// the same run. Verify is what "vordex7021-cli verify" does after reading the
// file: unseal, parse, form-code test. Goal: every crafted file at most 2 x
// the legitimate one's time at its size, and no ratio growing with the size.
// The ratios printed at the end compare CPU time per byte of sealed text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "declaration/xml_parser.h"
#include "flows/open_flow.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"

namespace {

constexpr int kSizesMb[] = {1, 4, 9};
const char* const kKinds[] = {"Legitimate", "DeepNesting", "CollidingNames", "ManyAttributes"};

// Document bytes whose sealed text has about `megabytes` MB (4 symbols carry
// 3 bytes).
std::size_t DocumentSizeFor(int megabytes) { return static_cast<std::size_t>(megabytes) * 1000000 / 4 * 3; }

// The legitimate declaration with the most annex rows whose document is not
// larger than `size`.
std::string Legitimate(std::size_t size) {
  int low = 0, high = 1995;
  while (low < high) {
    const int rows = (low + high + 1) / 2;
    const std::size_t length =
        vordex::testing::BuildDeclarationDocument(vordex::testing::MakeFilledDeclaration(rows)).size();
    if (length <= size) {
      low = rows;
    } else {
      high = rows - 1;
    }
  }
  return vordex::testing::BuildDeclarationDocument(vordex::testing::MakeFilledDeclaration(low));
}

std::string DeepNesting(std::size_t size) {
  std::vector<std::string> names;
  std::size_t length = 1;
  while (true) {
    std::string name = "n" + std::to_string(names.size());
    if (length + 2 * name.size() + 5 > size) break;
    length += 2 * name.size() + 5;
    names.push_back(std::move(name));
  }
  std::string document;
  document.reserve(length);
  for (const std::string& name : names) document += "<" + name + ">";
  document += "v";
  for (auto it = names.rbegin(); it != names.rend(); ++it) document += "</" + *it + ">";
  return document;
}

// The kept fuzz input of 100,000 colliding names, repeated.
std::string CollidingNames(std::size_t size) {
  std::ifstream in(VORDEX_FUZZ_SEEDS "/timeouts/colliding_names.xml", std::ios::binary);
  const std::string names{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (names.empty()) std::abort();
  constexpr std::size_t kPiece = 10;  // "<" + seven letters + "/>"
  std::string document;
  while (document.size() + kPiece <= size) {
    const std::size_t take = std::min(names.size(), (size - document.size()) / kPiece * kPiece);
    document.append(names, 0, take);
  }
  return document;
}

std::string ManyAttributes(std::size_t size) {
  std::string element = "<CASILLA";
  for (int i = 0; i < 200; ++i) element += " A" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  element += ">1</CASILLA> ";
  std::string document;
  while (document.size() + element.size() <= size) document += element;
  return document;
}

std::string Sealed(const std::string& document) {
  std::string sealed;
  if (vordex::SealDeclaration(std::string_view(document), sealed) != 0) std::abort();
  return sealed;
}

struct Input {
  std::size_t document_size;
  std::string sealed;
};

const Input& SealedInput(const std::string& kind, int megabytes) {
  static std::map<std::pair<std::string, int>, Input> inputs;
  auto [it, added] = inputs.try_emplace({kind, megabytes});
  if (added) {
    const std::size_t size = DocumentSizeFor(megabytes);
    const std::string document = kind == "Legitimate"    ? Legitimate(size)
                                 : kind == "DeepNesting" ? DeepNesting(size)
                                 : kind == "CollidingNames" ? CollidingNames(size)
                                                            : ManyAttributes(size);
    it->second = {document.size(), Sealed(document)};
  }
  return it->second;
}

void BM_Verify(benchmark::State& state, const std::string& kind, int megabytes) {
  const Input& input = SealedInput(kind, megabytes);
  std::size_t entries = 0;
  for (auto _ : state) {
    vordex::CXmlParser parser;
    parser.SetTrace(nullptr);
    benchmark::DoNotOptimize(vordex::UnsealAndCheck(input.sealed, parser));
    entries = parser.GetList()->Size();
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["document_MB"] = static_cast<double>(input.document_size) / 1e6;
  state.counters["sealed_MB"] = static_cast<double>(input.sealed.size()) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.sealed.size()));
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        // CPU time per byte of sealed text: the largest legitimate declaration
        // (4 x 1,995 rows) stays below 9 MB, and other programs on the machine
        // do not count.
        const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        seconds_per_byte_[run.run_name.function_name] = seconds / run.counters.at("sealed_MB").value / 1e6;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time of each crafted file over the legitimate one's, by size.
  bool PrintRatios() const {
    bool met = true;
    std::printf("\nCPU time per byte of sealed text, crafted over legitimate:\n%-16s", "");
    for (int mb : kSizesMb) std::printf(" %8d MB", mb);
    std::printf("\n");
    for (const char* kind : kKinds) {
      if (std::string(kind) == "Legitimate") continue;
      std::printf("%-16s", kind);
      double first = 0;
      for (int mb : kSizesMb) {
        const double legit = Seconds("Legitimate", mb), crafted = Seconds(kind, mb);
        if (legit <= 0 || crafted <= 0) {
          std::printf(" %11s", "-");
          continue;
        }
        const double ratio = crafted / legit;
        if (first == 0) first = ratio;
        // Growth: more than a quarter over the smallest size's ratio (timing noise).
        met = met && ratio <= 2.0 && ratio <= first * 1.25 + 0.1;
        std::printf(" %11.2f", ratio);
      }
      std::printf("\n");
    }
    std::printf("Goal: every ratio at most 2, none growing with the size: %s\n", met ? "met" : "NOT met");
    return met;
  }

 private:
  double Seconds(const std::string& kind, int megabytes) const {
    const auto it = seconds_per_byte_.find("BM_Verify/" + kind + "/" + std::to_string(megabytes) + "MB");
    return it == seconds_per_byte_.end() ? 0 : it->second;
  }
  std::map<std::string, double> seconds_per_byte_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int mb : kSizesMb) {
    for (const char* kind : kKinds) {
      const std::string name = std::string("BM_Verify/") + kind + "/" + std::to_string(mb) + "MB";
      benchmark::RegisterBenchmark(name.c_str(), BM_Verify, std::string(kind), mb)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
