/*
 * Carries out the command-line commands. Parse traces the XML parser over its input, seal and
 * unseal use the declaration seal, verify checks many files in parallel, and page writes the
 * consultation or modification page. Input comes through ReadInput or LeerArchivo and output
 * through WriteOutput. Every failure is reported on standard error and gives exit status 1.
 */
#include "cli/commands.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/file_io.h"
#include "flows/open_flow.h"
#include "declaration/xml_parser.h"
#include "pages/page_buffer.h"
#include "seal/declaration_seal.h"

namespace vordex::cli {
namespace {

// The unsealed document stands after the enciphered document checksum.
constexpr std::size_t kDocumentOffset = 30;

// Without -o the result goes to standard output, which is named "-".
std::string OutputName(const Arguments& args) { return args.output.value_or("-"); }

std::string InputName(const Arguments& args) { return args.operands.empty() ? "-" : args.operands.front(); }

int WriteResult(const Arguments& args, std::string_view bytes) {
  std::string error;
  if (WriteOutput(OutputName(args), bytes, error)) return 0;
  ReportError(error);
  return 1;
}

// A parser that keeps its trace to itself.
struct QuietParser {
  QuietParser() { parser.SetTrace(nullptr); }
  CXmlParser parser;
};

// Why a declaration file could not be read.
std::string ReadFailureText(ReadFailure failure) {
  // Every other failure, kNone included, gets the general text.
  switch (failure) {
    case ReadFailure::kTooLarge: return "file too large";
    case ReadFailure::kNotRegular: return "not a regular file";
    default: return "the file cannot be read";
  }
}

// Why a declaration file is not valid, or an empty text when it is.
std::string CheckFile(const std::string& path) {
  std::string text;
  ReadFailure failure = ReadFailure::kNone;
  if (!LeerArchivo(path, text, &failure)) return ReadFailureText(failure);
  QuietParser quiet;
  int unseal_result = kUnsealOk;
  // An empty text means valid, which is what RunVerify tests; any status not listed falls to the
  // default text.
  switch (UnsealAndCheck(text, quiet.parser, &unseal_result)) {
    case OpenStatus::kOk:
      return {};
    case OpenStatus::kUnsealFailed:
      return UnsealResultText(unseal_result);
    case OpenStatus::kNoFormCode:
      return "the document has no CODIGO_FORMULARIO, so it is not a ZEP-7021 declaration";
    case OpenStatus::kNoVersion:
      return "the document has no NUMERO_VERSION, so it is not a ZEP-7021 declaration";
    default:
      return "the document's form code and version are not those of a ZEP-7021 declaration";
  }
}

// A std::bad_alloc marks only this file invalid; an exception leaving a worker thread would
// otherwise end the whole process through std::terminate.
std::string VerifyFile(const std::string& path) {
  try {
    return CheckFile(path);
  } catch (const std::bad_alloc&) {
    return "not enough memory to check the file";
  }
}

// Runs `work(i)` for every i below `count` on up to `jobs` threads, this one included.
template <typename Work>
void RunInParallel(std::size_t count, int jobs, Work work) {
  // Workers claim indices from this shared counter by post-increment, so each index is done
  // exactly once, by whichever thread is free.
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> helpers;
  // Capped by count so that no thread starts idle: jobs 8 with 3 files gives 2 helper threads plus
  // this one; with no files, nothing runs.
  const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(jobs), count);
  for (std::size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(worker);
    } catch (const std::system_error&) {
      break;  // fewer threads; the work still gets done
    }
  }
  // The calling thread works too, so all the work is done even when no helper could start.
  worker();
  // Joined before returning because the workers refer to `next` and `work`, which live in this
  // frame.
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

void ReportError(const std::string& message) { std::cerr << "vordex7021-cli: " << message << '\n'; }

int RunParse(const Arguments& args) {
  std::string text;
  std::string error;
  if (!ReadInput(InputName(args), text, error)) {
    ReportError(error);
    return 1;
  }
  CXmlParser parser;
  parser.SetTrace(&std::cout);
  const bool parsed = parser.Parse(text.data(), static_cast<long>(text.size()));
  std::cout.flush();
  // A failed write to standard output is reported before the parse result is looked at.
  if (!std::cout) {
    ReportError("cannot write to standard output");
    return 1;
  }
  if (!parsed) {
    ReportError("nothing to parse: " + InputName(args) + " is empty");
    return 1;
  }
  return 0;
}

int RunSeal(const Arguments& args) {
  std::string document;
  std::string error;
  if (!ReadInput(InputName(args), document, error)) {
    ReportError(error);
    return 1;
  }
  if (document.empty()) {
    ReportError("an empty document cannot be sealed");
    return 1;
  }
  // Sealing is refused for a document that holds a zero byte.
  const std::size_t zero = document.find('\0');
  if (zero != std::string::npos) {
    ReportError("the document holds a zero byte at offset " + std::to_string(zero) +
                "; a declaration document is text");
    return 1;
  }
  std::string sealed;
  // Any nonzero result is reported as a lack of memory.
  if (SealDeclaration(std::string_view(document), sealed) != 0) {
    ReportError("the document cannot be sealed (not enough memory)");
    return 1;
  }
  return WriteResult(args, sealed);
}

int RunUnseal(const Arguments& args) {
  // Requires at least one operand; the caller checks the operand count.
  const std::string& path = args.operands.front();
  std::string text;
  ReadFailure failure = ReadFailure::kNone;
  if (!LeerArchivo(path, text, &failure)) {
    ReportError("cannot read " + path + ": " + ReadFailureText(failure));
    return 1;
  }
  std::string unsealed;
  std::uint32_t checksum = 0;
  const int result = CDeclarationSeal().Unseal(text.data(), text.size(), unsealed, checksum);
  if (result != kUnsealOk) {
    ReportError(path + ": " + UnsealResultText(result));
    return 1;
  }
  // The document is the text at its offset, up to the terminating zero.
  const char* document = unsealed.c_str() + kDocumentOffset;
  // strlen stops at the first zero byte, so nothing after it is written.
  return WriteResult(args, std::string_view(document, std::strlen(document)));
}

int RunVerify(const Arguments& args) {
  const std::vector<std::string>& files = args.operands;
  std::vector<std::string> reasons(files.size());
  // Each thread writes only its own slot of `reasons`, so no lock is needed; results are then
  // printed in operand order, whatever order the files finished in.
  RunInParallel(files.size(), args.jobs, [&](std::size_t i) { reasons[i] = VerifyFile(files[i]); });
  bool all_valid = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (reasons[i].empty()) {
      std::cout << files[i] << ": OK\n";
    } else {
      std::cout << files[i] << ": INVALID: " << reasons[i] << '\n';
      all_valid = false;
    }
  }
  std::cout.flush();
  if (!std::cout) {
    ReportError("cannot write to standard output");
    return 1;
  }
  return all_valid ? 0 : 1;
}

int RunPage(const Arguments& args) {
  // Requires page_mode to be set by the caller.
  const OpenMode mode = *args.page_mode;
  std::string text;
  OpenStatus status = OpenStatus::kUnreadable;
  QuietParser quiet;
  PageBuffer page;
  ReadFailure failure = ReadFailure::kNone;
  // If the read fails, the status stays kUnreadable.
  if (LeerArchivo(args.operands.front(), text, &failure)) status = OpenDeclarationText(text, mode, quiet.parser, page);
  // Only a file that is too large gets its own message; other read failures fall through to the
  // open-failure message for kUnreadable.
  if (failure == ReadFailure::kTooLarge) {
    ReportError("cannot read " + args.operands.front() + ": file too large");
    return 1;
  }
  if (status != OpenStatus::kOk) {
    std::cerr << OpenFailureMessage(status, mode).text << '\n';
    return 1;
  }
  return WriteResult(args, page.view());
}

}  // namespace vordex::cli
