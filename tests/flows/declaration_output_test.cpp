/*
 * Tests GeneraArchivo, which seals a declaration document and writes it under a directory chosen
 * through the user interface, at the chosen directory, then the NIT, then "/7021/ZEP-" and the
 * form number. A ScriptedUserInterface answers the directory dialog and records each message, and
 * a LastDeclaration receives the written path and HTML. The cases check the path for default and
 * typed directories. They also check the checks made before any write: name characters, existence
 * of the directory, path length and sealing. Failures at creation or writing must show one message
 * and leave an earlier file as it was.
 */
#include "flows/declaration_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "scripted_user_interface.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"

namespace vordex {
namespace {

namespace fs = std::filesystem;
using testing::DirectoryEntries;
using testing::ReadWholeFile;
using testing::ScriptedUserInterface;
using testing::TemporaryDirectory;

constexpr const char* kCaption = "Formulario ZEP-7021";
constexpr const char* kNit = "1234567";
constexpr const char* kFormNumber = "12345677021240310203045";

// The expected success text, built around the path so that each case compares the whole message.
std::string Confirmation(const std::string& path) {
  return "Sr. Contribuyente:\nDel formulario que Ud. acaba de llenar, ha sido generado el archivo con los datos a "
         "presentar en su declaracion y este ha sido guardado con el siguiente nombre " +
         path +
         ". Ahora Ud. puede presentarlo a trav\xE9s de Internet, o bien llevarlo en un diskette a una ventanilla o "
         "kiosko de autoservicio de su banco m\xE1s cercano. Ahora puede salirse del formulario, crear uno nuevo o "
         "bien imprimir el actual, estas opciones se encuentra en el menu \"Archivo\" o bien en el toolbar.";
}

// The document a declaration file holds.
std::string Unsealed(const std::string& file_text) {
  // Unseal must return 0. The first 30 characters of its result come before the document and are
  // skipped, and a shorter result becomes "" so that the comparison fails without reading past the
  // end.
  CDeclarationSeal seal;
  std::string result;
  std::uint32_t checksum = 0;
  EXPECT_EQ(seal.Unseal(file_text.data(), file_text.size(), result, checksum), 0);
  return result.size() < 30 ? "" : std::string(result.c_str() + 30);
}

class DeclarationOutputTest : public ::testing::Test {
 protected:
  DeclarationOutputTest() : home_(dir_.str() + "/home/"), ui_(home_) {
    fs::create_directory(home_);
    document_ = testing::BuildDeclarationDocument(testing::TestDeclaration{});
  }

  OutputStatus Generate(std::optional<std::string> answer, std::string_view nit = kNit,
                        std::string_view form_number = kFormNumber) {
    ui_.AnswerDirectory(std::move(answer));
    // Sets the dialog answer and then runs the flow; std::nullopt stands for a cancelled dialog.
    return GeneraArchivo({document_, form_number, html_, nit}, ui_, last_);
  }

  void ExpectOneMessage(const std::string& caption, const std::string& text) {
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].caption, caption);
    EXPECT_EQ(ui_.messages[0].text, text);
  }

  void ExpectNothingKept() {
    EXPECT_TRUE(last_.html.empty());
    EXPECT_TRUE(last_.archivo.empty());
  }

  TemporaryDirectory dir_;
  std::string home_;
  ScriptedUserInterface ui_;
  std::string document_;
  // Single non-ASCII bytes, so that comparing last_.html shows the HTML is kept byte for byte.
  std::string html_ = "<P>Contribuyente: Ca\xF1" "a \x93" "Dulce\x94</P>";
  LastDeclaration last_;
};

struct DirectoryCase {
  const char* name;
  std::function<std::string(const std::string& root)> answer;      // the text confirmed in the dialog
  std::function<std::string(const std::string& root)> nit_directory;
};

void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.name; }

const DirectoryCase kDirectoryCases[] = {
    // The untouched default is the home directory with its "/"; the NIT follows directly.
    {"Default", [](const std::string& root) { return root + "/home/"; },
     [](const std::string& root) { return root + "/home/" + kNit; }},
    {"OtherDirectory", [](const std::string& root) { return root; },
     [](const std::string& root) { return root + "/" + kNit; }},
    // Typed as given: a final "/" gives a doubled separator, which the system accepts.
    {"OtherDirectoryWithSlash", [](const std::string& root) { return root + "/"; },
     [](const std::string& root) { return root + "//" + kNit; }},
};

class DestinationTest : public DeclarationOutputTest, public ::testing::WithParamInterface<DirectoryCase> {};

