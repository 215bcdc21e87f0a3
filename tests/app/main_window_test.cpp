/*
 * Qt Test suite that drives the main window through its real frame, view and web page. Each test
 * starts a fresh CFormularioApp with cleared settings and a new temporary directory, then acts by
 * triggering actions, pressing keys into the page or calling window.external from JavaScript. It
 * checks the files, messages, URLs and page contents that result. Dialogs are answered either by a
 * ScriptedUserInterface set on the view, or by AnswerNextDialog polling for the real modal dialog.
 * cleanup drops the pollers that never fired before the application is destroyed.
 */
#include <signal.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <filesystem>
#include <memory>

#include "app/about_dlg.h"
#include "app/formulario_app.h"
#include "app/main_frame.h"
#include "flows/user_interface.h"
#include "gui_support.h"
#include "scripted_user_interface.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"
#include "view/directorio_dlg.h"
#include "view/formulario_view.h"
#include "view/page_printer.h"
#include "view/qt_user_interface.h"
#include "view/res_scheme.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

namespace fs = std::filesystem;
using testing::AnswerNextDialog;
using testing::Evaluate;
using testing::JsString;
using testing::ReadWholeFile;
using testing::ScriptedUserInterface;
using testing::TemporaryDirectory;

// Milliseconds allowed for every wait on a page load, a generated file or a dialog.
constexpr int kLoadTimeout = 60'000;
// Passed as the fourth argument of GeneraArchivo; the declaration lands under dir_/kNit/7021.
constexpr char kNit[] = "1234567";
// Passed as the second argument of GeneraArchivo; the file written is named "ZEP-" followed by
// this number.
constexpr char kFormNumber[] = "12345677021240310203045";

// A message box as the user saw it.
struct SeenMessage {
  // Tests wait for the caption to become non-empty as the sign that the box was seen and answered.
  QString caption;
  QString text;
  // A count of buttons, not a mask of button roles.
  int buttons = 0;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the next message box and presses its one button.
void AnswerNextMessage(std::shared_ptr<SeenMessage> seen) {
  // The box is copied before the click, because the click closes it; constFirst needs the box to
  // have at least one button.
  AnswerNextDialog<QMessageBox>([seen](QMessageBox* box) {
    *seen = {box->windowTitle(), box->text(), static_cast<int>(box->buttons().size()), box->icon()};
    box->buttons().constFirst()->click();
  });
}

// The file chooser answered from the script, everything else by the real dialogs.
class FileFromScript : public QtUserInterface {
 public:
  // Each ChooseFile call returns the same path, as if the user had picked it every time.
  FileFromScript(QWidget* parent, std::string path) : QtUserInterface(parent), path_(std::move(path)) {}
  std::string ChooseFile() override { return path_; }

 private:
  std::string path_;
};

// Unseals the file text and drops its first 30 characters. Returns empty if unsealing fails or the
// text is shorter than 30. Because the result goes through c_str(), it also stops at the first
// NUL. The checksum is not checked.
std::string DocumentText(const std::string& file_text) {
  CDeclarationSeal seal;
  std::string result;
  std::uint32_t checksum = 0;
  if (seal.Unseal(file_text.data(), file_text.size(), result, checksum) != 0 || result.size() < 30) return {};
  return result.c_str() + 30;
}

}  // namespace

// Each private slot is one test. Qt Test runs init before each test and cleanup after it, and runs
// a slot ending in _data to fill the rows of the slot with the same name.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsWithTheBlankForm();
  void offersTheMenuToolbarAndStatusBar();
  void hidesAndShowsTheBars();
  void acceleratorsActWhileAPageFieldHasTheFocus_data();
  void acceleratorsActWhileAPageFieldHasTheFocus();
  void editKeysDoNothingInAPageField_data();
  void editKeysDoNothingInAPageField();
  void newDiscardsTheEntries();
  void generarWritesTheSealedFileAndCtrlSItsCopy();
  void generarTwiceAsksOneAfterTheOther();
  void consultarAndModificarShowTheGeneratedPages();
  void refusedFilesGiveTheirMessages_data();
  void refusedFilesGiveTheirMessages();
  void cancelledDialogsChangeNothing();
  void failedWriteKeepsTheEarlierFile();
  void bridgeOffersOnlyGeneraArchivo();
  void alertShowsTheApplicationsOwnDialog();
  void navigationLeavesNotTheResScheme();
  void endedPageProcessBringsBackTheBlankForm();
  void showsTheAboutBox();
  void printsThePageAsShown();
  void printingWithoutAPageDoesNothing();
  void exportsThePdfWhereTheUserSays();
  void failedPdfWriteKeepsTheEarlierFile();

 private:
  // These accessors follow app_, so they are valid only between init and cleanup.
  CMainFrame* Frame() const { return app_->MainFrame(); }
  CFormularioView* View() const { return Frame()->View(); }
  QWebEnginePage* Page() const { return View()->Page(); }
  // The view takes ownership; the pointer returned is for scripting answers and reading what the
  // view asked and showed.
  ScriptedUserInterface* UseScriptedInterface();
  void ActivateFrame();
  // Puts the focus into the page field c3 of the blank form.
  void FocusPageField();
  // The name is spliced into the script unquoted, so it must be a plain field name of form C, such
  // as c3.
  QString FieldValue(const QString& name);
  // Activates the frame again before each key, so the key reaches the focused widget even after a
  // dialog has closed.
  void PressInPage(QKeyCombination keys);
  // What the page's "Generar" hands over, through window.external.<method>.
  void CallGeneraArchivo(const QString& method, const std::string& xml, const QString& html);
  // Generates the test declaration below the temporary directory with scripted answers.
  std::string GenerateWithScriptedAnswers(ScriptedUserInterface* ui, const std::string& xml);
  // For example <dir>/1234567/7021; DeclarationPath appends /ZEP-12345677021240310203045.
  std::string FormDirectory() const { return dir_->str() + "/" + kNit + "/7021"; }
  std::string DeclarationPath() const { return FormDirectory() + "/ZEP-" + kFormNumber; }

  // cleanup resets app_ before dir_, so the application goes before the directory it may have
  // written into.
  std::unique_ptr<CFormularioApp> app_;
  std::unique_ptr<TemporaryDirectory> dir_;
};

