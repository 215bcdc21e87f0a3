/*
 * Checks ResolveResAddress against a table of address forms, then checks through PageHarness what
 * the res scheme serves to a live page. That covers the style sheet and scripts, the blank page,
 * failures on unknown addresses, the encoding and replacement of the generated page, and a page of
 * several megabytes. The last group tests the harness itself: Eval's values and error texts,
 * recorded alerts and console errors, document-creation scripts, and loading with page scripts
 * turned off.
 */
#include "view/res_scheme.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QWebEngineSettings>

#include "view/gtest_qt_printers.h"
#include "view/page_harness.h"

namespace vordex {
namespace {

using testing::PageHarness;
using Kind = ResAddress::Kind;

TEST(ResolveResAddressTest, NamesResourcesAndTheGeneratedPage) {
  // Each row pairs an address with the ResAddress it must give; an empty expected value means the
  // address is not recognised.
  const struct {
    const char* url;
    ResAddress expected;
  } cases[] = {
      {"res://Vordex7021.exe/131", {Kind::kResource, 131}},
      {"res://vordex7021.exe/136", {Kind::kResource, 136}},
      // What the pages write, and what the engine hands over for it.
      {"res://Vordex7021.exe/#23/#132", {Kind::kResource, 132}},
      {"res://vordex7021.exe/#23/%23133", {Kind::kResource, 133}},
      {"res://VORDEX7021.EXE/#23/#131", {Kind::kResource, 131}},
      {"res://vordex7021.exe#23/#134", {Kind::kResource, 134}},
      {"res://vordex7021.exe/135#23/#132", {Kind::kResource, 135}},  // path first
      {"res://vordex7021.exe/pagina", {Kind::kGeneratedPage}},
      {"res://vordex7021.exe/pagina?x=1#abc", {Kind::kGeneratedPage}},
      // Unknown.
      {"res://vordex7021.exe/130", {}},
      {"res://vordex7021.exe/137", {}},
      {"res://vordex7021.exe/#23/#137", {}},
      {"res://vordex7021.exe/#24/#132", {}},
      {"res://vordex7021.exe/#23/132", {}},
      {"res://vordex7021.exe/#23/#132/x", {}},
      {"res://vordex7021.exe/#23", {}},
      {"res://vordex7021.exe/", {}},
      {"res://vordex7021.exe/+131", {}},
      {"res://vordex7021.exe/131x", {}},
      {"res://vordex7021.exe/131/", {}},
      {"res://vordex7021.exe/99999999999999999999", {}},
      {"res://vordex7021.exe/PAGINA", {}},
      {"res://other.exe/131", {}},
      {"res:///131", {}},
      {"file://vordex7021.exe/131", {}},
  };
  // The address goes into the failure message so a failing row names itself.
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveResAddress(QUrl(QString::fromLatin1(c.url))), c.expected) << c.url;
  }
}

TEST(ResSchemeTest, ServesTheStyleSheetAndScriptsAtThePagesAddresses) {
  // Each element reports whether its address loaded; a script of the wrong
  // type would be refused and report an error.
  const QByteArray page =
      "<html><head><script>var loaded = [], failed = [];</script>"
      "<link rel='stylesheet' href='res://Vordex7021.exe/#23/#132' type='text/css'"
      " onload='loaded.push(132)' onerror='failed.push(132)'>"
      "<script src='res://Vordex7021.exe/#23/#133' onload='loaded.push(133)' onerror='failed.push(133)'></script>"
      "<script src='res://Vordex7021.exe/#23/#134' onload='loaded.push(134)' onerror='failed.push(134)'></script>"
      "<script src='res://Vordex7021.exe/#23/#135' onload='loaded.push(135)' onerror='failed.push(135)'></script>"
      "<script src='res://Vordex7021.exe/#23/#136' onload='loaded.push(136)' onerror='failed.push(136)'></script>"
      "<script src='res://Vordex7021.exe/#23/#137' onload='loaded.push(137)' onerror='failed.push(137)'></script>"
      "<script src='res://Vordex7021.exe/#24/#133' onload='loaded.push(24)' onerror='failed.push(24)'></script>"
      "</head><body></body></html>";
  PageHarness harness;
  ASSERT_TRUE(harness.LoadGeneratedPage(page)) << harness.last_error().toStdString();
  // sort() compares as text, which matches numeric order here because all five numbers have three
  // digits.
  EXPECT_EQ(harness.EvalJson("loaded.sort()"), QJsonArray({132, 133, 134, 135, 136}));
  // failed holds 137 and 24, and text order puts "137" before "24".
  EXPECT_EQ(harness.EvalJson("failed.sort()"), QJsonArray({137, 24}));
  // A non-empty rule list shows the style sheet was parsed, not only fetched.
  EXPECT_GT(harness.Eval("document.styleSheets[0].cssRules.length").toInt(), 0);
}

