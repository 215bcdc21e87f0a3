/*
 * Tests RunOpenFlow, which lets the user choose a sealed declaration file, reads and unseals it,
 * and parses it into the given CXmlParser. It then fills a PageBuffer with the page of the chosen
 * command, Consultar or Modificar. A refused file must give exactly one message, whose text
 * depends on the command and on the check that failed. The fixture seeds the parser's list with an
 * EARLIER entry to reveal whether parsing replaced it. Files that cannot be read, FIFOs and
 * oversized files among them, must fail without blocking, which WithoutWaitingOn checks by running
 * the call on a thread.
 */
#include "flows/open_flow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "pages/page_generators.h"
#include "scripted_user_interface.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"

namespace vordex {
namespace {

using testing::BuildDeclarationDocument;
using testing::ScriptedUserInterface;
using testing::TemporaryDirectory;
using testing::TestDeclaration;
using testing::WriteWholeFile;

// SealDeclaration returns 0 on success, and the sealed text is what a declaration file holds.
std::string Seal(const std::string& document) {
  std::string sealed;
  EXPECT_EQ(SealDeclaration(document, sealed), 0);
  return sealed;
}

std::string ValidDocument() { return BuildDeclarationDocument(TestDeclaration{}); }

// The document without the element `name` (its whole piece).
std::string DocumentWithout(const std::string& name) {
  std::string document = ValidDocument();
  // The ">" stops the start tag from matching a longer name. The erase also removes the blank on
  // each side, so " <NIT>...</NIT> " leaves the document entirely.
  const std::string start = " <" + name + ">";
  const std::string end = "</" + name + "> ";
  const std::size_t from = document.find(start);
  const std::size_t to = document.find(end, from);
  document.erase(from, to + end.size() - from);
  return document;
}

// One symbol in the middle of the text replaced by another symbol of the text.
std::string AlterOneSymbol(std::string sealed) {
  // The change lands on sealed text, never on a line break, which the reader tolerates (see
  // LineBreaksRemoved). The replacement is another symbol already in the text, so no unusual
  // character gives the change away and only the seal itself can reveal it.
  std::size_t position = sealed.size() / 2;
  while (sealed[position] == '\r' || sealed[position] == '\n') ++position;
  for (char symbol : sealed) {
    if (symbol != sealed[position] && symbol != '\r' && symbol != '\n') {
      sealed[position] = symbol;
      break;
    }
  }
  return sealed;
}

std::string RemoveLineBreaks(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

// "\r\n" is inserted after each '\n', so each "\r\n" in the text becomes "\r\n\r\n".
std::string DoubleLineBreaks(const std::string& text) {
  std::string doubled;
  for (char c : text) {
    doubled.push_back(c);
    if (c == '\n') doubled += "\r\n";
  }
  return doubled;
}

// Runs `call`, which must not wait on the FIFO `fifo`. Should it wait after
// all, a writer that opens and closes the FIFO sets it free, and the test fails.
void WithoutWaitingOn(const std::string& fifo, const std::function<void()>& call) {
  // done is atomic because the thread writes it while this loop polls it every 5 ms for up to 20
  // s. If the call is stuck opening the FIFO for reading, a non-blocking open for writing lets
  // that open return, so join does not hang.
  std::atomic<bool> done{false};
  std::thread caller([&] {
    call();
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!done) {
    ADD_FAILURE() << "waited for a writer on " << fifo;
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  caller.join();
}

// A file of `size` bytes that takes no room on the disk.
void MakeSparseFile(const std::string& path, std::size_t size) {
  // ftruncate extends the file without writing data, so a size just over the limit costs no disk
  // space.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

class OpenFlowTest : public ::testing::Test {
 protected:
  // The chooser's starting text is the temporary directory with a final "/".
  OpenFlowTest() : ui_(dir_.str() + "/") {
    parser_.SetTrace(nullptr);
    // A list from an earlier opening, to see when the flow replaces it.
    parser_.GetList()->AddElement("EARLIER", "", "", "");
  }

  // Every call rewrites the same "declaracion" file and answers the chooser with it, so only the
  // content varies.
  bool Open(OpenMode mode, const std::string& file_content) {
    const std::string path = dir_.str() + "/declaracion";
    WriteWholeFile(path, file_content);
    ui_.AnswerFile(path);
    return RunOpenFlow(mode, ui_, parser_, page_);
  }

  bool EarlierListKept() { return parser_.GetList()->FindByName("EARLIER") != nullptr; }

  TemporaryDirectory dir_;
  ScriptedUserInterface ui_;
  CXmlParser parser_;
  PageBuffer page_;
};

struct RefusedCase {
  const char* name;
  std::function<std::string()> file_content;
  const char* consultar_text;
  const char* modificar_text;
  bool list_replaced;  // the parsed document replaces the earlier list
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// The first three cases fail at unsealing and keep the earlier list. The rest unseal and parse,
// replacing the list, and are then refused on the form code, the version or the NIT.
const RefusedCase kRefusedCases[] = {
    {"PlainText", [] { return std::string("NIT 1234567, marzo 2024\r\nno es una declaraci\xF3n\r\n"); },
     "El archivo que se intenta abrir es invalido, no pertenece a una declaraci\xF3n",
     "El archivo que intenta modificar es invalido, no pertenece a una declaraci\xF3n", false},
    {"SymbolAltered", [] { return AlterOneSymbol(Seal(ValidDocument())); },
     "El archivo que se intenta abrir es invalido, no pertenece a una declaraci\xF3n",
     "El archivo que intenta modificar es invalido, no pertenece a una declaraci\xF3n", false},
    {"ZeroByteInside",
     [] {
       std::string sealed = Seal(ValidDocument());
       sealed[sealed.size() / 2] = '\0';
       return sealed;
     },
     "El archivo que se intenta abrir es invalido, no pertenece a una declaraci\xF3n",
     "El archivo que intenta modificar es invalido, no pertenece a una declaraci\xF3n", false},
    {"NoFormCode", [] { return Seal(DocumentWithout("CODIGO_FORMULARIO")); },
     "El archivo a abrir es invalido, no pertenece a una declaraci\xF3n.",
     "El archivo que desea modificar es invalido, no pertenece a unda declaraci\xF3n", true},
    {"NoVersion", [] { return Seal(DocumentWithout("NUMERO_VERSION")); },
     "El archivo a abrir es invalido, no pertenece a una declaraci\xF3n",
     "El archivo que desea modificar es invalido, no pertenece a una declaraci\xF3n", true},
    {"OtherForm",
     [] {
       TestDeclaration other;
       other.numero_version = "2";
       return Seal(BuildDeclarationDocument(other));
     },
     "Error:\nNo es posible abrir el documento, ya que no pertenece a un formulario ZEP-7021.",
     "Error:\nNo es posible abrir el documento, ya que no pertenece a un formulario ZEP-7021.", true},
    {"FormCodeWithBlank",
     [] {
       TestDeclaration other;
       other.codigo_formulario = "702 ";
       return Seal(BuildDeclarationDocument(other));
     },
     "Error:\nNo es posible abrir el documento, ya que no pertenece a un formulario ZEP-7021.",
     "Error:\nNo es posible abrir el documento, ya que no pertenece a un formulario ZEP-7021.", true},
    {"NoNit", [] { return Seal(DocumentWithout("NIT")); },
     "El archivo a abrir no pertenece a una declaraci\xF3n ZEP-7021, verifique.",
     "El archivo a modificar no pertenece a una declaraci\xF3n ZEP-7021, verifique", true},
};

class RefusedFileTest : public OpenFlowTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each file is opened once per command, because the same fault gives different texts under
// Consultar and Modificar.
TEST_P(RefusedFileTest, ShowsTheMessageOfEachCommand) {
  const RefusedCase& c = GetParam();
  for (OpenMode mode : {OpenMode::kConsultar, OpenMode::kModificar}) {
    SCOPED_TRACE(mode == OpenMode::kConsultar ? "Consultar" : "Modificar");
    ui_.messages.clear();
    EXPECT_FALSE(Open(mode, c.file_content()));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].caption, "Vordex7021");
    EXPECT_EQ(ui_.messages[0].text, mode == OpenMode::kConsultar ? c.consultar_text : c.modificar_text);
    // The form-code message is the view's own and has no icon; the others warn.
    EXPECT_EQ(ui_.messages[0].warning, !std::string_view(c.consultar_text).starts_with("Error:\nNo es posible"));
    EXPECT_EQ(EarlierListKept(), !c.list_replaced);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFileTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AcceptedCase {
  const char* name;
  std::function<std::string()> document;
  std::function<std::string(const std::string&)> file_from_sealed;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

const AcceptedCase kAcceptedCases[] = {
    {"AsWritten", ValidDocument, [](const std::string& s) { return s; }},
    {"LineBreaksRemoved", ValidDocument, RemoveLineBreaks},
    {"LineBreaksDoubled", ValidDocument, DoubleLineBreaks},
    {"WholeCodeInFormCode",
     [] {
       // The code and the version are judged together: the whole "7021" in the code with an empty
       // version is accepted, while a version element that is missing is refused (NoVersion).
       TestDeclaration split;
       split.codigo_formulario = "7021";
       split.numero_version = "";
       return BuildDeclarationDocument(split);
     },
     [](const std::string& s) { return s; }},
};

class AcceptedFileTest : public OpenFlowTest, public ::testing::WithParamInterface<AcceptedCase> {};

// The page shown is the one the command's generator makes of the document.
TEST_P(AcceptedFileTest, ShowsThePageOfEachCommand) {
  const AcceptedCase& c = GetParam();
  const std::string document = c.document();
  // The reference page is built from a direct parse of the unsealed document; the flow must
  // produce the same bytes.
  CXmlParser direct;
  direct.SetTrace(nullptr);
  direct.Parse(document.c_str(), static_cast<long>(document.size()));

  for (OpenMode mode : {OpenMode::kConsultar, OpenMode::kModificar}) {
    SCOPED_TRACE(mode == OpenMode::kConsultar ? "Consultar" : "Modificar");
    PageBuffer expected;
    ASSERT_TRUE(mode == OpenMode::kConsultar ? GeneraPaginaConsulta(*direct.GetList(), expected)
                                             : GeneraPaginaModificacion(*direct.GetList(), expected));
    // The buffer is cleared so that each mode's page is compared on its own.
    page_.Clear();
    EXPECT_TRUE(Open(mode, c.file_from_sealed(Seal(document))));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(page_.view(), expected.view());
    EXPECT_FALSE(EarlierListKept());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptedFileTest, ::testing::ValuesIn(kAcceptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty answer is a cancelled chooser: no message appears, and the earlier page and list are
// left as they were.
TEST_F(OpenFlowTest, CancelledChooserShowsNothingAndChangesNothing) {
  page_.Append("earlier page");
  ui_.AnswerFile("");
  EXPECT_FALSE(RunOpenFlow(OpenMode::kConsultar, ui_, parser_, page_));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(EarlierListKept());
  EXPECT_EQ(page_.view(), "earlier page");
}

// The cases are a missing path, a directory, a FIFO, and a sparse file one byte over the limit.
// Each gives one warning and keeps the earlier list, so the flow stops before parsing.
TEST_F(OpenFlowTest, FileThatCannotBeReadEndsBeforeUnsealing) {
  const std::string fifo = dir_.str() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = dir_.str() + "/huge";
  MakeSparseFile(huge, DeclarationFileSizeLimit() + 1);
  for (const std::string& path : {dir_.str() + "/missing", dir_.str(), fifo, huge}) {
    SCOPED_TRACE(path);
    ui_.messages.clear();
    ui_.AnswerFile(path);
    WithoutWaitingOn(fifo, [&] { EXPECT_FALSE(RunOpenFlow(OpenMode::kModificar, ui_, parser_, page_)); });
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].caption, "Vordex7021");
    EXPECT_EQ(ui_.messages[0].text, "Error:\nNo pudo leerse el archivo seleccionado.");
    EXPECT_TRUE(ui_.messages[0].warning);
    EXPECT_TRUE(EarlierListKept());
  }
}

TEST(LeerArchivoTest, RefusesWhatCannotBeADeclarationFile) {
  TemporaryDirectory dir;
  const std::string fifo = dir.str() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // 20u << 20 is 20,971,520 bytes and 200u << 20 is 209,715,200.
  const std::size_t limit = DeclarationFileSizeLimit();
  // Several times a full declaration file (4 x 1,995 rows, about 9 MB).
  EXPECT_GT(limit, 20u << 20);
  EXPECT_LT(limit, 200u << 20);
  MakeSparseFile(dir.str() + "/over", limit + 1);
  const struct {
    std::string path;
    ReadFailure failure;
  } cases[] = {
      {dir.str() + "/missing", ReadFailure::kCannotOpen},
      {dir.str(), ReadFailure::kNotRegular},
      {fifo, ReadFailure::kNotRegular},
      {dir.str() + "/over", ReadFailure::kTooLarge},
  };
  for (const auto& c : cases) {
    // Starting from "old" shows that text is emptied on every failure.
    std::string text = "old";
    ReadFailure failure = ReadFailure::kNone;
    WithoutWaitingOn(fifo, [&] { EXPECT_FALSE(LeerArchivo(c.path, text, &failure)) << c.path; });
    EXPECT_EQ(failure, c.failure) << c.path;
    EXPECT_EQ(text, "") << c.path;
  }
}

// The 8 bytes are cut at the zero byte to "ABC\xF1", with the byte above 127 kept as it is. An
// empty file reads as success with empty text, so emptiness is not a read failure.
TEST(LeerArchivoTest, TakesTheBytesUpToTheFirstZeroByte) {
  TemporaryDirectory dir;
  const std::string path = dir.str() + "/f";
  testing::WriteWholeFile(path, std::string("ABC\xF1\0DEF", 8));
  std::string text = "old";
  ASSERT_TRUE(LeerArchivo(path, text));
  EXPECT_EQ(text, "ABC\xF1");

  testing::WriteWholeFile(path, "");
  ASSERT_TRUE(LeerArchivo(path, text));
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace vordex