void MainWindowTest::init() {
  // Settings are emptied before the application is created, so it starts from its defaults, such
  // as the maximized window that startsWithTheBlankForm expects.
  testing::ClearSettings();
  dir_ = std::make_unique<TemporaryDirectory>();
  app_ = std::make_unique<CFormularioApp>();
  QVERIFY(app_->InitInstance());
  // Waits for the blank form's load to finish before any test touches the page.
  QSignalSpy blank(Page(), &QWebEnginePage::loadFinished);
  QTRY_COMPARE_WITH_TIMEOUT(blank.count(), 1, kLoadTimeout);
  ActivateFrame();
}

void MainWindowTest::cleanup() {
  // Pollers whose dialog never opened would otherwise keep firing against the next test's
  // application.
  testing::ForgetPendingAnswers();
  app_.reset();
  dir_.reset();
}

ScriptedUserInterface* MainWindowTest::UseScriptedInterface() {
  // The base path ends in "/".
  auto ui = std::make_unique<ScriptedUserInterface>(dir_->str() + "/");
  ScriptedUserInterface* raw = ui.get();
  View()->SetUserInterface(std::move(ui));
  return raw;
}

void MainWindowTest::ActivateFrame() {
  // Offscreen, no window manager hands the activation back after a dialog.
  Frame()->activateWindow();
  // A failed QVERIFY returns only from this helper; the failure is still recorded for the test.
  QVERIFY(QTest::qWaitForWindowActive(Frame()));
}

void MainWindowTest::FocusPageField() {
  ActivateFrame();
  // Qt focus must be on the web view, because PressInPage sends keys to
  // QApplication::focusWidget().
  View()->WebView()->setFocus();
  // Retried because the page can ignore focus() until the window is active; the check reads back
  // the focused element's name.
  QTRY_COMPARE(Evaluate(Page(), "document.C.c3.focus(); document.activeElement.name").toString(), QString("c3"));
  QTRY_VERIFY(QApplication::focusWidget() != nullptr);
}

QString MainWindowTest::FieldValue(const QString& name) {
  return Evaluate(Page(), "document.C." + name + ".value").toString();
}

void MainWindowTest::PressInPage(QKeyCombination keys) {
  ActivateFrame();
  QTRY_VERIFY(QApplication::focusWidget() != nullptr);
  // Goes to the widget that holds Qt focus, not straight to the page, so the window's accelerators
  // see the key first.
  QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
}

void MainWindowTest::CallGeneraArchivo(const QString& method, const std::string& xml, const QString& html) {
  // Every argument is quoted through JsString, and the XML is first read as Windows-1252 bytes.
  // The trailing "true" gives the script a value, so the comparison fails if the call throws, or
  // if Evaluate times out and returns an invalid QVariant.
  const QString call = QStringLiteral("window.external.%1(%2, %3, %4, %5); true")
                           .arg(method, JsString(FromWindows1252(xml)), JsString(kFormNumber), JsString(html),
                                JsString(kNit));
  QCOMPARE(Evaluate(Page(), call), QVariant(true));
}

std::string MainWindowTest::GenerateWithScriptedAnswers(ScriptedUserInterface* ui, const std::string& xml) {
  ui->AnswerDirectory(dir_->str());
  // Only a message added after this count counts, so earlier messages in the same test are
  // ignored.
  const std::size_t before = ui->messages.size();
  // The upper-case name is one of the three spellings the bridge accepts; see
  // bridgeOffersOnlyGeneraArchivo.
  CallGeneraArchivo("GENERAARCHIVO", xml, "<P>copia</P>");
  // Returns empty if no message comes within kLoadTimeout; otherwise returns the text of the
  // newest message.
  if (!QTest::qWaitFor([&] { return ui->messages.size() > before; }, kLoadTimeout)) return {};
  return ui->messages.back().text;
}

void MainWindowTest::startsWithTheBlankForm() {
  QCOMPARE(Frame()->windowTitle(), QString("Pomar Verav - Vordex7021"));
  QCOMPARE(QCoreApplication::organizationName(), QString("Local AppWizard-Generated Applications"));
  QCOMPARE(QCoreApplication::applicationName(), QString("Vordex7021"));
  QVERIFY(Frame()->isMaximized());
  QCOMPARE(Frame()->IdleMessage()->text(), QString("Preparado"));
  QVERIFY(Frame()->IdleMessage()->isVisible());
  QCOMPARE(Page()->url(), BlankPageUrl());
  // ApplicationWorld is kept apart from the page's own scripts. The check needs fields c2 and
  // c160110 and at least one stylesheet.
  QCOMPARE(Evaluate(Page(), "!!document.querySelector('[name=c2]') && !!document.querySelector('[name=c160110]')"
                    " && document.styleSheets.length > 0",
                    QWebEngineScript::ApplicationWorld),
           QVariant(true));
}