TEST(ResSchemeTest, LoadsTheBlankPageAtBothForms) {
  PageHarness harness;
  // With scripts off, Eval runs in the isolated world, which still reads the document's title and
  // character set.
  harness.SetPageScriptsEnabled(false);
  // The plain path form and the #23/# form of the same address must give the same document.
  for (const QUrl& url : {BlankPageUrl(), QUrl("res://Vordex7021.exe/#23/#131")}) {
    ASSERT_TRUE(harness.Load(url)) << url.toString().toStdString();
    EXPECT_EQ(harness.Eval("document.title").toString(), "Formulario ZEP-No. 7021");
    EXPECT_EQ(harness.Eval("document.characterSet").toString(), "windows-1252");
  }
}

TEST(ResSchemeTest, UnknownAddressesFailAndThePageCarriesOn) {
  PageHarness harness;
  for (const char* url : {"res://vordex7021.exe/999", "res://vordex7021.exe/#23/#999",
                          "res://other.exe/131", "res://vordex7021.exe/pagina"}) {
    // The last address is the generated page, which fails because this harness has not set one.
    EXPECT_FALSE(harness.Load(QUrl(url))) << url;  // no generated page yet
  }
  // A later load on the same harness still works after the failures.
  EXPECT_TRUE(harness.LoadBlankPage());
}

TEST(ResSchemeTest, GeneratedPageIsWindows1252) {
  PageHarness harness;
  // ó, €, Ñ and the typographic quotes as single bytes.
  ASSERT_TRUE(harness.LoadGeneratedPage("<p id='t'>\xF3\x80\xD1\x93\x94</p>"));
  // The expected text is written as UTF-8 bytes. Matching it shows the served single bytes were
  // read as windows-1252.
  EXPECT_EQ(harness.Eval("document.getElementById('t').textContent").toString(),
            QString::fromUtf8("\xC3\xB3\xE2\x82\xAC\xC3\x91\xE2\x80\x9C\xE2\x80\x9D"));
}

TEST(ResSchemeTest, GeneratedPageIsReplacedOnTheNextLoad) {
  PageHarness harness;
  ASSERT_TRUE(harness.LoadGeneratedPage("<p id='t'>first</p>"));
  // Both loads use the same generated-page address, so this shows that the newer content is what
  // gets served there.
  ASSERT_TRUE(harness.LoadGeneratedPage("<p id='t'>second</p>"));
  EXPECT_EQ(harness.Eval("document.getElementById('t').textContent").toString(), "second");
}

TEST(ResSchemeTest, LoadsGeneratedPagesOfManyMegabytes) {
  // Well above the size at which setHtml gives up.
  QByteArray page = "<html><body><table>";
  // Each row is about 110 bytes, so 30,000 rows pass three megabytes, as the assertion below
  // confirms.
  const int rows = 30'000;
  for (int r = 1; r <= rows; ++r) {
    page += "<tr><td>" + QByteArray::number(r) + "</td><td>" + QByteArray(80, 'x') + "</td></tr>\n";
  }
  page += "</table><p id='end'>\xF3</p></body></html>";
  ASSERT_GT(page.size(), 3'000'000);
  PageHarness harness;
  harness.SetPageScriptsEnabled(false);
  ASSERT_TRUE(harness.LoadGeneratedPage(page)) << harness.last_error().toStdString();
  EXPECT_EQ(harness.Eval("document.getElementsByTagName('tr').length").toInt(), rows);
  // The final byte checks that the encoding still holds at the end of a large page.
  EXPECT_EQ(harness.Eval("document.getElementById('end').textContent").toString(), QString(QChar(0xF3)));
}

