/*
 * Tests GuardarCopia, which writes the html of a LastDeclaration, wrapped in a fixed head and
 * tail, to its archivo path plus ".htm" and reports the outcome through the UserInterface. Each
 * test gets a fresh temporary directory and a ScriptedUserInterface whose recorded messages are
 * checked. The cases are a successful save, saving twice, no page generated yet, a missing
 * directory, a limit on path length, and a write that fails part way. The fixture declares dir_
 * before ui_ and last_, so the directory exists when their initializers read its path.
 */
#include "flows/page_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scripted_user_interface.h"

namespace vordex {
namespace {

namespace fs = std::filesystem;
using testing::DirectoryEntries;
using testing::ReadWholeFile;

constexpr const char* kCaption = "Formulario 7021";
constexpr const char* kNotSaved = "Error:\nNo pudo guardarse la copia del formulario.";

class PageCopyTest : public ::testing::Test {
 protected:
  PageCopyTest() : ui_(dir_.str() + "/") {
    // archivo carries no extension; GuardarCopia adds ".htm", as CopyPath mirrors.
    last_.archivo = dir_.str() + "/ZEP-12345677021240310203045";
    // Non-ASCII bytes and a CRLF ending let the byte-exact checks below show that the page is
    // written unchanged, neither re-encoded nor newline-converted.
    last_.html = "<TABLE><TR><TD class=fondo>Se\xF1or \x93" "Contribuyente\x94</TD></TR></TABLE>\r\n";
  }

  std::string CopyPath() const { return last_.archivo + ".htm"; }

  // ASSERT stops the test on a wrong count, so messages[0] is never read from an empty vector.
  void ExpectOneMessage(const std::string& text) {
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].caption, kCaption);
    EXPECT_EQ(ui_.messages[0].text, text);
  }

  testing::TemporaryDirectory dir_;
  testing::ScriptedUserInterface ui_;
  LastDeclaration last_;
};

TEST_F(PageCopyTest, WrapsThePageInTheHeadAndTheTail) {
  ASSERT_TRUE(GuardarCopia(last_, ui_));
  const std::string copy = ReadWholeFile(CopyPath());

  // Splitting the file at this offset separates the head from the page, so any change to the
  // head's text must change this count.
  constexpr std::size_t kHeadSize = 852;
  const std::string tail = "</body>\n</html>\n";
  ASSERT_EQ(copy.size(), kHeadSize + last_.html.size() + tail.size());
  const std::string head = copy.substr(0, kHeadSize);
  EXPECT_EQ(head.substr(0, 44), "<html>\n<STYLE> TD.fondo{BACKGROUND-COLOR: #a");
  EXPECT_NE(head.find(" INPUT.der{ TEXT-ALIGN: right} "), std::string::npos);
  EXPECT_EQ(head.substr(head.find("</STYLE>")),
            "</STYLE><head>\n<title>Formulario ZEP-No. 7021</title>\n</head>\n<body>\n");
  // The head uses bare line feeds, while the page keeps its own CRLF, as the next check shows.
  EXPECT_EQ(head.find('\r'), std::string::npos);
  EXPECT_EQ(copy.substr(kHeadSize, last_.html.size()), last_.html);
  EXPECT_EQ(copy.substr(kHeadSize + last_.html.size()), tail);

  ExpectOneMessage("Sr. Contribuyente:\nSe ha guardado una copia de la informacion que proporciono en el formulario "
                   "que Ud. acaba de llenar, \nha sido guardado en formato htm, con el nombre " +
                   CopyPath() +
                   " puede visualizarlo por medio de un browser. Ahora puede salir del formulario por medio del menu "
                   "\"Archivo\" la opcion \"Salir\".");
}

TEST_F(PageCopyTest, SavingAgainWritesTheSameFile) {
  ASSERT_TRUE(GuardarCopia(last_, ui_));
  const std::string first = ReadWholeFile(CopyPath());
  ASSERT_TRUE(GuardarCopia(last_, ui_));
  EXPECT_EQ(ReadWholeFile(CopyPath()), first);
  // A single entry shows that the second save replaced the file and left nothing else beside it.
  EXPECT_EQ(DirectoryEntries(dir_.path()).size(), 1u);
}

TEST_F(PageCopyTest, NothingGeneratedYet) {
  // An empty LastDeclaration means no page has been generated, so nothing may be written.
  last_ = {};
  EXPECT_FALSE(GuardarCopia(last_, ui_));
  ExpectOneMessage(
      "Error:\n No puede salvarse la informaci\xF3n, antes debe de generarse presionando \n el boton Generar del "
      "Formulario");
  EXPECT_TRUE(DirectoryEntries(dir_.path()).empty());
}

TEST_F(PageCopyTest, VanishedDirectoryIsReported) {
  // The parent directories do not exist, and GuardarCopia does not create them.
  last_.archivo = dir_.str() + "/gone/7021/ZEP-1";
  EXPECT_FALSE(GuardarCopia(last_, ui_));
  ExpectOneMessage(kNotSaved);
  EXPECT_TRUE(DirectoryEntries(dir_.path()).empty());
}

TEST_F(PageCopyTest, PathOverItsCapacityIsRefused) {
  // "/ZEP-1.htm" below a directory: 499 characters in all fit, 500 do not.
  for (const auto& [length, saved] : {std::pair{499u, true}, std::pair{500u, false}}) {
    SCOPED_TRACE(length);
    ui_.messages.clear();
    // The directory gets length minus 10 characters, so adding "/ZEP-1.htm" (10 characters) gives
    // exactly length. Each length has its own root, so the two iterations stay apart.
    const std::string directory = testing::MakeDirectoryOfLength(dir_.path() / std::to_string(length), length - 10);
    last_.archivo = directory + "/ZEP-1";
    ASSERT_EQ(CopyPath().size(), length);
    EXPECT_EQ(GuardarCopia(last_, ui_), saved);
    EXPECT_EQ(DirectoryEntries(directory).size(), saved ? 1u : 0u);
    if (!saved) ExpectOneMessage(kNotSaved);
  }
}

TEST_F(PageCopyTest, FailedWriteKeepsTheEarlierCopy) {
  ASSERT_TRUE(GuardarCopia(last_, ui_));
  const std::string earlier = ReadWholeFile(CopyPath());
  // The larger page makes the new copy bigger than the earlier one, so the size limit below makes
  // this write fail.
  last_.html.append(4000, 'x');
  ui_.messages.clear();
  {
    // The limit is lifted at the end of this scope, before the file is read back.
    testing::FileSizeLimit full_disk(earlier.size());
    EXPECT_FALSE(GuardarCopia(last_, ui_));
  }
  ExpectOneMessage(kNotSaved);
  EXPECT_EQ(ReadWholeFile(CopyPath()), earlier);
  // Only the earlier copy remains, with no partial or extra file beside it.
  EXPECT_EQ(DirectoryEntries(dir_.path()), std::vector<std::string>{fs::path(CopyPath()).filename().string()});
}

}  // namespace
}  // namespace vordex