void MainWindowTest::offersTheMenuToolbarAndStatusBar() {
  QStringList menus;
  // Builds one string per menu: its title, then each visible item, with "-" for a separator,
  // joined by "|". Hidden items are skipped, and an item's text includes the shortcut after a tab.
  for (QAction* menu : Frame()->menuBar()->actions()) {
    QStringList items{menu->text()};
    for (QAction* item : menu->menu()->actions()) {
      if (item->isVisible()) items << (item->isSeparator() ? "-" : item->text());
    }
    menus << items.join('|');
  }
  QCOMPARE(menus, QStringList({
                      "&Archivo|&Nuevo\tCtrl+N|&Consultar\tCtrl+C|&Modificar\tCtrl+M|-|&Imprimir...\tCtrl+I|"
                      "&Exportar a PDF...\tCtrl+Shift+P|-|&Salir",
                      FromWindows1252("&Ver|Barra de &herramientas|Barra de &estado|-|&Acercar\tCtrl++|"
                                      "A&lejar\tCtrl+-|&Tama\xF1o normal\tCtrl+0"),
                      "A&cerca de ...|&Acerca de Formulario...",
                  }));

  QStringList buttons;
  // Tool buttons are compared by tool tip, with "-" for separators.
  for (QAction* action : Frame()->ToolBar()->actions()) buttons << (action->isSeparator() ? "-" : action->toolTip());
  QCOMPARE(buttons, QStringList({"Nuevo", "Abrir", "Modificar", "-", "Imprimir", "-", "Acerca de", "Salir"}));
  QCOMPARE(Frame()->Action(Command::kFileUpdate)->statusTip(),
           QString("Abre un archivo existente y permite modificarlo"));
  QCOMPARE(Frame()->Action(Command::kFileExportPdf)->statusTip(), QString("Guarda el formulario como documento PDF"));
  QCOMPARE(Frame()->Action(Command::kAppAbout)->statusTip(),
           FromWindows1252("Muestra informaci\xF3n del programa, n\xFAmero de versi\xF3n y copyright"));

  // The lock-key panes stay empty where the platform cannot tell a lock's state.
  QStringList panes;
  // The idle message plus the three lock panes, in the order the status bar holds them as
  // children.
  for (QLabel* label : Frame()->statusBar()->findChildren<QLabel*>()) panes << label->text();
  QCOMPARE(panes, QStringList({"Preparado", "", "", ""}));
  QCOMPARE(Frame()->LockPanes().size(), std::size_t{3});
  // Each lock pane must be shown and have a minimum width over 8 pixels, even while its text is
  // empty.
  for (QLabel* pane : Frame()->LockPanes()) QVERIFY(pane->isVisible() && pane->minimumWidth() > 8);
}

void MainWindowTest::hidesAndShowsTheBars() {
  QAction* toolbar = Frame()->Action(Command::kViewToolbar);
  QAction* status = Frame()->Action(Command::kViewStatusBar);
  QVERIFY(toolbar->isChecked() && status->isChecked());
  // Each trigger flips the checked state, and the bar's visibility follows it; the second pair of
  // triggers restores both bars.
  toolbar->trigger();
  status->trigger();
  QVERIFY(!Frame()->ToolBar()->isVisible() && !toolbar->isChecked());
  QVERIFY(!Frame()->statusBar()->isVisible() && !status->isChecked());
  toolbar->trigger();
  status->trigger();
  QVERIFY(Frame()->ToolBar()->isVisible() && toolbar->isChecked());
  QVERIFY(Frame()->statusBar()->isVisible() && status->isChecked());
}

void MainWindowTest::acceleratorsActWhileAPageFieldHasTheFocus_data() {
  QTest::addColumn<QKeyCombination>("keys");
  // 1 when the scripted interface is asked to choose a file.
  QTest::addColumn<int>("files_asked");    // Consultar and Modificar ask for a file
  QTest::addColumn<QString>("message");    // Ctrl+S with nothing generated
  // Whether a print dialog opened; the poller rejects it and counts it.
  QTest::addColumn<bool>("print_dialog");
  const QString not_saved = FromWindows1252(
      "Error:\n No puede salvarse la informaci\xF3n, antes debe de generarse presionando \n el boton Generar del "
      "Formulario");
  // Ctrl+C runs Consultar and Ctrl+M runs Modificar instead of the page's own copy or edit
  // behavior.
  QTest::newRow("Ctrl+C Consultar") << (Qt::CTRL | Qt::Key_C) << 1 << QString() << false;
  QTest::newRow("Ctrl+M Modificar") << (Qt::CTRL | Qt::Key_M) << 1 << QString() << false;
  QTest::newRow("Ctrl+S copia") << (Qt::CTRL | Qt::Key_S) << 0 << not_saved << false;
  QTest::newRow("Ctrl+P Imprimir") << (Qt::CTRL | Qt::Key_P) << 0 << QString() << true;
  QTest::newRow("Ctrl+I nada") << (Qt::CTRL | Qt::Key_I) << 0 << QString() << false;
  QTest::newRow("F6 nada") << QKeyCombination(Qt::Key_F6) << 0 << QString() << false;
}

void MainWindowTest::acceleratorsActWhileAPageFieldHasTheFocus() {
  QFETCH(QKeyCombination, keys);
  QFETCH(int, files_asked);
  QFETCH(QString, message);
  QFETCH(bool, print_dialog);
  ScriptedUserInterface* ui = UseScriptedInterface();
  // Held in a shared_ptr because the poller's lambda outlives this scope; if no print dialog
  // opens, cleanup deletes the poller.
  auto print_dialogs = std::make_shared<int>(0);
  AnswerNextDialog<QPrintDialog>([print_dialogs](QPrintDialog* dialog) {
    ++*print_dialogs;
    dialog->reject();
  });
  FocusPageField();

  // Every row presses its key with focus inside field c3, so the window's accelerators must act
  // even there.
  PressInPage(keys);
  // Keys reach the page in order: once "x" is in the field, the key before it was handled.
  PressInPage(QKeyCombination(Qt::Key_X));
  // Serves as a barrier: a key sent later can only reach the field after the earlier key has been
  // handled.
  QTRY_COMPARE(FieldValue("c3"), QString("x"));
  QCOMPARE(ui->files_asked, files_asked);
  // Exactly one message when the row names one, otherwise none.
  QCOMPARE(ui->messages.size(), std::size_t{message.isEmpty() ? 0u : 1u});
  if (!message.isEmpty()) QCOMPARE(FromWindows1252(ui->messages[0].text), message);
  QCOMPARE(*print_dialogs, print_dialog ? 1 : 0);
}

void MainWindowTest::editKeysDoNothingInAPageField_data() {
  QTest::addColumn<QKeyCombination>("keys");
  QTest::newRow("Ctrl+V") << (Qt::CTRL | Qt::Key_V);
  QTest::newRow("Shift+Insert") << (Qt::SHIFT | Qt::Key_Insert);
  QTest::newRow("Ctrl+X") << (Qt::CTRL | Qt::Key_X);
  QTest::newRow("Shift+Delete") << (Qt::SHIFT | Qt::Key_Delete);
  QTest::newRow("Ctrl+Z") << (Qt::CTRL | Qt::Key_Z);
  QTest::newRow("Ctrl+E") << (Qt::CTRL | Qt::Key_E);
}