// --- the harness itself -------------------------------------------------------

TEST(PageHarnessTest, EvalGivesValuesAndReportsExceptions) {
  PageHarness harness;
  ASSERT_TRUE(harness.LoadGeneratedPage("<script>var answer = 42;</script>"));
  EXPECT_EQ(harness.Eval("answer + 1").toInt(), 43);
  EXPECT_EQ(harness.Eval("'a' + 'b'").toString(), "ab");
  // var inside an indirect eval creates a global, so window.declared sees it. A direct eval inside
  // the wrapper function would have kept it local.
  EXPECT_EQ(harness.Eval("var declared = 'global'; declared").toString(), "global");
  EXPECT_EQ(harness.Eval("window.declared").toString(), "global");
  // The expression is placed inside brackets, so the braces read as an object literal rather than
  // a block.
  EXPECT_EQ(harness.EvalJson("{a: [1, 'x']}"), QJsonObject({{"a", QJsonArray({1, "x"})}}));
  EXPECT_TRUE(harness.last_error().isEmpty());
  // undefined gives an invalid value with no error, unlike a thrown exception.
  EXPECT_FALSE(harness.Eval("undefined").isValid());
  EXPECT_TRUE(harness.last_error().isEmpty());

  EXPECT_FALSE(harness.Eval("undefinedFunction()").isValid());
  EXPECT_TRUE(harness.last_error().contains("ReferenceError")) << harness.last_error().toStdString();
  EXPECT_FALSE(harness.Eval("throw new Error('boom')").isValid());
  EXPECT_TRUE(harness.last_error().contains("boom"));
  // eval throws the syntax error at run time inside the try, so it also comes back as text. The
  // wrapper itself stays valid because the script is passed as a string literal.
  EXPECT_FALSE(harness.Eval("1 +").isValid());
  EXPECT_TRUE(harness.last_error().contains("SyntaxError"));
  // Quotes, backslashes and line ends reach the page unchanged.
  EXPECT_EQ(harness.Eval("'q\"\\\\\\n'.length").toInt(), 4);
}

TEST(PageHarnessTest, RecordsAlertsAndScriptErrorsWithoutDialogs) {
  PageHarness harness;
  ASSERT_TRUE(harness.LoadGeneratedPage(
      "<body onload=\"alert('Error:\\nal cargar')\"><script>missing();</script></body>"));
  // The onload alert is already recorded when Load returns.
  EXPECT_EQ(harness.page()->TakeAlerts(), QStringList{"Error:\nal cargar"});
  // Alerts raised during Eval are recorded in order, and the value is still returned.
  EXPECT_EQ(harness.Eval("alert('uno'); alert('dos'); 7").toInt(), 7);
  EXPECT_EQ(harness.page()->TakeAlerts(), QStringList({"uno", "dos"}));
  EXPECT_TRUE(harness.page()->alerts().isEmpty());
  // The call to the undefined function in the page script is the only error-level console line.
  const QStringList errors = harness.page()->Errors();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("missing is not defined")) << errors[0].toStdString();
}

TEST(PageHarnessTest, DocumentCreationScriptsRunBeforeThePageScripts) {
  PageHarness harness;
  // record must exist before the page's inline script calls it; otherwise that script would throw
  // and calls would hold nothing.
  harness.AddDocumentCreationScript("window.calls = []; window.record = (x) => calls.push(x);");
  ASSERT_TRUE(harness.LoadGeneratedPage("<script>record('page');</script>"));
  EXPECT_EQ(harness.EvalJson("calls"), QJsonArray({"page"}));
}

TEST(PageHarnessTest, PageScriptsCanBeTurnedOff) {
  PageHarness harness;
  harness.SetPageScriptsEnabled(false);
  ASSERT_TRUE(harness.LoadGeneratedPage(
      "<body onload=\"document.body.title = 'ran'\"><p id='t'>text</p>"
      "<script>document.getElementById('t').textContent = 'changed';</script></body>"));
  // Neither the inline script nor the onload handler ran, so the text and the title are as the
  // markup set them.
  EXPECT_EQ(harness.Eval("document.getElementById('t').textContent").toString(), "text");
  EXPECT_EQ(harness.Eval("document.body.title").toString(), "");
}

}  // namespace
}  // namespace vordex
