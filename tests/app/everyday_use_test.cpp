// Everyday use of the real main window: the command line, the window's size
// and zoom, the pages reached only through the commands, Spanish throughout,
// files opened by drop and from the recent list, whole accented capitals.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/about_dlg.h"
#include "app/command_line.h"
#include "app/formulario_app.h"
#include "app/main_frame.h"
#include "gui_support.h"
#include "scripted_user_interface.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"
#include "view/directorio_dlg.h"
#include "view/formulario_view.h"
#include "view/formulario_web_view.h"
#include "view/qt_user_interface.h"
#include "view/res_scheme.h"
#include "view/text_conversion.h"
#include "x11_keyboard.h"

Q_DECLARE_METATYPE(vordex::CommandLine::Action)

namespace vordex {
namespace {

namespace fs = std::filesystem;
using testing::AnswerNextDialog;
using testing::Evaluate;
using testing::JsString;

constexpr int kLoadTimeout = 60'000;

// Where the screenshots go for a person to look at.
QString ScreenshotPath(const QString& name) { return QDir::temp().filePath("vordex7021-" + name + ".png"); }

struct SeenMessage {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

}  // namespace

class EverydayUseTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void commandLineOptions_data();
  void commandLineOptions();
  void fileOnTheCommandLine_data();
  void fileOnTheCommandLine();
  void restoredWindowHasAUsefulRememberedSize();
  void zoomKeysWheelAndMemory();
  void nuevoShowsTheTopOfTheForm();
  void noNavigationFromMenusOrMouseButtons();
  void capitalsShowTheirAccentsWhole();
  void qtDialogsSpeakSpanish();
  void dialogsHaveAFixedSize();
  void lockPanesShowOnlyLocksThatAreOn();
  void droppedFileIsConsulted();
  void recentFilesInArchivo();

 private:
  CMainFrame* Frame() const { return app_->MainFrame(); }
  CFormularioView* View() const { return Frame()->View(); }
  QWebEnginePage* Page() const { return View()->Page(); }
  // Starts the application as the command line asks and waits for its page.
  void Start(const CommandLine& command_line = {});
  void ActivateFrame();
  // A sealed declaration of `name` below the temporary directory.
  std::string WriteDeclaration(const std::string& file, const std::string& name);
  // Waits for the next page load; false when it did not come or failed.
  bool WaitForLoad(QSignalSpy& loaded);
  // Every message box is read and closed.
  void RecordMessages();

  std::unique_ptr<CFormularioApp> app_;
  std::unique_ptr<testing::TemporaryDirectory> dir_;
  std::shared_ptr<QList<SeenMessage>> messages_;
};

void EverydayUseTest::init() {
  testing::ClearSettings();
  dir_ = std::make_unique<testing::TemporaryDirectory>();
  messages_ = std::make_shared<QList<SeenMessage>>();
}

void EverydayUseTest::cleanup() {
  testing::ForgetPendingAnswers();
  app_.reset();
  dir_.reset();
}

void EverydayUseTest::Start(const CommandLine& command_line) {
  app_ = std::make_unique<CFormularioApp>();
  QVERIFY(app_->InitInstance(command_line));
  // The page loads once the event loop runs.
  QSignalSpy page_loaded(Page(), &QWebEnginePage::loadFinished);
  QTRY_VERIFY_WITH_TIMEOUT(!Page()->isLoading() && page_loaded.count() >= 1, kLoadTimeout);
  ActivateFrame();
}

void EverydayUseTest::ActivateFrame() {
  Frame()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(Frame()));
}

std::string EverydayUseTest::WriteDeclaration(const std::string& file, const std::string& name) {
  testing::TestDeclaration declaration;
  declaration.name = name;
  std::string sealed;
  if (SealDeclaration(testing::BuildDeclarationDocument(declaration), sealed) != 0) return {};
  const std::string path = dir_->str() + "/" + file;
  testing::WriteWholeFile(path, sealed);
  return path;
}

bool EverydayUseTest::WaitForLoad(QSignalSpy& loaded) {
  if (!QTest::qWaitFor([&] { return loaded.count() > 0; }, kLoadTimeout)) return false;
  return loaded.last().at(0).toBool();
}