// Typed text selected, something on the clipboard: pasting, cutting or undoing
// would each change the field.
void MainWindowTest::editKeysDoNothingInAPageField() {
  QFETCH(QKeyCombination, keys);
  // A paste would add "PEGADO" to the field.
  QGuiApplication::clipboard()->setText("PEGADO");
  FocusPageField();
  // Typed, then selected whole, so a cut, a paste or an undo would each change the field.
  QTest::keyClicks(QApplication::focusWidget(), "abc");
  QTRY_COMPARE(FieldValue("c3"), QString("abc"));
  Evaluate(Page(), "document.C.c3.select()");

  PressInPage(keys);
  // Moves the caret to the end and types "d". Waiting for the "d" is the barrier, and the exact
  // "abcd" rules out any change the edit key made.
  PressInPage(QKeyCombination(Qt::Key_End));
  PressInPage(QKeyCombination(Qt::Key_D));
  QTRY_VERIFY(FieldValue("c3").endsWith("d"));
  QCOMPARE(FieldValue("c3"), QString("abcd"));
}

void MainWindowTest::newDiscardsTheEntries() {
  FocusPageField();
  QTest::keyClicks(QApplication::focusWidget(), "ENTRADA");
  QTRY_COMPARE(FieldValue("c3"), QString("ENTRADA"));
  // The spy is set before the key, so it cannot miss the reload that Nuevo starts.
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  PressInPage(Qt::CTRL | Qt::Key_N);
  QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kLoadTimeout);
  QCOMPARE(Page()->url(), BlankPageUrl());
  // The reloaded blank form shows c3 empty, so the typed entry is gone.
  QCOMPARE(FieldValue("c3"), QString());
}

// The real dialogs: "Directorio Destino" answered with a directory, the
// confirmation read and closed; then Ctrl+S and its confirmation.
void MainWindowTest::generarWritesTheSealedFileAndCtrlSItsCopy() {
  testing::TestDeclaration declaration;
  // The name carries bytes outside ASCII, so the sealed file is checked byte for byte against the
  // XML built from it.
  declaration.name = "CERVECER\xCD" "A \x93" "EL CA\xD1" "O\x94 \x80";
  const std::string xml = testing::BuildDeclarationDocument(declaration);
  // A character without a Windows-1252 byte reaches the files as "?".
  const QString html = FromWindows1252("<P>Contribuyente: CERVECER\xCD" "A</P>") + QString::fromUtf8(" \xE4\xB8\xAD");

  auto directory_dialog = std::make_shared<QString>();
  // Records the dialog's title and the directory it proposed, replaces that with the temporary
  // directory, and presses the button whose text is exactly "OK".
  AnswerNextDialog<CDirectorioDlg>([this, directory_dialog](CDirectorioDlg* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>();
    *directory_dialog = dialog->windowTitle() + "|" + edit->text();
    edit->setText(QString::fromStdString(dir_->str()));
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == "OK") button->click();
    }
  });
  auto confirmation = std::make_shared<SeenMessage>();
  // The confirmation is read and closed by AnswerNextMessage.
  AnswerNextMessage(confirmation);
  // Called with mixed case, as the page itself does.
  CallGeneraArchivo("GeneraArchivo", xml, html);
  // A non-empty caption shows the confirmation was answered, which happens after the file is
  // written.
  QTRY_VERIFY_WITH_TIMEOUT(!confirmation->caption.isEmpty(), kLoadTimeout);

  // With settings cleared, the proposed directory is the home directory with a trailing "/".
  QCOMPARE(*directory_dialog, "Directorio Destino|" + QDir::homePath() + "/");
  // The file unseals to exactly the XML handed over.
  QCOMPARE(DocumentText(ReadWholeFile(DeclarationPath())), xml);
  QCOMPARE(confirmation->caption, QString("Formulario ZEP-7021"));
  QVERIFY(confirmation->text.contains(QString::fromStdString(DeclarationPath()) + ". Ahora Ud. puede presentarlo"));
  // Only one button: the confirmation offers no choice.
  QCOMPARE(confirmation->buttons, 1);

  auto copy_message = std::make_shared<SeenMessage>();
  AnswerNextMessage(copy_message);
  // Ctrl+S writes the html copy next to the declaration, with ".htm" appended.
  FocusPageField();
  PressInPage(Qt::CTRL | Qt::Key_S);
  QTRY_VERIFY_WITH_TIMEOUT(!copy_message->caption.isEmpty(), kLoadTimeout);
  QCOMPARE(copy_message->caption, QString("Formulario 7021"));
  const std::string copy = ReadWholeFile(DeclarationPath() + ".htm");
  QCOMPARE(copy.substr(0, 14), std::string("<html>\n<STYLE>"));
  // The html argument is compared from byte 852 of the copy, so any change in the wrapper before
  // it moves this offset as well.
  QCOMPARE(copy.substr(852), std::string("<P>Contribuyente: CERVECER\xCD" "A</P> ?</body>\n</html>\n"));
}

// Two hand-overs in a row (a double click on "Generar"): the second one's
// dialog opens only once the first one is answered.
void MainWindowTest::generarTwiceAsksOneAfterTheOther() {
  auto dialogs_open = std::make_shared<QList<int>>();
  // With once set to false the poller stays active, answering each directory dialog. At each
  // answer it counts the visible top-level CDirectorioDlg windows, so a second dialog opening
  // beside the first would be recorded as 2.
  AnswerNextDialog<CDirectorioDlg>(
      [this, dialogs_open](CDirectorioDlg* dialog) {
        int open = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) open += window->isVisible() && qobject_cast<CDirectorioDlg*>(window);
        *dialogs_open << open;
        dialog->findChild<QLineEdit*>()->setText(QString::fromStdString(dir_->str()));
        dialog->accept();
      },
      false);
  auto confirmations = std::make_shared<QStringList>();
  // Every message box is accepted and its text kept, for both confirmations.
  AnswerNextDialog<QMessageBox>(
      [confirmations](QMessageBox* box) {
        *confirmations << box->text();
        box->accept();
      },
      false);
  // A declaration built from default values.
  const QString document = JsString(FromWindows1252(testing::BuildDeclarationDocument({})));
  // Both calls come from one script, so the second is issued before the first dialog is answered.
  // Form numbers '1' and '2' produce ZEP-1 and ZEP-2.
  Evaluate(Page(), QStringLiteral("window.external.GeneraArchivo(%1, '1', '<P>1</P>', %2);"
                                  "window.external.GeneraArchivo(%1, '2', '<P>2</P>', %2); true")
                       .arg(document, JsString(kNit)));
  QTRY_COMPARE_WITH_TIMEOUT(confirmations->size(), 2, kLoadTimeout);
  // Each dialog was the only one open when it was answered.
  QCOMPARE(*dialogs_open, QList<int>({1, 1}));
  QCOMPARE(testing::DirectoryEntries(FormDirectory()), std::vector<std::string>({"ZEP-1", "ZEP-2"}));
  // The second confirmation names the second file.
  QVERIFY(confirmations->at(1).contains(QString::fromStdString(FormDirectory() + "/ZEP-2")));
}

