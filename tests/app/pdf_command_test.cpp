// Vordex7021 --pdf OUT.pdf FILE run as a batch user runs it: without a
// display and without any of the engine's settings in the environment.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <string>

#include "scripted_user_interface.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"

namespace vordex {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryDirectory;
using testing::WriteWholeFile;

// Result of one run; the defaults (status -1, empty texts) stand for a run that timed out or did
// not exit normally, so any status check fails on them.
struct ProgramRun {
  int status = -1;
  QString out;
  QString err;
};

// Runs the program like a batch job: display and engine variables are removed, and it waits up to
// 300 000 ms (five minutes). A run still going at that point, or one that crashed, gives the
// default ProgramRun.
ProgramRun RunProgram(const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without these, the program could find a display or a platform plugin and pass where a batch
  // run would fail.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QTWEBENGINE_DISABLE_SANDBOX"}) {
    environment.remove(QString::fromLatin1(name));
  }
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(VORDEX7021_PROGRAM), arguments);
  if (!process.waitForFinished(300'000) || process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// Extracts the PDF's text with pdftotext, using "-" to send it to standard output. If the tool is
// missing or fails, the text is empty, so the contains checks fail instead of passing.
QString PdfText(const std::string& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QString::fromStdString(path), QStringLiteral("-")});
  process.waitForFinished(120'000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

class PdfCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sealed;
    // SetUp seals a generated declaration and writes it under the long ZEP name. SealDeclaration
    // must return 0; on failure ASSERT ends the test before any run.
    ASSERT_EQ(SealDeclaration(testing::BuildDeclarationDocument(testing::MakeFilledDeclaration(3)), sealed), 0);
    WriteWholeFile(declaration_, sealed);
  }
  std::string Path(const std::string& name) const { return dir_.str() + "/" + name; }

  TemporaryDirectory dir_;
  // Path reads dir_, so dir_ must stay declared before this member, because members are
  // initialized in declaration order.
  std::string declaration_ = Path("ZEP-12345677021240310203045");
};

TEST_F(PdfCommandTest, WritesTheConsultationPage) {
  const std::string pdf = Path("consulta.pdf");
  // An earlier file already at the output path shows that the program replaces an existing PDF
  // instead of refusing it.
  WriteWholeFile(pdf, "earlier");
  const ProgramRun run = RunProgram({"--pdf", QString::fromStdString(pdf), QString::fromStdString(declaration_)});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // Each PDF starts with the "%PDF-" header, so the first five bytes show a real PDF was written.
  EXPECT_EQ(ReadWholeFile(pdf).substr(0, 5), "%PDF-");
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QString::fromUtf8("DISTRIBUIDORA LA CAÑADA, S.A."))) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains("ZEP-7021"));
  // Nothing but the PDF is left in the folder.
  EXPECT_EQ(testing::DirectoryEntries(dir_.path()),
            (std::vector<std::string>{"ZEP-12345677021240310203045", "consulta.pdf"}));
}

// Read or write failures exit with 1 and their own message, while bad arguments exit with 2 and
// end with the help hint. No case may leave the output PDF behind.
TEST_F(PdfCommandTest, FailuresGiveTheirMessageAndStatus) {
  WriteWholeFile(Path("otro.txt"), "no es una declaracion\n");
  std::filesystem::create_directory(Path("carpeta"));
  const std::string pdf = Path("salida.pdf");
  const struct {
    const char* name;
    QStringList arguments;
    int status;
    QString message;  // on standard error
  } cases[] = {
      {"file missing", {"--pdf", QString::fromStdString(pdf), QString::fromStdString(Path("falta"))}, 1,
       "Error:\nNo pudo leerse el archivo seleccionado.\n"},
      {"a folder", {"--pdf", QString::fromStdString(pdf), QString::fromStdString(Path("carpeta"))}, 1,
       "Error:\nNo pudo leerse el archivo seleccionado.\n"},
      {"not a declaration", {"--pdf", QString::fromStdString(pdf), QString::fromStdString(Path("otro.txt"))}, 1,
       QString::fromUtf8("El archivo que se intenta abrir es invalido, no pertenece a una declaración\n")},
      {"output folder missing",
       {"--pdf", QString::fromStdString(Path("no/hay/salida.pdf")), QString::fromStdString(declaration_)}, 1,
       "Error:\nNo pudo guardarse el documento PDF; un archivo anterior queda como estaba.\n"},
      {"no file", {"--pdf", QString::fromStdString(pdf)}, 2, "--help\".\n"},
      {"two files", {"--pdf", QString::fromStdString(pdf), "a", "b"}, 2, "--help\".\n"},
      {"empty name", {"--pdf", "", QString::fromStdString(declaration_)}, 2, "--help\".\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.name;
    // endsWith allows any text before the message, such as an "Error:" prefix or usage lines.
    EXPECT_TRUE(run.err.endsWith(c.message)) << c.name << ": " << run.err.right(300).toStdString();
    EXPECT_FALSE(std::filesystem::exists(pdf)) << c.name;
  }
  // A missing output folder is reported, not created.
  EXPECT_FALSE(std::filesystem::exists(Path("no")));
}

// A pipe named as the output stays a pipe: nothing is written through it and
// nothing waits on it.
TEST_F(PdfCommandTest, LeavesAPipeAlone) {
  const std::string pipe = Path("tuberia.pdf");
  // If the program opened this FIFO for writing, it would block with no reader. RunProgram would
  // then time out and return status -1, not 1.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const ProgramRun run = RunProgram({"--pdf", QString::fromStdString(pipe), QString::fromStdString(declaration_)});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.endsWith("Error:\nNo pudo guardarse el documento PDF; un archivo anterior queda como estaba.\n"))
      << run.err.right(300).toStdString();
  // The path must still be a FIFO, not replaced by a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(testing::DirectoryEntries(dir_.path()),
            (std::vector<std::string>{"ZEP-12345677021240310203045", "tuberia.pdf"}));
}

// The help text, on standard output with status 0, names the option with its two arguments.
TEST_F(PdfCommandTest, HelpListsIt) {
  const ProgramRun run = RunProgram({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.contains("--pdf SALIDA.pdf ARCHIVO")) << run.out.toStdString();
}

}  // namespace
}  // namespace vordex