void EverydayUseTest::RecordMessages() {
  AnswerNextDialog<QMessageBox>(
      [messages = messages_](QMessageBox* box) {
        *messages << SeenMessage{box->windowTitle(), box->text(), box->icon()};
        box->buttons().constFirst()->click();
      },
      false);
}

void EverydayUseTest::commandLineOptions_data() {
  using Action = CommandLine::Action;
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<Action>("action");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("output");
  QTest::newRow("nothing") << QStringList{} << Action::kStart << "" << "";
  QTest::newRow("file") << QStringList{"ZEP-1"} << Action::kConsultar << "ZEP-1" << "";
  QTest::newRow("--modificar") << QStringList{"--modificar", "a/ZEP-1"} << Action::kModificar << "a/ZEP-1" << "";
  QTest::newRow("file first") << QStringList{"ZEP-1", "--modificar"} << Action::kModificar << "ZEP-1" << "";
  QTest::newRow("--pdf") << QStringList{"--pdf", "out.pdf", "ZEP-1"} << Action::kPdf << "ZEP-1" << "out.pdf";
  QTest::newRow("-- then a dash") << QStringList{"--", "-raro"} << Action::kConsultar << "-raro" << "";
  QTest::newRow("--help wins") << QStringList{"ZEP-1", "--help"} << Action::kHelp << "" << "";
  QTest::newRow("--version") << QStringList{"--version"} << Action::kVersion << "" << "";
  QTest::newRow("unknown") << QStringList{"--imprimir"} << Action::kError << "" << "";
  QTest::newRow("two files") << QStringList{"a", "b"} << Action::kError << "" << "";
  QTest::newRow("--modificar alone") << QStringList{"--modificar"} << Action::kError << "" << "";
  QTest::newRow("--pdf without file") << QStringList{"--pdf", "out.pdf"} << Action::kError << "" << "";
  QTest::newRow("--pdf without output") << QStringList{"--pdf"} << Action::kError << "" << "";
  QTest::newRow("--pdf and --modificar") << QStringList{"--modificar", "--pdf", "o", "f"} << Action::kError << ""
                                         << "";
  QTest::newRow("empty name") << QStringList{""} << Action::kError << "" << "";
}

void EverydayUseTest::commandLineOptions() {
  QFETCH(QStringList, arguments);
  QFETCH(CommandLine::Action, action);
  QFETCH(QString, file);
  QFETCH(QString, output);
  std::vector<std::string> list;
  for (const QString& argument : arguments) list.push_back(argument.toStdString());
  const CommandLine result = ParseCommandLine(list);
  QCOMPARE(result.action, action);
  QCOMPARE(QString::fromStdString(result.file), file);
  QCOMPARE(QString::fromStdString(result.output), output);
  QCOMPARE(result.error.empty(), action != CommandLine::Action::kError);
}

void EverydayUseTest::fileOnTheCommandLine_data() {
  QTest::addColumn<int>("action");
  QTest::addColumn<bool>("exists");
  QTest::addColumn<bool>("scripts");
  QTest::newRow("consultation") << static_cast<int>(CommandLine::Action::kConsultar) << true << false;
  QTest::newRow("modification") << static_cast<int>(CommandLine::Action::kModificar) << true << true;
  QTest::newRow("vanished file") << static_cast<int>(CommandLine::Action::kConsultar) << false << true;
}