void MainWindowTest::consultarAndModificarShowTheGeneratedPages() {
  ScriptedUserInterface* ui = UseScriptedInterface();
  // The test declaration is filled and then generated with scripted answers; the file must exist
  // before the real dialogs are used.
  const std::string xml = testing::BuildDeclarationDocument(testing::MakeFilledDeclaration(3));
  GenerateWithScriptedAnswers(ui, xml);
  QVERIFY(fs::exists(DeclarationPath()));
  // The real file dialog for the choice; the modification page's scripts may
  // alert while it loads.
  View()->SetUserInterface(std::make_unique<QtUserInterface>(View()));
  auto alerts = std::make_shared<QStringList>();
  // Alerts are counted and closed as they come, and shown in the failure message if a load does
  // not finish.
  AnswerNextDialog<QMessageBox>(
      [alerts](QMessageBox* alert) {
        *alerts << alert->text();
        alert->buttons().constFirst()->click();
      },
      false);

  struct Case {
    Command command;
    bool scripts;
  };
  // Consultar (kFileOpen) must show the page with JavaScript off, Modificar (kFileUpdate) with it
  // on.
  for (const Case& c : {Case{Command::kFileOpen, false}, Case{Command::kFileUpdate, true}}) {
    auto chooser = std::make_shared<QString>();
    // Records the chooser's title and name filters, types the declaration's path into the child
    // named "fileNameEdit", and accepts the dialog.
    AnswerNextDialog<QFileDialog>([this, chooser](QFileDialog* dialog) {
      *chooser = dialog->windowTitle() + "|" + dialog->nameFilters().join(';');
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(DeclarationPath()));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    Frame()->Action(c.command)->trigger();
    // On timeout, the failure text shows what the chooser displayed and any alerts.
    QTRY_VERIFY2_WITH_TIMEOUT(loaded.count() == 1, qPrintable(*chooser + " " + alerts->join(" / ")), kLoadTimeout);
    // The first argument of loadFinished tells whether the load succeeded.
    QVERIFY(loaded.at(0).at(0).toBool());

    QCOMPARE(*chooser, QString("Buscar Archivo|Todos los archivos (*)"));
    QCOMPARE(Page()->url(), GeneratedPageUrl());
    // The JavaScript setting is compared on each pass, so the view must set it for Consultar and
    // again for Modificar.
    QCOMPARE(Page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled), c.scripts);
    QVERIFY(View()->WebView()->isVisible());
    // The page shows the declaration: the taxpayer's name and an annex value.
    const QString shown = Evaluate(Page(),
                                   "document.body.innerText + Array.from(document.querySelectorAll('input'))"
                                   ".map(function (i) { return i.value; }).join(' ')",
                                   QWebEngineScript::ApplicationWorld)
                              .toString();
    // The name is looked for both in the page's text and in the values of its input fields.
    QVERIFY2(shown.contains(FromWindows1252("DISTRIBUIDORA LA CA\xD1" "ADA")), qPrintable(shown.left(500)));
    // No status message is left over after the load.
    QCOMPARE(Frame()->statusBar()->currentMessage(), QString());
  }
}

void MainWindowTest::refusedFilesGiveTheirMessages_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("consultar");
  QTest::addColumn<QString>("modificar");

  std::string sealed;
  // A declaration sealed normally, from default values.
  QVERIFY(SealDeclaration(testing::BuildDeclarationDocument({}), sealed) == 0);
  std::string altered = sealed;
  // Flips the middle byte: an 'A' becomes 'B' and any other byte becomes 'A', so the byte always
  // changes.
  altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
  testing::TestDeclaration other_form;
  // A sealed declaration whose codigo_formulario is "701".
  other_form.codigo_formulario = "701";
  std::string other;
  QVERIFY(SealDeclaration(testing::BuildDeclarationDocument(other_form), other) == 0);

  QTest::newRow("foreign") << QByteArray("Lista de precios\r\n")
                           << FromWindows1252("El archivo que se intenta abrir es invalido, no pertenece a una declaraci\xF3n")
                           << FromWindows1252("El archivo que intenta modificar es invalido, no pertenece a una declaraci\xF3n");
  QTest::newRow("altered") << QByteArray::fromStdString(altered)
                           << FromWindows1252("El archivo que se intenta abrir es invalido, no pertenece a una declaraci\xF3n")
                           << FromWindows1252("El archivo que intenta modificar es invalido, no pertenece a una declaraci\xF3n");
  // The same text for Consultar and for Modificar.
  const QString other_text = "Error:\nNo es posible abrir el documento, ya que no pertenece a un formulario ZEP-7021.";
  QTest::newRow("other form") << QByteArray::fromStdString(other) << other_text << other_text;
}

