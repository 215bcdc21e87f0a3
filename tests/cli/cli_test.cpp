/*
 * Exercises the command-line tool end to end. Each test runs the built binary named by VORDEX_CLI
 * inside its own new temporary folder, feeds standard input from a file and collects the exit
 * status, standard output and standard error through files. Declarations come from the test
 * generator, and sealed texts come from the tool's own seal command. This lets unseal, verify,
 * parse and page be checked against one another, and page against the in-process open flow.
 * Several tests compare the folder's exact contents, which works only because Run deletes its own
 * capture files.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "flows/open_flow.h"
#include "declaration/xml_parser.h"
#include "pages/page_buffer.h"
#include "support/declaration_generator.h"

// Handed to posix_spawn so the child runs with the test's own environment.
extern char** environ;

namespace vordex {
namespace {

namespace fs = std::filesystem;

// Outcome of one run. status stays -1 unless the child was spawned, waited for and exited
// normally, so a crash or a signal fails any check on the status.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, so Run
// still returns text when the child never wrote its capture files.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps CR LF pairs and NUL bytes unchanged; any earlier content is truncated.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Removes the line breaks of a sealed text, or doubles them.
std::string ReplaceBreaks(const std::string& text, const std::string& by) {
  std::string result;
  // Only the CR LF pair is replaced; a lone CR or LF is copied as it is.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) {
      result += by;
      // Skips the LF of the pair just replaced. For example, "ab\r\ncd" with an empty `by` gives
      // "abcd".
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Fixture that gives every test an empty folder of its own and runs the tool with its input and
// output captured as files.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern becomes the created folder's
    // path. A null result stops the test before it runs.
    std::string pattern = (fs::temp_directory_path() / "vordex-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // Deletes the folder together with everything the test left in it.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Path(const std::string& name) const { return dir_ / name; }
  // Writes the bytes into the test folder and returns the full path, ready to pass as an argument.
  std::string File(const std::string& name, const std::string& bytes) const {
    WriteFile(Path(name), bytes);
    return Path(name).string();
  }

  // Runs the tool with `input` on standard input.
  CliRun Run(const std::vector<std::string>& args, const std::string& input = "") const {
    // The capture files sit in the test folder under dot names and are removed before returning.
    const fs::path in = File(".stdin", input), out = Path(".stdout"), err = Path(".stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions open the files in the child as descriptors 0, 1 and 2 before the tool starts,
    // so the test's own streams stay untouched.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv[0] is the binary's path, followed by the arguments. The pointers point into argv_text,
    // which must outlive the spawn, and the list ends with a null pointer as exec requires.
    std::vector<std::string> argv_text{VORDEX_CLI};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    CliRun run;
    pid_t pid = 0;
    int wait_status = 0;
    // The checks short-circuit: a failed spawn, a failed wait or an abnormal exit leaves status at
    // -1, while the captured output is still read.
    if (posix_spawn(&pid, VORDEX_CLI, &actions, nullptr, argv.data(), environ) == 0 &&
        waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) {
      run.status = WEXITSTATUS(wait_status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    // Removing the capture files keeps later folder listings limited to what the tool and the test
    // created.
    fs::remove(in);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  // Seals `document` through the tool and returns the sealed text.
  std::string Seal(const std::string& document) const {
    // With no -o the sealed text comes back on standard output. A nonzero status is reported
    // together with the tool's error text, but the output is still returned.
    const CliRun run = Run({"seal"}, document);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

  // Names in the test's folder, sorted.
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    // Sorted so that comparisons do not depend on the order in which the folder is iterated.
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Generated declaration text with `rows` rows per annex. Passing another code, such as "703",
// gives a document the tool reports as another form.
std::string Declaration(int rows = 3, std::string form = "702") {
  testing::TestDeclaration declaration = testing::MakeFilledDeclaration(rows);
  declaration.codigo_formulario = std::move(form);
  return testing::BuildDeclarationDocument(declaration);
}

TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
  // Each option must exit with 0, write text naming the tool to standard output and write nothing
  // to standard error.
  for (const char* option : {"--help", "-h", "--version"}) {
    const CliRun run = Run({option});
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_NE(run.out.find("vordex7021-cli"), std::string::npos) << option;
    EXPECT_EQ(run.err, "") << option;
  }
}

TEST_F(CliTest, UsageErrorsExitTwoWithAMessage) {
  // Each list is malformed: an unknown command, extra or missing operands, unknown or valueless
  // options, a zero or non-numeric job count, parse with -o, or page with no mode or with both.
  // Every one must end with status 2, a message on standard error and no output.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"seal", "a", "b"},
      {"seal", "-x"},
      {"seal", "-o"},
      {"unseal"},
      {"unseal", "a", "b"},
      {"verify"},
      {"verify", "--jobs", "0", "a"},
      {"verify", "--jobs=two", "a"},
      {"verify", "a", "--jobs"},
      {"parse", "-o", "out", "a"},
      {"page", "a"},
      {"page", "--consultation", "--modification", "a"},
      {"page", "--consultation"},
  };
  for (const auto& args : cases) {
    const CliRun run = Run(args);
    // Rebuilds the command line so that a failing case names itself.
    std::string shown = "vordex7021-cli";
    for (const std::string& arg : args) shown += " " + arg;
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_NE(run.err, "") << shown;
  }
}

TEST_F(CliTest, SealedDocumentUnsealsByteForByte) {
  const std::string document = Declaration(40);
  const std::string sealed_path = Path("declaration.zep").string();
  // Seals from a file into a file with -o. Unsealing that file to standard output must then give
  // back the exact bytes of the document.
  ASSERT_EQ(Run({"seal", File("document.xml", document), "-o", sealed_path}).status, 0);
  const CliRun unsealed = Run({"unseal", sealed_path});
  EXPECT_EQ(unsealed.status, 0) << unsealed.err;
  EXPECT_TRUE(unsealed.out == document);
  EXPECT_EQ(unsealed.err, "");

  // Standard input to standard output, then into a file.
  const std::string sealed = Seal(document);
  // The sealed text may contain only ASCII letters, digits, '+', '*', '=' and CR LF breaks.
  EXPECT_EQ(sealed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+*=\r\n"),
            std::string::npos);
  const std::string out = Path("document-again.xml").string();
  ASSERT_EQ(Run({"unseal", File("again.zep", sealed), "-o", out}).status, 0);
  EXPECT_TRUE(ReadFile(out) == document);
}

TEST_F(CliTest, DocumentsThatCannotBeSealed) {
  const std::string out = Path("never.zep").string();
  // Two inputs that must be refused: an empty document and a 28-byte one with a NUL inside. The
  // explicit length keeps the NUL, where the char* constructor would stop. Both must fail with
  // status 1 and must not create the output file.
  for (const std::string& document : {std::string(), std::string("<DECLARACION>\0</DECLARACION>", 28)}) {
    const CliRun run = Run({"seal", "-o", out}, document);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(CliTest, VerifyReportsEveryFileInArgumentOrder) {
  const std::string sealed = Seal(Declaration());
  // Block offset 40 on is the document: symbol 200 of the first line carries it.
  std::string altered = sealed;
  // Swapping between 'A' and 'B' always changes the symbol and keeps it inside the sealed
  // alphabet.
  altered[200] = altered[200] == 'A' ? 'B' : 'A';
  struct Case {
    std::string name;
    std::string bytes;
    std::string line_end;  // after "NAME: "
  };
  // Removing every line break or doubling every one must still verify. A plain XML file is not a
  // sealed text, a 703 form is refused by its code, and a NUL inserted at offset 40 is reported as
  // too short.
  const std::vector<Case> cases = {
      {"intact.zep", sealed, "OK"},
      {"altered.zep", altered, "INVALID: the document checksum does not match"},
      {"joined.zep", ReplaceBreaks(sealed, ""), "OK"},
      {"doubled.zep", ReplaceBreaks(sealed, "\r\n\r\n"), "OK"},
      {"plain.xml", Declaration(), "INVALID: the file is not a sealed text"},
      {"other-form.zep", Seal(Declaration(1, "703")), "INVALID: the document's form code and version"},
      {"zero-byte.zep", sealed.substr(0, 40) + '\0' + sealed.substr(40), "INVALID: the sealed text is too short"},
  };
  std::vector<std::string> args = {"verify", "--jobs", "3"};
  for (const Case& c : cases) args.push_back(File(c.name, c.bytes));
  // A path that was never written is added last, to check the verdict for an unreadable file.
  args.push_back(Path("missing.zep").string());

  const CliRun run = Run(args);
  // The status is 1 because at least one file is invalid. Every verdict goes to standard output,
  // including the one for the unreadable file, so standard error stays empty.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  std::istringstream lines(run.out);
  std::string line;
  // Lines must follow the argument order even with three jobs. rfind at position 0 checks a
  // prefix, so a verdict may carry more text after the expected part.
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind(Path(c.name).string() + ": " + c.line_end, 0), 0u) << line;
  }
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, Path("missing.zep").string() + ": INVALID: the file cannot be read");
  EXPECT_FALSE(std::getline(lines, line));

  // --jobs also accepts the joined =value form; with only valid files the status is 0.
  const CliRun valid = Run({"verify", "--jobs=2", Path("intact.zep").string(), Path("joined.zep").string()});
  EXPECT_EQ(valid.status, 0);
}

TEST_F(CliTest, UnsealFailureNamesTheReasonAndWritesNothing) {
  // The output file already holds content that a failed unseal must leave as it is.
  const std::string out = File("earlier.xml", "an earlier result");
  const CliRun run = Run({"unseal", File("plain.xml", Declaration()), "-o", out});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("not a sealed text"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(out), "an earlier result");
}

TEST_F(CliTest, OutputFileIsReplacedWholeOrNotAtAll) {
  // A short document is unsealed over a 10000-byte file. The result must be exactly the short
  // text, with no leftover tail of 'x' characters.
  const std::string sealed = File("declaration.zep", Seal("<a>short</a>"));
  const std::string out = File("result.xml", std::string(10000, 'x'));
  ASSERT_EQ(Run({"unseal", sealed, "-o", out}).status, 0);
  EXPECT_EQ(ReadFile(out), "<a>short</a>");

  // A directory in the way: the write fails and leaves no temporary file behind.
  fs::create_directory(Path("taken"));
  // The target is an existing directory, and the error message must name it.
  const CliRun run = Run({"unseal", sealed, "-o", Path("taken").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("taken"), std::string::npos);
  // A target inside folders that do not exist must also end with status 1.
  const CliRun missing_dir = Run({"unseal", sealed, "-o", Path("no/such/dir/out.xml").string()});
  EXPECT_EQ(missing_dir.status, 1);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the test's own entries may remain; neither failed write may leave a temporary file.
  EXPECT_EQ(names, (std::vector<std::string>{"declaration.zep", "result.xml", "taken"}));
}

TEST_F(CliTest, OutputThroughALinkOrIntoAFifo) {
  const std::string sealed = File("declaration.zep", Seal("<a>short</a>"));
  fs::create_directory(Path("results"));
  const std::string target = File("results/out.xml", "earlier");
  // The link target is relative, so it resolves from the link's own folder.
  fs::create_symlink("results/out.xml", Path("link.xml"));
  ASSERT_EQ(Run({"unseal", sealed, "-o", Path("link.xml").string()}).status, 0);
  // Writing through the link must update the file it points to and leave the link itself a link.
  EXPECT_TRUE(fs::is_symlink(Path("link.xml")));
  EXPECT_EQ(ReadFile(target), "<a>short</a>");

  // A FIFO stays a FIFO; with nobody reading it the write fails at once.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const CliRun unread = Run({"unseal", sealed, "-o", Path("fifo").string()});
  EXPECT_EQ(unread.status, 1);
  EXPECT_NE(unread.err.find("cannot write " + Path("fifo").string()), std::string::npos) << unread.err;
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  // No stray file may appear next to the FIFO after the failed write.
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"declaration.zep", "fifo", "link.xml", "results"}));
}

TEST_F(CliTest, FileSizeLimitFailsTheWriteAndLeavesNoTemporaryFile) {
  const std::string sealed = File("declaration.zep", Seal(Declaration(20)));
  const std::string out = File("result.xml", "earlier");
  // A limit of one block of 512 bytes, far below the document.
  const std::string command = "ulimit -f 1; exec '" VORDEX_CLI "' unseal '" + sealed + "' -o '" + out + "' 2>'" +
                              Path("errors").string() + "'";
  // std::system is used because ulimit is a shell builtin. exec replaces the shell, so the status
  // seen here is the tool's own.
  const int status = std::system(command.c_str());
  // A process that goes over the file size limit gets SIGXFSZ, which ends it by default; the tool
  // must instead exit normally.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The shell command sends standard error to the errors file, which must hold the system's
  // message for the failed write.
  EXPECT_NE(ReadFile(Path("errors")).find("File too large"), std::string::npos) << ReadFile(Path("errors"));
  EXPECT_EQ(ReadFile(out), "earlier");
  // Apart from the errors file, the folder must be unchanged.
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"declaration.zep", "errors", "result.xml"}));
}

TEST_F(CliTest, FileLargerThanAnyDeclarationIsNotRead) {
  const std::string huge = Path("huge.zep").string();
  // Extends an empty file to one byte over DeclarationFileSizeLimit(), and all three commands must
  // refuse it by its size. verify reports on standard output; unseal and page report on standard
  // error, prefixed with the tool's name.
  fs::resize_file(File("huge.zep", ""), DeclarationFileSizeLimit() + 1);
  const CliRun verify = Run({"verify", huge});
  EXPECT_EQ(verify.status, 1);
  EXPECT_EQ(verify.out, huge + ": INVALID: file too large\n");
  const CliRun unseal = Run({"unseal", huge});
  EXPECT_EQ(unseal.err, "vordex7021-cli: cannot read " + huge + ": file too large\n");
  const CliRun page = Run({"page", "--consultation", huge});
  EXPECT_EQ(page.status, 1);
  EXPECT_EQ(page.err, "vordex7021-cli: cannot read " + huge + ": file too large\n");
}

TEST_F(CliTest, ParsePrintsTheReaderTraceOnly) {
  const std::string document = Declaration(1);
  // The same document read from a file and through "-" from standard input must print the same
  // trace: a header line, the document, then a newline.
  const CliRun from_file = Run({"parse", File("document.xml", document)});
  const CliRun from_input = Run({"parse", "-"}, document);
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.err, "");
  EXPECT_EQ(from_file.out.rfind("----- parse document -----\n" + document + "\n", 0), 0u);
  EXPECT_EQ(from_input.out, from_file.out);
}

TEST_F(CliTest, PageWritesTheGeneratedPage) {
  const std::string sealed = Seal(Declaration(5));
  const std::string path = File("declaration.zep", sealed);
  // For each mode the expected page is built in-process with OpenDeclarationText and tracing off.
  // The tool's page must match it byte for byte, both on standard output and through -o.
  for (OpenMode mode : {OpenMode::kConsultar, OpenMode::kModificar}) {
    const std::string option = mode == OpenMode::kConsultar ? "--consultation" : "--modification";
    CXmlParser parser;
    parser.SetTrace(nullptr);
    PageBuffer expected;
    ASSERT_EQ(OpenDeclarationText(sealed, mode, parser, expected), OpenStatus::kOk);

    const CliRun run = Run({"page", option, path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == expected.view()) << option;
    const std::string out = Path("page.htm").string();
    // -o placed before the mode option is accepted as well.
    ASSERT_EQ(Run({"page", "-o", out, option, path}).status, 0);
    EXPECT_TRUE(ReadFile(out) == expected.view()) << option;

    // Failures print exactly the open flow's message for the mode: the unseal-failed text for a
    // plain XML file and the unreadable text for a missing one.
    const CliRun plain = Run({"page", option, File("plain.xml", Declaration())});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, OpenFailureMessage(OpenStatus::kUnsealFailed, mode).text + "\n");
    const CliRun missing = Run({"page", option, Path("missing.zep").string()});
    EXPECT_EQ(missing.err, OpenFailureMessage(OpenStatus::kUnreadable, mode).text + "\n");
  }
}

}  // namespace
}  // namespace vordex