// FILE and --modificar FILE start with the page of Consultar or Modificar, a
// file that cannot be read with the flow's message over the blank form.
void EverydayUseTest::fileOnTheCommandLine() {
  QFETCH(int, action);
  QFETCH(bool, exists);
  QFETCH(bool, scripts);
  RecordMessages();
  CommandLine command_line;
  command_line.action = static_cast<CommandLine::Action>(action);
  command_line.file = exists ? WriteDeclaration("ZEP-123", "BEBIDAS DEL VALLE") : dir_->str() + "/ZEP-none";
  Start(command_line);
  QVERIFY(Frame()->isMaximized());
  QTRY_COMPARE_WITH_TIMEOUT(Page()->url(), exists ? GeneratedPageUrl() : BlankPageUrl(), kLoadTimeout);
  QTRY_VERIFY_WITH_TIMEOUT(!Page()->isLoading(), kLoadTimeout);
  QCOMPARE(Page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled), scripts);
  if (exists) {
    const QString shown = Evaluate(Page(),
                                   "document.body.innerText + Array.from(document.querySelectorAll('input'))"
                                   ".map(function (i) { return i.value; }).join(' ')",
                                   QWebEngineScript::ApplicationWorld)
                              .toString();
    QVERIFY(shown.contains("BEBIDAS DEL VALLE"));
    QCOMPARE(Frame()->RecentFiles(), QStringList{QString::fromStdString(command_line.file)});
  } else {
    QTRY_COMPARE(messages_->size(), 1);
    QCOMPARE(messages_->first().text, QString("Error:\nNo pudo leerse el archivo seleccionado."));
    QCOMPARE(messages_->first().icon, QMessageBox::Warning);
    QVERIFY(Frame()->RecentFiles().isEmpty());
  }
}

// Restoring the maximised window gives about 80 % of the screen, centred, the
// first time; later the size the user left. The window still starts maximised.
void EverydayUseTest::restoredWindowHasAUsefulRememberedSize() {
  Start();
  QVERIFY(Frame()->isMaximized());
  const QRect available = Frame()->screen()->availableGeometry();
  Frame()->showNormal();
  QTRY_VERIFY(!Frame()->isMaximized());
  const QRect normal = Frame()->geometry();
  QVERIFY2(normal.width() >= available.width() * 3 / 4 && normal.height() >= available.height() * 3 / 4,
           qPrintable(QString("%1x%2 of %3x%4").arg(normal.width()).arg(normal.height())
                          .arg(available.width()).arg(available.height())));
  QVERIFY(normal.width() < available.width() && normal.height() < available.height());
  QVERIFY(qAbs(normal.center().x() - available.center().x()) <= 2);
  QVERIFY(qAbs(normal.center().y() - available.center().y()) <= 2);
  QVERIFY(Frame()->grab().save(ScreenshotPath("restored")));

  // The user's size and the hidden toolbar are kept for the next run.
  Frame()->setGeometry(QRect(available.topLeft() + QPoint(40, 30), QSize(620, 410)));
  Frame()->Action(Command::kViewToolbar)->trigger();
  QTRY_COMPARE(Frame()->geometry().size(), QSize(620, 410));
  Frame()->close();
  app_.reset();

  Start();
  QVERIFY(Frame()->isMaximized());
  QVERIFY(!Frame()->ToolBar()->isVisible());
  QVERIFY(!Frame()->Action(Command::kViewToolbar)->isChecked());
  Frame()->showNormal();
  QTRY_COMPARE(Frame()->geometry().size(), QSize(620, 410));
}

