// The application end to end with its real page scripts: the blank form filled
// in, "Generar" with the directory dialog, the sealed file, Ctrl+S for the
// copy, then Modificar of that file and "Generar" again.

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <map>
#include <memory>

#include "app/formulario_app.h"
#include "app/main_frame.h"
#include "gui_support.h"
#include "scripted_user_interface.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"
#include "view/directorio_dlg.h"
#include "view/formulario_view.h"
#include "view/res_scheme.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

namespace fs = std::filesystem;
using testing::AnswerNextDialog;
using testing::Evaluate;
using testing::JsString;

// Sixty seconds, in milliseconds, for page loads and for waits on messages.
constexpr int kTimeout = 60'000;

struct Message {
  QString caption;
  QString text;
};

// Selects which set of annex columns FillRowScript types.
enum class Side { kProduction, kImport };

// A row of an annex, production or import, typed cell by cell and left (each
// cell's onblur runs).
QString FillRowScript(int annex, const QString& beverage, const QString& total, int row = 1,
                      Side side = Side::kProduction) {
  // Production rows fill columns 2, 4, 6, 7, 8, 10 and 12; import rows fill columns 3, 5, 6, 7, 9,
  // 11 and 13. Both fill column 1 (the beverage), 16, 17 and 18 (the total). The map orders cells
  // by column, so the beverage is typed first.
  const std::map<int, QString> cells =
      side == Side::kProduction
          ? std::map<int, QString>{{1, beverage}, {2, "100"}, {4, "50"},   {6, "5"},   {7, "10"},  {8, "20"},
                                   {10, "30"},    {12, "0"},  {16, "355"}, {17, "10"}, {18, total}}
          : std::map<int, QString>{{1, beverage}, {3, "80"},  {5, "40"},   {6, "2"},   {7, "4"},   {9, "6"},
                                   {11, "25"},    {13, "1"},  {16, "750"}, {17, "12"}, {18, total}};
  QString js;
  for (const auto& [column, value] : cells) {
    // Element ids are f, then the annex, the row, c and the column: annex 1, row 1, column 18
    // gives f11c18.
    const QString cell = QStringLiteral("f%1%2c%3").arg(annex).arg(row).arg(column);
    js += QStringLiteral("var campo = document.getElementById('%1'); campo.value = %2;").arg(cell, JsString(value));
    // Only the beverage cell receives a change event before its blur.
    if (column == 1) js += " campo.dispatchEvent(new Event('change'));";
    js += " campo.dispatchEvent(new FocusEvent('blur'));\n";
  }
  return js;
}

QString EnterScript(const QString& field, const QString& value) {
  return QStringLiteral("document.C.%1.value = %2; document.C.%1.dispatchEvent(new FocusEvent('blur'));\n")
      .arg(field, JsString(value));
}

// The row as the page holds it after "Generar".
testing::AnnexRow GeneratedRow(const char* beverage, const char* total, const char* rate, const char* tax) {
  // Twenty values for columns 1 to 20. Typed amounts come back with two decimals (100 becomes
  // 100.00), column 17 keeps 10 as typed, and column 14 holds 95.00 from the page. The rate and
  // tax fill columns 19 and 20.
  return {beverage, "100.00", "", "50.00", "", "5.00", "10.00", "20.00", "", "30.00",
          "",       "0.00",   "", "95.00", "0", "355.00", "10", total, rate, tax};
}

std::string UnsealedDocument(const fs::path& file) {
  const std::string text = testing::ReadWholeFile(file);
  CDeclarationSeal seal;
  std::string result;
  std::uint32_t checksum = 0;
  if (seal.Unseal(text.data(), text.size(), result, checksum) != kUnsealOk) return {};
  // Skips the first 30 characters of the unsealed text and copies up to the first NUL. A failed
  // unseal gives an empty string, which then fails every comparison.
  return result.c_str() + 30;
}

// Blanks the digits of NUMERO so that two documents differing only in their serial compare equal.
// The Latin-1 round trip keeps each byte as it was.
std::string WithoutSerial(std::string document) {
  return QString::fromLatin1(document.data(), static_cast<qsizetype>(document.size()))
      .replace(QRegularExpression("NUMERO=\"[0-9]*\""), "NUMERO=\"\"")
      .toLatin1()
      .toStdString();
}

// The document without what each Generar draws anew: the form number, box 1
// and the presentation date.
std::string WithoutFormNumberAndDate(const std::string& document) {
  // The [^<]* pattern stops at the next tag, so only the text inside CASILLA 1 and FECPRE is
  // emptied.
  return QString::fromStdString(WithoutSerial(document))
      .replace(QRegularExpression("<CASILLA ID=\"1\">[^<]*</CASILLA>"), "<CASILLA ID=\"1\"></CASILLA>")
      .replace(QRegularExpression("<CASILLA ID=\"FECPRE\">[^<]*</CASILLA>"), "<CASILLA ID=\"FECPRE\"></CASILLA>")
      .toStdString();
}

}  // namespace