// The messages of the real message box, and the page stays.
void MainWindowTest::refusedFilesGiveTheirMessages() {
  QFETCH(QByteArray, content);
  QFETCH(QString, consultar);
  QFETCH(QString, modificar);
  // The content is written to one file, which FileFromScript then chooses for both commands, while
  // the message boxes stay real.
  const std::string path = dir_->str() + "/archivo";
  testing::WriteWholeFile(path, content.toStdString());
  View()->SetUserInterface(std::make_unique<FileFromScript>(View(), path));

  // Consultar first, then Modificar, each with its expected text.
  for (const auto& [command, expected] : {std::pair{Command::kFileOpen, consultar},
                                          std::pair{Command::kFileUpdate, modificar}}) {
    auto seen = std::make_shared<SeenMessage>();
    AnswerNextMessage(seen);
    Frame()->Action(command)->trigger();
    QTRY_VERIFY(!seen->caption.isEmpty());
    QCOMPARE(seen->caption, QString("Vordex7021"));
    QCOMPARE(seen->text, expected);
    QCOMPARE(seen->buttons, 1);
    // The form-code message is the view's own, without an icon; the others warn.
    QCOMPARE(seen->icon, expected.startsWith("Error:\nNo es posible") ? QMessageBox::NoIcon : QMessageBox::Warning);
    // The refusal leaves the blank form in place.
    QCOMPARE(Page()->url(), BlankPageUrl());
  }
}

void MainWindowTest::cancelledDialogsChangeNothing() {
  ScriptedUserInterface* ui = UseScriptedInterface();
  // Counts any load that starts, including one that is refused later.
  QSignalSpy loads(Page(), &QWebEnginePage::loadStarted);
  // An empty answer stands for a cancelled file choice; one is queued for each of the two
  // commands.
  ui->AnswerFile("");
  ui->AnswerFile("");
  Frame()->Action(Command::kFileOpen)->trigger();
  Frame()->Action(Command::kFileUpdate)->trigger();
  QCOMPARE(ui->files_asked, 2);

  // std::nullopt cancels the directory dialog of the generation that follows.
  ui->AnswerDirectory(std::nullopt);
  CallGeneraArchivo("generaarchivo", testing::BuildDeclarationDocument({}), "<P>x</P>");
  // One start text shows the generation reached the directory question before it was cancelled.
  QTRY_COMPARE(ui->dialog_start_texts.size(), std::size_t{1});

  // The save still gives its message, so the cancelled generation counts as nothing generated.
  Frame()->Action(Command::kFileSave)->trigger();  // still nothing generated
  QCOMPARE(ui->messages.size(), std::size_t{1});
  QVERIFY(ui->messages[0].text.find("No puede salvarse") != std::string::npos);
  // Neither command wrote a file or started a load, and every queued scripted answer was used.
  QVERIFY(fs::is_empty(dir_->path()));
  QCOMPARE(loads.count(), 0);
  QCOMPARE(Page()->url(), BlankPageUrl());
  QCOMPARE(ui->unanswered, 0);
}

// The disk fills while the new file is written: the earlier file stays whole.
void MainWindowTest::failedWriteKeepsTheEarlierFile() {
  // The limit is set only after the directory is answered, and only when limit_after_dialog is
  // true. It is dropped at the first message, so the message and any later file writing are not
  // limited.
  class FillingDisk : public ScriptedUserInterface {
   public:
    using ScriptedUserInterface::ScriptedUserInterface;
    bool AskDestinationDirectory(std::string& directory) override {
      if (limit_after_dialog) full_disk = std::make_unique<testing::FileSizeLimit>(100);
      return ScriptedUserInterface::AskDestinationDirectory(directory);
    }
    void ShowMessage(const std::string& caption, const std::string& text) override {
      full_disk.reset();
      ScriptedUserInterface::ShowMessage(caption, text);
    }
    bool limit_after_dialog = false;
    std::unique_ptr<testing::FileSizeLimit> full_disk;
  };
  auto owned = std::make_unique<FillingDisk>(dir_->str() + "/");
  FillingDisk* ui = owned.get();
  View()->SetUserInterface(std::move(owned));

  const std::string first = testing::BuildDeclarationDocument({});
  // The first generation runs without the limit and succeeds; its message starts with "Sr.
  // Contribuyente".
  QVERIFY(GenerateWithScriptedAnswers(ui, first).find("Sr. Contribuyente") == 0);
  const std::string earlier = ReadWholeFile(DeclarationPath());

  // The second generation uses a filled declaration, so the new file is written while the limit
  // holds.
  ui->limit_after_dialog = true;
  const std::string message =
      GenerateWithScriptedAnswers(ui, testing::BuildDeclarationDocument(testing::MakeFilledDeclaration(2)));
  QCOMPARE(message, std::string("Error:\nNo pudo escribirse el archivo con los datos de su declaracion, verifique "
                                "que tenga permisos de escritura."));
  // The earlier file keeps its bytes, and it is still the only entry, so no partial file is left
  // beside it.
  QCOMPARE(ReadWholeFile(DeclarationPath()), earlier);
  QCOMPARE(testing::DirectoryEntries(FormDirectory()), std::vector<std::string>{"ZEP-" + std::string(kFormNumber)});
}

void MainWindowTest::bridgeOffersOnlyGeneraArchivo() {
  ScriptedUserInterface* ui = UseScriptedInterface();
  // Three spellings of GeneraArchivo are functions, while other names, even toString, are
  // undefined; the in check shows the name is a real property.
  const QString members = Evaluate(Page(),
                                   "[typeof window.external.GeneraArchivo, typeof window.external.generaarchivo,"
                                   " typeof window.external.GENERAARCHIVO, typeof window.external.AddFavorite,"
                                   " typeof window.external.toString, 'GeneraArchivo' in window.external].join()")
                              .toString();
  QCOMPARE(members, QString("function,function,function,undefined,undefined,true"));
  // Three arguments, or one without a text form, are refused before the host runs.
  const QString refused = Evaluate(Page(),
                                   "var r = []; try { window.external.GeneraArchivo('a', 'b', 'c'); } catch (e) {"
                                   " r.push(e.name); } try { window.external.GeneraArchivo({}, 'b', 'c', 'd'); }"
                                   " catch (e) { r.push(e.name); } r.join()")
                              .toString();
  QCOMPARE(refused, QString("TypeError,TypeError"));
  // Gives a call that wrongly went through time to ask for a directory; no start text may appear.
  QTest::qWait(200);
  QVERIFY(ui->dialog_start_texts.empty());
}