// Acercar, Alejar and Tamaño normal by their keys (also in a page field) and
// Ctrl+wheel, on every page kind; the zoom is kept for the next run.
void EverydayUseTest::zoomKeysWheelAndMemory() {
  Start();
  QCOMPARE(View()->Zoom(), 1.0);
  Evaluate(Page(), "document.C.c3.focus(); true");
  QTRY_VERIFY(QApplication::focusWidget() != nullptr);
  auto press = [](QKeyCombination keys) {
    QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
  };
  press(Qt::CTRL | Qt::Key_Plus);
  QCOMPARE(View()->Zoom(), 1.1);
  QTRY_COMPARE(Page()->zoomFactor(), 1.1);
  press(Qt::CTRL | Qt::Key_Minus);
  press(Qt::CTRL | Qt::Key_Minus);
  QCOMPARE(View()->Zoom(), 0.9);
  press(Qt::CTRL | Qt::Key_0);
  QCOMPARE(View()->Zoom(), 1.0);
  QCOMPARE(Evaluate(Page(), "document.C.c3.value").toString(), QString());  // the keys typed nothing

  // Ctrl+wheel over the page.
  QWidget* surface = View()->WebView()->focusProxy();
  QVERIFY(surface != nullptr);
  const QPoint at(surface->width() / 2, surface->height() / 2);
  for (int i = 0; i < 3; ++i) {
    QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
  }
  QCOMPARE(View()->Zoom(), 0.75);
  Frame()->Action(Command::kViewZoomOut)->trigger();
  Frame()->Action(Command::kViewZoomOut)->trigger();
  QCOMPARE(View()->Zoom(), 0.5);
  QTRY_COMPARE(Page()->zoomFactor(), 0.5);
  // At half size a whole annex row fits a window 1400 pixels wide.
  const double row_width =
      Evaluate(Page(), "document.getElementById('f11c20').closest('tr').getBoundingClientRect().width",
               QWebEngineScript::ApplicationWorld)
          .toDouble();
  QVERIFY(row_width > 0);
  QVERIFY2(row_width * View()->Zoom() <= 1400 - 20, qPrintable(QString::number(row_width)));
  Evaluate(Page(), "window.scrollTo(0, 0); true", QWebEngineScript::ApplicationWorld);
  QTest::qWait(200);
  QVERIFY(View()->grab().save(ScreenshotPath("zoomed-out")));

  // Kept for a consultation page and for the next run.
  View()->SetUserInterface(std::make_unique<testing::ScriptedUserInterface>(dir_->str()));
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  QVERIFY(View()->AbrirArchivo(OpenMode::kConsultar, WriteDeclaration("ZEP-1", "ZOOM")));
  QVERIFY(WaitForLoad(loaded));
  QCOMPARE(Page()->zoomFactor(), 0.5);
  Frame()->close();
  app_.reset();
  Start();
  QCOMPARE(View()->Zoom(), 0.5);
  QTRY_COMPARE(Page()->zoomFactor(), 0.5);
}

// "Nuevo" shows the blank form from its top, wherever the old page was scrolled.
void EverydayUseTest::nuevoShowsTheTopOfTheForm() {
  Start();
  Evaluate(Page(), "document.C.c3.value = 'ESCRITO'; window.scrollTo(0, 1500); true");
  QTRY_VERIFY(Evaluate(Page(), "window.scrollY").toInt() > 1000);
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  Frame()->Action(Command::kFileNew)->trigger();
  QVERIFY(WaitForLoad(loaded));
  QCOMPARE(Evaluate(Page(), "document.C.c3.value").toString(), QString());
  QTest::qWait(300);
  QCOMPARE(Evaluate(Page(), "window.scrollY", QWebEngineScript::ApplicationWorld).toInt(), 0);
}