// When the answer is the untouched default, the NIT is joined to it directly; any typed text gets
// a "/" appended first. The directory must then hold only the written file.
TEST_P(DestinationTest, WritesTheSealedDocumentBelowNitAndForm) {
  const std::string root = dir_.str();
  EXPECT_EQ(Generate(GetParam().answer(root)), OutputStatus::kWritten);

  // For Default this is root/home/1234567/7021/ZEP-12345677021240310203045.
  const std::string path = GetParam().nit_directory(root) + "/7021/ZEP-" + kFormNumber;
  EXPECT_EQ(Unsealed(ReadWholeFile(path)), document_);
  EXPECT_EQ(DirectoryEntries(fs::path(path).parent_path()), std::vector<std::string>{fs::path(path).filename().string()});
  ExpectOneMessage(kCaption, Confirmation(path));
  EXPECT_EQ(ui_.dialog_start_texts, std::vector<std::string>{home_});
  EXPECT_EQ(last_.archivo, path);
  EXPECT_EQ(last_.html, html_);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestinationTest, ::testing::ValuesIn(kDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeclarationOutputTest, CancelledDialogShowsNothingAndWritesNothing) {
  EXPECT_EQ(Generate(std::nullopt), OutputStatus::kCancelled);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(DirectoryEntries(home_).empty());
  ExpectNothingKept();
}

TEST_F(DeclarationOutputTest, MissingDirectoryIsRefusedAndNothingIsCreated) {
  // The missing directory is refused before anything is created, so dir_ still holds only "home".
  // This message carries its own caption rather than kCaption.
  EXPECT_EQ(Generate(dir_.str() + "/nowhere"), OutputStatus::kNoDirectory);
  ExpectOneMessage("Vordex7021",
                   "Error:\nEl Directorio Especificado no existe, \nCorrija ingresando un directorio existente");
  EXPECT_EQ(DirectoryEntries(dir_.path()), std::vector<std::string>{"home"});
  ExpectNothingKept();
}

// The default text is taken without an existence test: a home directory that is
// gone surfaces as a file that cannot be created.
TEST_F(DeclarationOutputTest, DefaultDirectoryIsNotTestedForExistence) {
  fs::remove(home_);
  // The answer equals the default text, so it skips the existence test and fails only when the
  // file is created.
  EXPECT_EQ(Generate(home_), OutputStatus::kCreateFailed);
  ExpectOneMessage(kCaption, "Error:\nNo pudo crearse el archivo de la declaraci\xF3n.");
}

// A plain file passes the existence test; the NIT directory cannot be made below it.
TEST_F(DeclarationOutputTest, PlainFileAsDirectoryFailsAtCreation) {
  const std::string file = dir_.str() + "/plain";
  testing::WriteWholeFile(file, "x");
  // A plain file exists, so it passes the check; the NIT directory below it cannot be made, which
  // gives kCreateFailed.
  EXPECT_EQ(Generate(file), OutputStatus::kCreateFailed);
  ExpectOneMessage(kCaption, "Error:\nNo pudo crearse el archivo de la declaraci\xF3n.");
  // The copy is armed all the same, as for any file that failed after the directory choice.
  EXPECT_EQ(last_.archivo, file + "/" + kNit + "/7021/ZEP-" + kFormNumber);
}

TEST_F(DeclarationOutputTest, NitAndFormNumberMustBeLettersAndDigits) {
  // Each pair breaks one field. The faults are "..", a separator, an empty text, a blank, a byte
  // above 127, a 100-character NIT, or a dot in the form number.
  const std::pair<std::string, std::string> kUnsafe[] = {
      {"..", kFormNumber},          {"../1234567", kFormNumber}, {"12/34", kFormNumber},
      {"", kFormNumber},            {"1234 567", kFormNumber},   {"1234567\xD1", kFormNumber},
      {std::string(100, '7'), kFormNumber},
      {kNit, "../../x"},            {kNit, "1234567/7021"},      {kNit, ""},
      {kNit, "1234567.7021"},
  };
  for (const auto& [nit, form_number] : kUnsafe) {
    SCOPED_TRACE(nit + " / " + form_number);
    ui_.messages.clear();
    EXPECT_EQ(GeneraArchivo({document_, form_number, html_, nit}, ui_, last_), OutputStatus::kInvalidName);
    ExpectOneMessage(kCaption,
                     "Error:\nNo pudo generarse el archivo de la declaraci\xF3n: el NIT o el n\xFAmero de formulario "
                     "no es v\xE1lido, solo puede contener letras y d\xEDgitos.");
  }
  // The names are checked before the dialog opens, so across all cases no dialog was started and
  // nothing was written.
  EXPECT_TRUE(ui_.dialog_start_texts.empty());
  EXPECT_TRUE(DirectoryEntries(home_).empty());
  ExpectNothingKept();
}

TEST_F(DeclarationOutputTest, FilePathOverItsCapacityIsRefused) {
  // below_chosen is 1 + 7 + 10 + 23 = 41. A chosen path of 458 characters makes the file path
  // exactly 499, which is written; 459 makes it 500, which is refused.
  const std::size_t below_chosen = (std::string("/") + kNit + "/7021/ZEP-" + kFormNumber).size();
  const std::string fits = testing::MakeDirectoryOfLength(dir_.path() / "a", 499 - below_chosen);
  EXPECT_EQ(Generate(fits), OutputStatus::kWritten);

  ui_.messages.clear();
  last_ = {};
  const std::string too_long = testing::MakeDirectoryOfLength(dir_.path() / "b", 500 - below_chosen);
  EXPECT_EQ(Generate(too_long), OutputStatus::kPathTooLong);
  ExpectOneMessage(kCaption,
                   "Error:\nNo pudo generarse el archivo de la declaraci\xF3n: la ruta del archivo pasa de 499 "
                   "caracteres. Elija un directorio con una ruta m\xE1s corta.");
  ExpectNothingKept();
  EXPECT_TRUE(DirectoryEntries(too_long).empty());
}

TEST_F(DeclarationOutputTest, DocumentWithoutSealedTextIsReportedAndNotWritten) {
  // An empty document gives no sealed text, so the flow reports kNotSealed before it creates any
  // file.
  document_.clear();
  EXPECT_EQ(Generate(home_), OutputStatus::kNotSealed);
  ExpectOneMessage(kCaption, "Error:\nNo pudo generarse el archivo de la declaraci\xF3n.");
  EXPECT_TRUE(DirectoryEntries(home_).empty());
  ExpectNothingKept();
}

// The sealed text is sized from the document: the largest declaration the form
// can hold (1,995 rows in every annex) is written whole.
TEST_F(DeclarationOutputTest, FullDeclarationIsWrittenWhole) {
  document_ = testing::BuildDeclarationDocument(testing::MakeFilledDeclaration(1995));
  ASSERT_EQ(Generate(home_), OutputStatus::kWritten);
  // Unsealing back to the full document shows the sealed text was not cut.
  EXPECT_EQ(Unsealed(ReadWholeFile(last_.archivo)), document_);
}

TEST_F(DeclarationOutputTest, GeneratingAgainReplacesTheFile) {
  ASSERT_EQ(Generate(home_), OutputStatus::kWritten);
  document_ = testing::BuildDeclarationDocument(testing::MakeFilledDeclaration(2));
  ui_.messages.clear();
  ASSERT_EQ(Generate(home_), OutputStatus::kWritten);

  const std::string path = home_ + kNit + "/7021/ZEP-" + kFormNumber;
  EXPECT_EQ(Unsealed(ReadWholeFile(path)), document_);
  ExpectOneMessage(kCaption, Confirmation(path));
  // Still one entry in the directory: the second run replaced the file rather than adding another
  // one.
  EXPECT_EQ(DirectoryEntries(home_ + kNit + "/7021").size(), 1u);
}

TEST_F(DeclarationOutputTest, FailedWriteKeepsTheEarlierFile) {
  ASSERT_EQ(Generate(home_), OutputStatus::kWritten);
  const std::string path = home_ + kNit + "/7021/ZEP-" + kFormNumber;
  const std::string earlier = ReadWholeFile(path);

  document_ = testing::BuildDeclarationDocument(testing::MakeFilledDeclaration(2));
  ui_.messages.clear();
  {
    // The size limit is half the earlier file, so writing the new content fails partway and the
    // scope then lifts the limit.
    testing::FileSizeLimit full_disk(earlier.size() / 2);
    EXPECT_EQ(Generate(home_), OutputStatus::kWriteFailed);
  }
  ExpectOneMessage(kCaption,
                   "Error:\nNo pudo escribirse el archivo con los datos de su declaracion, verifique que tenga "
                   "permisos de escritura.");
  // The old content is intact, and the directory holds only the one name, so neither a partial
  // file nor any other file is left beside it.
  EXPECT_EQ(ReadWholeFile(path), earlier);
  EXPECT_EQ(DirectoryEntries(home_ + kNit + "/7021"), std::vector<std::string>{"ZEP-" + std::string(kFormNumber)});
}

TEST_F(DeclarationOutputTest, DirectoryInPlaceOfTheFileIsNotReplaced) {
  const std::string path = home_ + kNit + "/7021/ZEP-" + kFormNumber;
  fs::create_directories(path + "/kept");
  // A directory in the file's place makes creation fail, and it is left with its content.
  EXPECT_EQ(Generate(home_), OutputStatus::kCreateFailed);
  ExpectOneMessage(kCaption, "Error:\nNo pudo crearse el archivo de la declaraci\xF3n.");
  EXPECT_EQ(DirectoryEntries(path), std::vector<std::string>{"kept"});
  EXPECT_EQ(DirectoryEntries(home_ + kNit + "/7021").size(), 1u);
}

TEST_F(DeclarationOutputTest, PathInConfirmationIsShownInWindows1252) {
  // The chosen name is given as UTF-8 bytes. The message must show it converted, with "?" for the
  // character that has no Windows-1252 form, while last_.archivo keeps the bytes as chosen.
  const std::string chosen = dir_.str() + "/Declaraci\xC3\xB3n \xE2\x82\xAC \xE4\xB8\xAD";
  fs::create_directory(chosen);
  ASSERT_EQ(Generate(chosen), OutputStatus::kWritten);
  const std::string shown = dir_.str() + "/Declaraci\xF3n \x80 ?/" + kNit + "/7021/ZEP-" + kFormNumber;
  ExpectOneMessage(kCaption, Confirmation(shown));
  EXPECT_EQ(last_.archivo, chosen + "/" + kNit + "/7021/ZEP-" + kFormNumber);
}

}  // namespace
}  // namespace vordex