// Each slot starts from cleared settings, a new temporary directory and a fresh CFormularioApp
// showing the blank form, and cleanup tears them down.
class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void generarModificarAndTheCopy();
  void modificarAndGenerarKeepEveryTaxpayerType_data();
  void modificarAndGenerarKeepEveryTaxpayerType();

 private:
  CMainFrame* Frame() const { return app_->MainFrame(); }
  CFormularioView* View() const { return Frame()->View(); }
  QWebEnginePage* Page() const { return View()->Page(); }
  QString Field(const QString& name) { return Evaluate(Page(), "document.C." + name + ".value").toString(); }
  // Presses "Generar" and waits for the confirmation; the file it names.
  fs::path Generate();
  // Modificar of `file`, then "Generar" without touching anything: the new
  // file, or empty when any message but the confirmation came up.
  fs::path ModifyAndGenerate(const fs::path& file);

  std::unique_ptr<CFormularioApp> app_;
  std::unique_ptr<testing::TemporaryDirectory> dir_;
  // Shared with the message-box answer, which keeps its own reference. Generate relies on the list
  // growing by one entry per box.
  std::shared_ptr<QList<Message>> messages_;
};

void EndToEndTest::init() {
  testing::ClearSettings();
  dir_ = std::make_unique<testing::TemporaryDirectory>();
  app_ = std::make_unique<CFormularioApp>();
  QVERIFY(app_->InitInstance());
  // The spy is made after InitInstance and still sees the blank page's first loadFinished, because
  // that page loads only once the event loop runs.
  QSignalSpy blank(Page(), &QWebEnginePage::loadFinished);
  QTRY_COMPARE_WITH_TIMEOUT(blank.count(), 1, kTimeout);
  Frame()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(Frame()));

  // Every message box (the page's alerts and the application's messages) is
  // read and closed; every "Directorio Destino" is answered with the directory.
  messages_ = std::make_shared<QList<Message>>();
  AnswerNextDialog<QMessageBox>(
      [messages = messages_](QMessageBox* box) {
        *messages << Message{box->windowTitle(), box->text()};
        // Clicks the first button whatever its text, so page alerts and application messages close
        // the same way.
        box->buttons().constFirst()->click();
      },
      false);
  AnswerNextDialog<CDirectorioDlg>(
      [dir = dir_->str()](CDirectorioDlg* dialog) {
        // The dialog's first QLineEdit is taken as its destination field.
        dialog->findChild<QLineEdit*>()->setText(QString::fromStdString(dir));
        dialog->accept();
      },
      false);
}

void EndToEndTest::cleanup() {
  // Drops answers still waiting, so none meets the next test's dialogs. The application goes
  // before the directory it wrote into.
  testing::ForgetPendingAnswers();
  app_.reset();
  dir_.reset();
}

fs::path EndToEndTest::Generate() {
  // Only a message that arrives after this count counts as the answer to this click.
  const qsizetype before = messages_->size();
  // Clicking validar starts Generar. The trailing true gives the script a plain value to return.
  Evaluate(Page(), "document.C.validar.click(); true");
  if (!QTest::qWaitFor([&] { return messages_->size() > before; }, kTimeout)) return {};
  const Message confirmation = messages_->last();
  // Any other caption, such as a page alert, gives an empty path, which callers treat as failure.
  if (confirmation.caption != "Formulario ZEP-7021") return {};
  // Takes the first run of non-spaces that starts with '/' and ends in /ZEP- followed by digits or
  // capitals. With no match, captured(1) is empty and so is the path.
  const QRegularExpressionMatch path = QRegularExpression("(/\\S*/ZEP-[0-9A-Z]+)").match(confirmation.text);
  return path.captured(1).toStdString();
}