// The pages are reached only through the commands: no context menu offers
// Back, Forward, Reload, Save page or View source, and neither the mouse's
// back button nor Alt+Left takes the view back to the blank form.
void EverydayUseTest::noNavigationFromMenusOrMouseButtons() {
  Start();
  View()->SetUserInterface(std::make_unique<testing::ScriptedUserInterface>(dir_->str()));
  const std::string file = WriteDeclaration("ZEP-1", "MENUS");
  const QList<QAction*> navigation = {
      Page()->action(QWebEnginePage::Back),     Page()->action(QWebEnginePage::Forward),
      Page()->action(QWebEnginePage::Reload),   Page()->action(QWebEnginePage::SavePage),
      Page()->action(QWebEnginePage::ViewSource)};

  // Right clicks on the page and in a field of each page kind.
  struct Case {
    const char* what;
    std::optional<OpenMode> mode;
    const char* element;  // a CSS selector
    bool menu;            // a menu opens (with editing actions only)
  };
  const Case cases[] = {
      {"blank form, field", std::nullopt, "[name=c3]", true},
      {"consultation, page", OpenMode::kConsultar, "table", false},
      {"modification, page", OpenMode::kModificar, "table", false},
      {"modification, field", OpenMode::kModificar, "[name=c3]", true},
  };
  for (const Case& c : cases) {
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    if (c.mode) {
      QVERIFY(View()->AbrirArchivo(*c.mode, file));
      QVERIFY(WaitForLoad(loaded));
    }
    const QVariantList rect = Evaluate(Page(),
                                       QStringLiteral("(function () { var e = document.querySelector(%1);"
                                                      " e.scrollIntoView(); var r = e.getBoundingClientRect();"
                                                      " return [r.left + 5, r.top + r.height / 2]; })()")
                                           .arg(JsString(c.element)),
                                       QWebEngineScript::ApplicationWorld)
                                  .toList();
    QCOMPARE(rect.size(), 2);
    const double zoom = Page()->zoomFactor();
    const QPoint at(qRound(rect[0].toDouble() * zoom), qRound(rect[1].toDouble() * zoom));
    QWidget* surface = View()->WebView()->focusProxy();
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, at);
    QMenu* menu = nullptr;
    // Where no menu is expected, the wait runs out; the comparison below judges.
    (void)QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
                    c.menu ? 5000 : 1000);
    QCOMPARE(menu != nullptr, c.menu);
    if (menu != nullptr) {
      QVERIFY(!menu->actions().isEmpty());
      for (QAction* action : menu->actions()) QVERIFY2(!navigation.contains(action), qPrintable(action->text()));
      QVERIFY(menu->actions().contains(Page()->action(QWebEnginePage::SelectAll)));
      menu->close();
    }
  }

  // The mouse's back button and the back keys on a consultation page opened
  // after the blank form: the page stays, nothing is loaded.
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  QVERIFY(View()->AbrirArchivo(OpenMode::kConsultar, file));
  QVERIFY(WaitForLoad(loaded));
  QVERIFY(!Page()->history()->canGoBack());
  QSignalSpy started(Page(), &QWebEnginePage::loadStarted);
  QWidget* surface = View()->WebView()->focusProxy();
  QTest::mouseClick(surface, Qt::BackButton, Qt::NoModifier, QPoint(50, 50));
  QTest::keyClick(surface, Qt::Key_Left, Qt::AltModifier);
  QTest::keyClick(surface, Qt::Key_Back);
  Page()->triggerAction(QWebEnginePage::Back);
  QTest::qWait(500);
  QCOMPARE(started.count(), 0);
  QCOMPARE(Page()->url(), GeneratedPageUrl());
  QVERIFY(!Page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
}

// Accented capitals show whole in the name field of the blank and the
// modification page: the ink of "ÑANDÚ" in the field is as tall as the same
// text drawn with the field's font where nothing can cut it.
void EverydayUseTest::capitalsShowTheirAccentsWhole() {
  Start();
  View()->SetUserInterface(std::make_unique<testing::ScriptedUserInterface>(dir_->str()));
  // The name of the issue, and every accented capital of Windows-1252 with
  // the letters that reach lowest.
  const QString names[] = {
      FromWindows1252("BEBIDAS \xD1" "AND\xDA S.A."),
      FromWindows1252("\xC0\xC1\xC2\xC3\xC4\xC5\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5\xD6"
                      "\xD9\xDA\xDB\xDC\xDD\x8A\x8E\x9F gjpqy\xFF\xE7"),
  };
  for (const bool modification : {false, true}) {
    for (const QString& name : names) {
      if (modification) {
        QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
        QVERIFY(View()->AbrirArchivo(OpenMode::kModificar, WriteDeclaration("ZEP-1", ToWindows1252(name))));
        QVERIFY(WaitForLoad(loaded));
      } else {
        Evaluate(Page(), "document.C.c3.value = " + JsString(name) + "; true");
      }
      // The field, and a twin of its text with the same font, free to draw its whole ink.
      const QString js = QStringLiteral(
          "(function () {"
          " var field = document.querySelector('[name=c3]');"
          " field.scrollIntoView({block: 'center'});"
          " var s = getComputedStyle(field);"
          " var twin = document.body.appendChild(document.createElement('div'));"
          " twin.id = 'twin'; twin.textContent = field.value;"
          " twin.style.cssText = 'position: fixed; left: 0; top: 0; padding: 40px; background: white;"
          " white-space: pre; line-height: 3; z-index: 9; font: ' + s.font + '; color: black';"
          " var r = field.getBoundingClientRect(); var t = twin.getBoundingClientRect();"
          " return [r.left, r.top, r.width, r.height, t.left, t.top, t.width, t.height, s.font];"
          "})()");
      const QVariantList boxes = Evaluate(Page(), js, QWebEngineScript::ApplicationWorld).toList();
      QCOMPARE(boxes.size(), 9);
      QTest::qWait(300);
      const double zoom = Page()->zoomFactor();
      const QImage shot = View()->WebView()->grab().toImage();
      auto area = [&](int first) {
        return QRectF(boxes[first].toDouble() * zoom, boxes[first + 1].toDouble() * zoom,
                      boxes[first + 2].toDouble() * zoom, boxes[first + 3].toDouble() * zoom)
            .toAlignedRect()
            .intersected(shot.rect())
            .adjusted(3, 3, -3, -3);  // not the field's frame, not the page next to the twin
      };
      // The first and last rows holding dark ink inside a rectangle.
      auto ink_rows = [&](const QRect& area) {
        int first = -1, last = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
          for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 110) {
              if (first < 0) first = y;
              last = y;
              break;
            }
          }
        }
        return std::pair{first, last};
      };
      const auto [field_top, field_bottom] = ink_rows(area(0));
      const auto [twin_top, twin_bottom] = ink_rows(area(4));
      const QString what = modification ? "modification" : "blank";
      if (name == names[0]) shot.save(ScreenshotPath("name-" + what));
      QVERIFY2(field_top >= 0 && twin_top >= 0, qPrintable(what));
      // Edge smoothing may differ by a row between the two drawings; a cut accent
      // loses three or more.
      QVERIFY2(qAbs((field_bottom - field_top) - (twin_bottom - twin_top)) <= 1,
               qPrintable(QString("%1, %2: ink %3 px high in the field, %4 px whole; font %5")
                              .arg(what, name)
                              .arg(field_bottom - field_top + 1)
                              .arg(twin_bottom - twin_top + 1)
                              .arg(boxes[8].toString())));
      Evaluate(Page(), "document.getElementById('twin').remove(); true", QWebEngineScript::ApplicationWorld);
    }
  }
}