void MainWindowTest::alertShowsTheApplicationsOwnDialog() {
  auto seen = std::make_shared<SeenMessage>();
  AnswerNextMessage(seen);
  // The alert blocks the script, so 'closed' returns only after the application's box has been
  // answered.
  QCOMPARE(Evaluate(Page(), QStringLiteral("alert(%1); 'closed'").arg(JsString(FromWindows1252("Error:\nA\xF1o inv\xE1lido")))),
           QVariant("closed"));
  QCOMPARE(seen->caption, QString("Vordex7021"));
  QCOMPARE(seen->text, FromWindows1252("Error:\nA\xF1o inv\xE1lido"));
  QCOMPARE(seen->buttons, 1);
}

void MainWindowTest::navigationLeavesNotTheResScheme() {
  // A reload would empty this value, so keeping it shows that no navigation took place.
  Evaluate(Page(), "document.C.c3.value = 'QUEDA'");
  // A file URL, a local HTTP port and a data URL are each tried through location.href, then a file
  // link is clicked.
  for (const char* address : {"file:///etc/hostname", "http://127.0.0.1:9/", "data:text/html,<p>x</p>"}) {
    Evaluate(Page(), QStringLiteral("location.href = %1; true").arg(JsString(address)));
  }
  Evaluate(Page(),
           "var a = document.createElement('a'); a.href = 'file:///'; document.body.appendChild(a); a.click(); true");
  // Refused navigations give no signal to wait for, so the test waits a fixed 300 ms before
  // checking.
  QTest::qWait(300);
  QCOMPARE(Page()->url(), BlankPageUrl());
  QCOMPARE(FieldValue("c3"), QString("QUEDA"));

  // about:blank is reached without asking the page: the view goes back to the form.
  Evaluate(Page(), "location.href = 'about:blank'; true");
  QTRY_COMPARE_WITH_TIMEOUT(Page()->url(), BlankPageUrl(), kLoadTimeout);
  // document.C must exist, so the wait lasts until a reloaded form shows c3 empty.
  QTRY_COMPARE_WITH_TIMEOUT(Evaluate(Page(), "!!document.C && document.C.c3.value"), QVariant(QString()),
                            kLoadTimeout);
}

void MainWindowTest::endedPageProcessBringsBackTheBlankForm() {
  ScriptedUserInterface* ui = UseScriptedInterface();
  Evaluate(Page(), "document.C.c3.value = 'PERDIDO'");
  // Ends the page's render process, as a crash would.
  QVERIFY(::kill(static_cast<pid_t>(Page()->renderProcessPid()), SIGKILL) == 0);
  // The view reports the lost page through the scripted interface with one message.
  QTRY_COMPARE_WITH_TIMEOUT(ui->messages.size(), std::size_t{1}, kLoadTimeout);
  QCOMPARE(ui->messages[0].caption, std::string("Vordex7021"));
  QVERIFY(ui->messages[0].text.find("no pudo mostrarse") != std::string::npos);
  // The blank form comes back with the value that was typed gone.
  QTRY_COMPARE_WITH_TIMEOUT(Evaluate(Page(), "document.C && document.C.c3.value"), QVariant(QString()), kLoadTimeout);
  QCOMPARE(Page()->url(), BlankPageUrl());
}

void MainWindowTest::showsTheAboutBox() {
  auto seen = std::make_shared<QStringList>();
  // Collects the title, every non-empty label and each button's text, and clicks each button; the
  // first click closes the box.
  AnswerNextDialog<CAboutDlg>([seen](CAboutDlg* dialog) {
    *seen << dialog->windowTitle();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) *seen << label->text();
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      *seen << button->text();
      button->click();
    }
  });
  Frame()->Action(Command::kAppAbout)->trigger();
  QCOMPARE(seen->value(0), QString("Acerca de Vordex7021"));
  QVERIFY(seen->contains(FromWindows1252("PomarVerav Release 2.0 Vordex7021 Versi\xF3n 1.0")));
  // The last entry is the last button's text, so the box's only or final button is "Aceptar".
  QCOMPARE(seen->last(), QString("Aceptar"));
}

// The print dialog answered with a PDF file: the page comes out as printed pages.
void MainWindowTest::printsThePageAsShown() {
  const QString pdf = QString::fromStdString(dir_->str() + "/formulario.pdf");
  auto orientation = std::make_shared<int>(-1);
  // Reads the orientation the dialog proposes before changing anything, then sets the output file
  // and accepts.
  AnswerNextDialog<QPrintDialog>([pdf, orientation](QPrintDialog* dialog) {
    // The form is wider than a portrait page: the dialog proposes landscape.
    *orientation = dialog->printer()->pageLayout().orientation();
    dialog->findChild<QLineEdit*>("filename")->setText(pdf);
    dialog->accept();
  });
  FocusPageField();
  // Finished carries whether the printing succeeded.
  QSignalSpy finished(View()->Printer(), &PagePrinter::Finished);
  PressInPage(Qt::CTRL | Qt::Key_P);
  QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kLoadTimeout);
  QVERIFY(finished.at(0).at(0).toBool());
  const std::string bytes = ReadWholeFile(pdf.toStdString());
  QCOMPARE(bytes.substr(0, 5), std::string("%PDF-"));
  // The file starts with the PDF header and contains at least one page object.
  QVERIFY(bytes.find("/Type /Page") != std::string::npos);
  QCOMPARE(*orientation, int(QPageLayout::Landscape));
  QCOMPARE(Frame()->statusBar()->currentMessage(), QString());
}

void MainWindowTest::printingWithoutAPageDoesNothing() {
  // A view built on its own, never shown a page.
  CFormularioView view;  // never shown a page
  auto dialogs = std::make_shared<int>(0);
  // Casting to QDialog catches a dialog of any type; none may open within 100 ms.
  AnswerNextDialog<QDialog>([dialogs](QDialog* dialog) {
    ++*dialogs;
    dialog->reject();
  });
  view.OnFilePrint();
  QTest::qWait(100);
  QCOMPARE(*dialogs, 0);
}