void EndToEndTest::generarModificarAndTheCopy() {
  // NIT 1234560, a lower-case name (stored as DISTRIBUIDORA), quarter 03 set without events and
  // year 2024. Then CERVEZA in annex 1, RON in annex 3, and four summary boxes.
  Evaluate(Page(), EnterScript("c2", "1234560") + EnterScript("c3", "distribuidora") +
                       "document.C.ctrimestre.value = '03';" + EnterScript("canio", "2024") +
                       FillRowScript(1, "CERVEZA", "1000") + FillRowScript(3, "RON", "100") +
                       EnterScript("c160094", "1250") + EnterScript("c160101", "123") +
                       EnterScript("c160102", "40") + EnterScript("c160105", "10") + "true");
  // The serial read from box 1 before Generar is expected in both the file name and the document.
  const std::string serial = Field("c1").toStdString();
  // Today as dd/mm/yyyy by the page's clock, the value FECPRE is expected to hold; 5 March 2024
  // gives 05/03/2024.
  const std::string today =
      Evaluate(Page(), "(function (d) { function p(n) { return (n < 10 ? '0' : '') + n; }"
                       " return p(d.getDate()) + '/' + p(d.getMonth() + 1) + '/' + d.getFullYear(); })(new Date())")
          .toString()
          .toStdString();

  const fs::path file = Generate();
  QCOMPARE(messages_->size(), 1);  // the confirmation, no alert
  // The path is the directory, the NIT, 7021, then ZEP- followed by 1234560, 7021, 24 from 2024,
  // quarter 03 and the serial.
  QCOMPARE(file, fs::path(dir_->str()) / "1234560" / "7021" / ("ZEP-1234560702124" "03" + serial));

  testing::TestDeclaration expected;
  expected.serial = serial;
  expected.nit = "1234560";
  expected.name = "DISTRIBUIDORA";
  // Quarter 03 of 2024 is expected as the period from 1 to 31 March 2024.
  expected.period_from = "20240301";
  expected.period_to = "20240331";
  expected.taxpayer_type = "FABRICANTE";
  expected.fecpre = today;
  // Each tax is total times rate over 100: 1000.00 at 6.00 gives 60.00, and 100.00 at 8.50 gives
  // 8.50.
  expected.annexes[0] = {GeneratedRow("CERVEZA", "1000.00", "6.00", "60.00")};
  expected.annexes[2] = {GeneratedRow("RON", "100.00", "8.50", "8.50")};
  // Annex 1 rows reappear as 400xx boxes, annex 3 rows as 1200xx, and the totals as 1600xx. The
  // values agree with 168.50 − 40.00 = 128.50 and 128.50 + 10.00 = 138.50.
  expected.boxes = {
      {40007, "100.00"},  {40009, "50.00"},   {40011, "5.00"},    {40012, "10.00"},   {40013, "20.00"},
      {40015, "30.00"},   {40019, "95.00"},   {40021, "355.00"},  {40022, "10"},      {40023, "1000.00"},
      {40024, "60.00"},   {120045, "100.00"}, {120047, "50.00"},  {120049, "5.00"},   {120050, "10.00"},
      {120051, "20.00"},  {120053, "30.00"},  {120057, "95.00"},  {120059, "355.00"}, {120060, "10"},
      {120061, "100.00"}, {120062, "8.50"},   {160081, "0.18"},   {160082, "0.00"},   {160084, "0.12"},
      {160085, "0.00"},   {160087, "0.10"},   {160088, "0.00"},   {160090, "0.10"},   {160091, "0.00"},
      {160093, "0.08"},   {160094, "1250.00"}, {160095, "100.00"}, {160096, "1250.00"}, {160097, "100.00"},
      {160098, "168.50"}, {160100, "168.50"}, {160101, "123"},    {160102, "40.00"},  {160103, "128.50"},
      {160105, "10.00"},  {160108, "138.50"}, {160110, "138.50"},
  };
  const std::string document = UnsealedDocument(file);
  QCOMPARE(document, testing::BuildDeclarationDocument(expected));

  // Ctrl+S writes the page copy beside the file. Offscreen, no window manager
  // gives the activation back to the window after the dialogs.
  Frame()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(Frame()));
  View()->WebView()->setFocus();
  // Ctrl+S must reach the widget Qt reports as focused, as a user's keystroke would, so a page
  // field is focused first.
  QTRY_COMPARE(Evaluate(Page(), "document.C.c3.focus(); document.activeElement.name").toString(), QString("c3"));
  QTRY_VERIFY(QApplication::focusWidget() != nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  // The second message confirms the copy; its caption is Formulario 7021, not the Formulario
  // ZEP-7021 of Generar.
  QTRY_COMPARE_WITH_TIMEOUT(messages_->size(), 2, kTimeout);
  QCOMPARE(messages_->last().caption, QString("Formulario 7021"));
  // The copy is the file's path plus .htm, and it holds the entered values as value attributes,
  // with the name upper-cased.
  const std::string copy = testing::ReadWholeFile(file.string() + ".htm");
  QVERIFY(copy.find("value=\"1234560\"") != std::string::npos);
  QVERIFY(copy.find("value=\"DISTRIBUIDORA\"") != std::string::npos);

  // Modificar of the file, then "Generar": the same declaration with a new serial.
  AnswerNextDialog<QFileDialog>([file](QFileDialog* dialog) {
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file.string()));
    // accept is invoked by name through the meta-object system.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  Frame()->Action(Command::kFileUpdate)->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kTimeout);
  // Modificar shows the file as the generated page, served from memory.
  QCOMPARE(Page()->url(), GeneratedPageUrl());
  const fs::path modified = Generate();
  QCOMPARE(messages_->size(), 3);
  QVERIFY(!modified.empty());
  // Only NUMERO is blanked, so box 1 and FECPRE must come back exactly as in the first document.
  QCOMPARE(WithoutSerial(UnsealedDocument(modified)), WithoutSerial(document));
}