// Qt's own dialogs speak Spanish: the file chooser's buttons, a message box's.
void EverydayUseTest::qtDialogsSpeakSpanish() {
  Start();
  auto buttons = std::make_shared<QStringList>();
  AnswerNextDialog<QFileDialog>([buttons](QFileDialog* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) *buttons << button->text();
    dialog->reject();
  });
  Frame()->Action(Command::kFileOpen)->trigger();
  QTRY_VERIFY(!buttons->isEmpty());
  QVERIFY2(buttons->contains("&Abrir") && buttons->contains("Cancelar"), qPrintable(buttons->join('|')));

  QFileDialog folders(Frame(), "Seleccione un folder");
  folders.setFileMode(QFileDialog::Directory);
  folders.setOption(QFileDialog::ShowDirsOnly, true);
  auto labels = std::make_shared<QStringList>();
  AnswerNextDialog<QFileDialog>([labels](QFileDialog* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) *labels << label->text();
    dialog->reject();
  });
  folders.exec();
  QVERIFY2(labels->join('|').contains("Carpeta") || labels->join('|').contains("Directorio"),
           qPrintable(labels->join('|')));
}

// The About box and "Directorio Destino" keep their size and have neither a
// minimise nor a maximise button.
void EverydayUseTest::dialogsHaveAFixedSize() {
  Start();
  CAboutDlg about(Frame());
  CDirectorioDlg directorio("/tmp/", Frame());
  for (QDialog* dialog : {static_cast<QDialog*>(&about), static_cast<QDialog*>(&directorio)}) {
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    dialog->close();
  }
}

// "MAY" shows while Caps Lock is on, nothing while it is off; where the
// platform cannot tell (not X11), the panes stay empty.
void EverydayUseTest::lockPanesShowOnlyLocksThatAreOn() {
  Start();
  const std::vector<QLabel*>& panes = Frame()->LockPanes();
  QCOMPARE(panes.size(), std::size_t{3});
  if (!testing::SetCapsLock(true)) {
    for (QLabel* pane : panes) QCOMPARE(pane->text(), QString());
    return;
  }
  QTRY_COMPARE(panes[0]->text(), QString("MAY"));
  testing::SetCapsLock(false);
  QTRY_COMPARE(panes[0]->text(), QString());
}