// "Exportar a PDF..." proposes the declaration's name with ".pdf" while one is
// shown or was just generated, otherwise "formulario.pdf" in the last folder
// used; the PDF lands where the user says and the status bar tells where.
void MainWindowTest::exportsThePdfWhereTheUserSays() {
  ScriptedUserInterface* ui = UseScriptedInterface();
  // Expected proposals: formulario.pdf in the home directory, the declaration path with ".pdf",
  // and formulario.pdf in the chosen folder.
  const QString home_proposal = QDir(QDir::homePath()).filePath("formulario.pdf");
  const QString generated_proposal = QString::fromStdString(DeclarationPath()) + ".pdf";
  const QString chosen_folder = QString::fromStdString(dir_->str() + "/elegidos");
  QVERIFY(QDir().mkpath(chosen_folder));
  const QString chosen_proposal = chosen_folder + "/formulario.pdf";
  // Through the accelerator while a page field has the focus, or from the menu.
  const auto export_to = [&](const QString& answer, bool keys = false) {
    auto seen = std::make_shared<QStringList>();
    AnswerNextDialog<QFileDialog>([seen, answer](QFileDialog* dialog) {
      *seen << dialog->windowTitle() << dialog->nameFilters().join(';') << dialog->selectedFiles().value(0);
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(answer);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QSignalSpy finished(View(), &CFormularioView::PdfFinished);
    if (keys) {
      FocusPageField();
      PressInPage(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    } else {
      Frame()->Action(Command::kFileExportPdf)->trigger();
    }
    if (!QTest::qWaitFor([&] { return finished.count() == 1; }, kLoadTimeout) || !finished.at(0).at(0).toBool()) {
      return QStringList{"not written"};
    }
    return *seen;
  };

  // The blank form, nothing chosen yet.
  QCOMPARE(export_to(chosen_folder + "/primero.pdf", true),
           QStringList({"Guardar como PDF", "Documentos PDF (*.pdf)", home_proposal}));
  // The status bar names the file just written.
  QCOMPARE(Frame()->statusBar()->currentMessage(), "Documento PDF guardado en " + chosen_folder + "/primero.pdf");
  QCOMPARE(ReadWholeFile((chosen_folder + "/primero.pdf").toStdString()).substr(0, 5), std::string("%PDF-"));
  // The folder just used.
  QCOMPARE(export_to(chosen_folder + "/segundo.pdf").value(2), chosen_proposal);

  // A declaration just generated, then shown by Consultar; "Nuevo" forgets it.
  GenerateWithScriptedAnswers(ui, testing::BuildDeclarationDocument(testing::MakeFilledDeclaration(2)));
  // Right after generation, the proposal is the declaration's path plus ".pdf".
  QCOMPARE(export_to(chosen_folder + "/tercero.pdf").value(2), generated_proposal);
  ui->AnswerFile(DeclarationPath());
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  Frame()->Action(Command::kFileOpen)->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kLoadTimeout);
  // The same proposal holds while Consultar shows the declaration.
  QCOMPARE(export_to(chosen_folder + "/cuarto.pdf").value(2), generated_proposal);
  Frame()->Action(Command::kFileNew)->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, kLoadTimeout);
  // After Nuevo, the proposal returns to the last folder used.
  QCOMPARE(export_to(chosen_folder + "/quinto.pdf").value(2), chosen_proposal);
  QCOMPARE(testing::DirectoryEntries(chosen_folder.toStdString()),
           std::vector<std::string>({"cuarto.pdf", "primero.pdf", "quinto.pdf", "segundo.pdf", "tercero.pdf"}));
  // The exports give no messages, only status bar text.
  QCOMPARE(ui->messages.size(), std::size_t{1});  // the confirmation of Generar
}

// The disk fills while the PDF is written: the earlier file stays whole and
// no partial file is left beside it.
void MainWindowTest::failedPdfWriteKeepsTheEarlierFile() {
  // Only ShowMessage is overridden, dropping the limit at the first message; the limit itself is
  // set from the status handler below.
  class FillingDisk : public ScriptedUserInterface {
   public:
    using ScriptedUserInterface::ScriptedUserInterface;
    void ShowMessage(const std::string& caption, const std::string& text) override {
      full_disk.reset();
      ScriptedUserInterface::ShowMessage(caption, text);
    }
    std::unique_ptr<testing::FileSizeLimit> full_disk;
  };
  auto owned = std::make_unique<FillingDisk>(dir_->str() + "/");
  FillingDisk* ui = owned.get();
  View()->SetUserInterface(std::move(owned));
  const std::string path = dir_->str() + "/formulario.pdf";
  // The earlier file that a failed export must leave as it is.
  testing::WriteWholeFile(path, "earlier");

  QSignalSpy finished(View(), &CFormularioView::PdfFinished);
  // The disk is full from the moment the file is written.
  connect(View(), &CFormularioView::StatusMessage, View(), [ui](const QString& text) {
    if (text == "Guardando el documento PDF...") ui->full_disk = std::make_unique<testing::FileSizeLimit>(100);
  });
  // Called directly, so no file dialog takes part.
  View()->ExportarPdf(QString::fromStdString(path));
  QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kLoadTimeout);
  // The limit is dropped before the results are read back.
  ui->full_disk.reset();
  QCOMPARE(finished.at(0).at(0).toBool(), false);
  QCOMPARE(ui->messages.size(), std::size_t{1});
  QCOMPARE(ui->messages[0].caption, std::string("Vordex7021"));
  QCOMPARE(QString::fromStdString(ui->messages[0].text),
           QString("Error:\nNo pudo guardarse el documento PDF; un archivo anterior queda como estaba."));
  QCOMPARE(ReadWholeFile(path), std::string("earlier"));
  // The earlier file is intact and nothing else is left in the directory.
  QCOMPARE(testing::DirectoryEntries(dir_->str()), std::vector<std::string>{"formulario.pdf"});
}

}  // namespace vordex

// Settings in a temporary directory, the res scheme and the application come first, then Qt Test
// runs every test slot.
int main(int argc, char* argv[]) { return vordex::testing::RunGuiTests<vordex::MainWindowTest>(argc, argv); }

#include "main_window_test.moc"