fs::path EndToEndTest::ModifyAndGenerate(const fs::path& file) {
  AnswerNextDialog<QFileDialog>([file](QFileDialog* dialog) {
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file.string()));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  Frame()->Action(Command::kFileUpdate)->trigger();
  if (!QTest::qWaitFor([&] { return loaded.count() == 1; }, kTimeout)) return {};
  // The page's own start-up may alert (the FABRICANTE / IMPORTADOR notice).
  QTest::qWait(300);
  const qsizetype before = messages_->size();
  const fs::path generated = Generate();
  // Exactly one new message is allowed; an alert plus the confirmation gives an empty path.
  if (messages_->size() != before + 1) return {};
  return generated;
}

// Generar, then Modificar of that file and Generar twice without touching
// anything: each time the same declaration but for what Generar draws anew,
// and no alert on the way.
void EndToEndTest::modificarAndGenerarKeepEveryTaxpayerType_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("rows");
  // Rows match the type: production rows for FABRICANTE, import rows for IMPORTADOR, and both for
  // the mixed type, where import WHISKY takes row 2 of annex 3 below production RON.
  QTest::newRow("FABRICANTE") << "FABRICANTE" << FillRowScript(1, "CERVEZA", "1000") + FillRowScript(3, "RON", "100");
  QTest::newRow("IMPORTADOR") << "IMPORTADOR"
                              << FillRowScript(2, "VINOS", "500", 1, Side::kImport) +
                                     FillRowScript(3, "WHISKY", "200", 1, Side::kImport);
  QTest::newRow("FABRICANTE / IMPORTADOR")
      << "FABRICANTE / IMPORTADOR"
      << FillRowScript(3, "RON", "100") + FillRowScript(3, "WHISKY", "200", 2, Side::kImport) +
             FillRowScript(1, "CERVEZA", "300", 1, Side::kImport);
}

void EndToEndTest::modificarAndGenerarKeepEveryTaxpayerType() {
  QFETCH(QString, type);
  QFETCH(QString, rows);
  // Quarter 04 this time. The type is set in c6 with a change event so the page reacts to it.
  Evaluate(Page(), EnterScript("c2", "1234560") + EnterScript("c3", "distribuidora") +
                       "document.C.ctrimestre.value = '04'; document.C.c6.value = " + JsString(type) +
                       "; document.C.c6.dispatchEvent(new Event('change'));" + EnterScript("canio", "2024") + rows +
                       "true");
  // Lets any alert raised by the type change land before the count is taken.
  QTest::qWait(300);
  const qsizetype before = messages_->size();
  const fs::path first = Generate();
  QVERIFY(!first.empty());
  QCOMPARE(messages_->size(), before + 1);
  // A generated file heads the recent files of "Archivo".
  QCOMPARE(Frame()->RecentFiles().value(0), QString::fromStdString(first.string()));
  const std::string document = UnsealedDocument(first);
  QVERIFY(document.find("<CASILLA ID=\"6\">") != std::string::npos);
  QVERIFY(document.find(type.toStdString()) != std::string::npos);
  // The opening stock typed into the rows: production 100, import 80.
  QCOMPARE(document.find("<![CDATA[100.00]]>") != std::string::npos, type != "IMPORTADOR");
  QCOMPARE(document.find(">80.00<") != std::string::npos, type != "FABRICANTE");

  fs::path file = first;
  // Each round modifies the file written by the round before, yet every round is compared with the
  // first document, so drift over two generations also fails.
  for (int round = 1; round <= 2; ++round) {
    file = ModifyAndGenerate(file);
    if (file.empty()) {
      // On failure, the caption and first 120 characters of every message so far are logged before
      // QVERIFY stops the test.
      for (const Message& message : *messages_) qWarning() << message.caption << message.text.left(120);
    }
    QVERIFY(!file.empty());
    QCOMPARE(WithoutFormNumberAndDate(UnsealedDocument(file)), WithoutFormNumberAndDate(document));
  }
}

}  // namespace vordex

// The moc include below supplies the Q_OBJECT code for the test class.
int main(int argc, char* argv[]) { return vordex::testing::RunGuiTests<vordex::EndToEndTest>(argc, argv); }

#include "end_to_end_test.moc"