// A file dropped on the window is consulted.
void EverydayUseTest::droppedFileIsConsulted() {
  Start();
  View()->SetUserInterface(std::make_unique<testing::ScriptedUserInterface>(dir_->str()));
  const QString file = QString::fromStdString(WriteDeclaration("ZEP-7", "SOLTADO"));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  QWidget* surface = View()->WebView()->focusProxy();
  const QPoint at(surface->width() / 2, surface->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &enter);
  QVERIFY(enter.isAccepted());
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &drop);
  QVERIFY(drop.isAccepted());
  QVERIFY(WaitForLoad(loaded));
  QCOMPARE(Page()->url(), GeneratedPageUrl());
  QVERIFY(!Page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
  QVERIFY(Evaluate(Page(), "document.body.innerText", QWebEngineScript::ApplicationWorld)
              .toString()
              .contains("SOLTADO"));
}

// "Archivo" lists the last four files opened or generated, newest first, as
// "&1 name"; choosing one consults it; a vanished one gets the flow's message
// and leaves the list. The list is kept for the next run.
void EverydayUseTest::recentFilesInArchivo() {
  Start();
  auto* ui = new testing::ScriptedUserInterface(dir_->str());
  View()->SetUserInterface(std::unique_ptr<UserInterface>(ui));
  QStringList files;
  for (int i = 1; i <= 5; ++i) {
    files << QString::fromStdString(WriteDeclaration("ZEP-" + std::to_string(i), "EMPRESA " + std::to_string(i)));
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    ui->AnswerFile(files.last().toStdString());
    Frame()->Action(i % 2 == 0 ? Command::kFileUpdate : Command::kFileOpen)->trigger();
    QVERIFY(WaitForLoad(loaded));
  }
  QCOMPARE(Frame()->RecentFiles(), QStringList({files[4], files[3], files[2], files[1]}));
  QCOMPARE(Frame()->RecentFileAction(0)->text(), QString("&1 ZEP-5"));
  QCOMPARE(Frame()->RecentFileAction(3)->text(), QString("&4 ZEP-2"));
  QVERIFY(Frame()->RecentFileAction(3)->isVisible());
  // In the menu, above "Salir".
  const QList<QAction*> archivo = Frame()->Action(Command::kAppExit)->associatedObjects().isEmpty()
                                      ? QList<QAction*>()
                                      : qobject_cast<QMenu*>(Frame()->Action(Command::kAppExit)
                                                                 ->associatedObjects().constFirst())->actions();
  QVERIFY(archivo.indexOf(Frame()->RecentFileAction(3)) < archivo.indexOf(Frame()->Action(Command::kAppExit)));

  // Choosing the third consults it and puts it first.
  QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
  Frame()->RecentFileAction(2)->trigger();
  QVERIFY(WaitForLoad(loaded));
  QVERIFY(!Page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
  QVERIFY(Evaluate(Page(), "document.body.innerText", QWebEngineScript::ApplicationWorld)
              .toString()
              .contains("EMPRESA 3"));
  QCOMPARE(Frame()->RecentFiles(), QStringList({files[2], files[4], files[3], files[1]}));

  // A vanished file.
  QVERIFY(QFile::remove(files[4]));
  Frame()->RecentFileAction(1)->trigger();
  QCOMPARE(ui->messages.size(), std::size_t{1});
  QCOMPARE(ui->messages[0].text, std::string("Error:\nNo pudo leerse el archivo seleccionado."));
  QCOMPARE(Frame()->RecentFiles(), QStringList({files[2], files[3], files[1]}));
  QVERIFY(!Frame()->RecentFileAction(3)->isVisible());

  app_.reset();
  Start();
  QCOMPARE(Frame()->RecentFiles(), QStringList({files[2], files[3], files[1]}));
  QCOMPARE(Frame()->RecentFileAction(0)->text(), QString("&1 ZEP-3"));
}

}  // namespace vordex

int main(int argc, char* argv[]) { return vordex::testing::RunGuiTests<vordex::EverydayUseTest>(argc, argv); }

#include "everyday_use_test.moc"
