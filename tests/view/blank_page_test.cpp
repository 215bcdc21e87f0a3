// The blank form page as the engine shows it: loaded through the res scheme,
// with its style sheet, and without running the page scripts, so that what is
// checked is what the markup and the style sheet give.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "view/form_layout_expectations.h"
#include "view/form_page_reading.h"
#include "view/gtest_qt_printers.h"
#include "view/page_harness.h"

namespace vordex::testing {
namespace {

// One form element as the descriptor script below writes it: name, type, then
// id, class, size, maxlength, a non-empty value, readonly, disabled.
QString Field(const QString& name, const QString& type, const QString& rest = {}) {
  // With no rest, only name and type, with no trailing blank, matching what parts.join(' ')
  // yields.
  return rest.isEmpty() ? name + ' ' + type : name + ' ' + type + ' ' + rest;
}

// Every element of form C in document order, as kDescribeFields reports it: header fields, hidden
// period parts and the taxpayer type, then each annex's rows, subtotals and row controls, then the
// soft drink and closing boxes.
QStringList ExpectedFields() {
  QStringList fields = {Field("c1", "hidden"),
                        Field("c2", "text", "size=22 maxlength=13"),
                        Field("c3", "text", "size=70 maxlength=70"),
                        Field("ctrimestre", "select-one"),
                        Field("canio", "select-one")};
  for (const char* name : {"c4", "c5", "anio_ini", "mes_ini", "dia_ini", "anio_fin", "mes_fin", "dia_fin"}) {
    fields << Field(name, "hidden");
  }
  // c6 carries a size attribute of 1, unlike the other selects.
  fields << Field("c6", "select-one", "size=1");
  for (int n = 1; n <= 4; ++n) {
    // Annex fields are named f, annex, row, c, column, so f12c7 is annex 1, row 2, column 7;
    // column 1 picks the class, 14 and 15 are read-only and disabled, 19 and 20 are only
    // read-only.
    for (int r = 1; r <= kBlankAnnexRows; ++r) {
      for (int k = 1; k <= 20; ++k) {
        const QString name = QStringLiteral("f%1%2c%3").arg(n).arg(r).arg(k);
        const QString id = "id=" + name;
        if (k == 1) {
          fields << Field(name, "select-one", id);
        } else if (k == 14 || k == 15) {
          fields << Field(name, "text", id + " class=lectura size=9 maxlength=10 readonly disabled");
        } else if (k == 19 || k == 20) {
          fields << Field(name, "text", id + " class=lectura size=9 maxlength=10 readonly");
        } else {
          fields << Field(name, "text", id + " size=9 maxlength=10");
        }
      }
    }
    // Eighteen read-only subtotal boxes per annex, counted from kFirstSubtotal.
    const QString subtotal = QStringLiteral("class=lectura size=10 maxlength=15 readonly");
    for (int box = kFirstSubtotal[n - 1]; box <= kFirstSubtotal[n - 1] + 17; ++box) {
      fields << Field(QStringLiteral("c%1").arg(box), "text", subtotal);
    }
    // Only annex 2 has the two hidden boxes c80043 and c80044.
    if (n == 2) fields << Field("c80043", "hidden") << Field("c80044", "hidden");
    // The nrenglon and trenglon counters start with a value attribute of 0, so their value shows
    // in the description.
    fields << Field(QStringLiteral("renglones%1").arg(n), "text", "size=5 maxlength=4")
           << Field(QStringLiteral("botonanexo%1").arg(n), "button",
                    QStringLiteral("id=botonanexo%1 value=Agregar renglones").arg(n))
           << Field(QStringLiteral("nrenglon%1").arg(n), "hidden", "value=0")
           << Field(QStringLiteral("trenglon%1").arg(n), "hidden", "value=0");
  }
  // Soft drinks: rate, litres, tax; only the first row's inputs carry ids.
  for (int box = 160081; box <= 160095; ++box) {
    const QString name = QStringLiteral("c%1").arg(box);
    const QString id = box <= 160083 ? "id=" + name + ' ' : QString();
    // Three boxes per drink, and the middle one, the litres input, is the only one without class
    // lectura: 160082 gives (160082 - 160081) % 3 = 1, and 160083 gives 2.
    const bool litres = (box - 160081) % 3 == 1;
    fields << Field(name, "text", id + (litres ? "" : "class=lectura ") + "size=15 maxlength=15");
  }
  // Computed closing boxes carry class lectura, v2 and v3 are read-only and disabled, and several
  // boxes are hidden; the validar value keeps its blanks because getAttribute returns them
  // unchanged.
  fields << Field("c160096", "text", "class=lectura size=15 maxlength=15")
         << Field("c160097", "text", "class=lectura size=15 maxlength=15")
         << Field("c160098", "text", "class=lectura size=23") << Field("c160099", "text", "size=23")
         << Field("c160100", "text", "class=lectura size=23")
         << Field("c160101", "text", "size=23 maxlength=13") << Field("c160102", "text", "size=23 maxlength=13")
         << Field("c160103", "hidden") << Field("c160104", "hidden")
         << Field("v2", "text", "class=lectura size=23 readonly disabled")
         << Field("c160105", "text", "size=23 maxlength=13") << Field("c160106", "text", "size=23 maxlength=13")
         << Field("c160107", "text", "size=23 maxlength=13") << Field("c160108", "hidden")
         << Field("c160109", "hidden") << Field("v3", "text", "class=lectura size=23 readonly disabled")
         << Field("c160110", "text", "class=resaltado")
         << Field("validar", "button", "id=validar value=    Generar   ");
  return fields;
}

// One line per element. The value appears only when the attribute is non-empty, so empty values
// are left out; readonly and disabled come from the DOM properties.
constexpr char kDescribeFields[] = R"JS(
  Array.from(document.forms.C.elements).map(e => {
    const parts = [e.name, e.type];
    if (e.id) parts.push('id=' + e.id);
    if (e.className) parts.push('class=' + e.className);
    for (const a of ['size', 'maxlength']) if (e.hasAttribute(a)) parts.push(a + '=' + e.getAttribute(a));
    if (e.getAttribute('value')) parts.push('value=' + e.getAttribute('value'));
    if (e.readOnly) parts.push('readonly');
    if (e.disabled) parts.push('disabled');
    return parts.join(' ');
  })
)JS";

// --- tests --------------------------------------------------------------------

class BlankPageTest : public ::testing::Test {
 protected:
  // One harness serves the whole suite; page scripts are switched off before the load, so the
  // onload handlers never run.
  static void SetUpTestSuite() {
    harness_ = std::make_unique<PageHarness>();
    harness_->SetPageScriptsEnabled(false);
    // The load result is kept rather than asserted here; if the load failed, SetUp fails each test
    // with the harness's last error.
    loaded_ = harness_->LoadBlankPage();
  }
  // Drops the harness after the last test of the suite.
  static void TearDownTestSuite() { harness_.reset(); }
  void SetUp() override { ASSERT_TRUE(loaded_) << harness_->last_error().toStdString(); }

  static PageHarness& harness() { return *harness_; }

 private:
  // Shared by every test of the suite; the tests below only query or paint the page.
  static inline std::unique_ptr<PageHarness> harness_;
  static inline bool loaded_ = false;
};

TEST_F(BlankPageTest, HeadLinksTheStyleSheetAndTheFourScripts) {
  // The head must hold, in order, the style sheet link, four scripts and the title, each shown by
  // tag and then href, src or text.
  EXPECT_EQ(harness().Eval("document.title").toString(), "Formulario ZEP-No. 7021");
  EXPECT_EQ(harness().EvalJson("Array.from(document.head.children).map(e => e.tagName + ' ' + "
                               "(e.getAttribute('href') || e.getAttribute('src') || e.text))"),
            QJsonArray({"LINK res://Vordex7021.exe/#23/#132", "SCRIPT res://Vordex7021.exe/#23/#133",
                        "SCRIPT res://Vordex7021.exe/#23/#134", "SCRIPT res://Vordex7021.exe/#23/#135",
                        "SCRIPT res://Vordex7021.exe/#23/#136", "TITLE Formulario ZEP-No. 7021"}));
  // The body handlers are read as attribute text, since scripts are off and the handlers never
  // ran.
  EXPECT_EQ(harness().EvalJson("[document.body.getAttribute('onload'), "
                               "document.body.getAttribute('oncontextmenu')]"),
            QJsonArray({"inicialanexo(); cambiaformulario();",
                        "return event.srcElement.tagName=='INPUT';"}));
  // Exactly one form, C, which every field lookup below uses.
  EXPECT_EQ(harness().EvalJson("Array.from(document.forms).map(f => f.name)"), QJsonArray({"C"}));
}

TEST_F(BlankPageTest, SectionsInOrder) {
  // Collects every comment node in the body, trimmed and cut before the first " <", so only its
  // leading words count; blank comments come out as empty strings.
  const QStringList comments = ToStringList(harness().EvalJson(R"JS((() => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_COMMENT);
    const texts = [];
    while (walker.nextNode()) texts.push(walker.currentNode.data.trim().split(' <')[0]);
    return texts;
  })())JS"));
  // "FINAL RECUADRO NO. 0" appears twice on the page, so it is expected twice.
  QStringList expected = {"ENCABEZADO", "FINAL ENCABEZADO", "RECUADRO NO. 0", "FINAL RECUADRO NO. 0",
                          "FINAL RECUADRO NO. 0", "RECUADRO NO. 1"};
  for (int annex = 1; annex <= 4; ++annex) {
    // Each annex has an empty comment on both sides of its dynamic block; annex 2 adds its two
    // total-tax comments.
    expected << "" << "RECUADRO DINAMICO" << "FIN RECUADRO DINAMICO" << "";
    if (annex == 2) expected << "Total impuesto sobre Vinos" << "Total impuesto sobre sidras";
  }
  expected << "FIN RECUADRO NO. 1" << "RECUADRO NO. 2" << "FIN RECUADRO NO. 2" << "verav" << "web";
  ExpectSameList(comments, expected, "comment");

  // The four annex tables, their row bodies and the two layers must exist with these tags, and
  // each row body must start with three rows.
  EXPECT_EQ(harness().EvalJson("['tabla1', 'tabla2', 'tabla3', 'tabla4', 'cuerpo1', 'cuerpo2', 'cuerpo3', "
                               "'cuerpo4', 'lyr2', 'lyr3'].map(id => document.getElementById(id).tagName)"),
            QJsonArray({"TABLE", "TABLE", "TABLE", "TABLE", "TBODY", "TBODY", "TBODY", "TBODY", "DIV", "DIV"}));
  EXPECT_EQ(harness().EvalJson("[1, 2, 3, 4].map(n => document.getElementById('cuerpo' + n).rows.length)"),
            QJsonArray({3, 3, 3, 3}));
}

// Compares the tables read from the page with BlankFormTables.
TEST_F(BlankPageTest, EveryLabelStandsInItsCell) {
  ExpectSameTables(ReadTables(harness()), BlankFormTables());
}

// Compares the description of every form element with ExpectedFields.
TEST_F(BlankPageTest, EveryFieldWithItsAttributes) {
  ExpectSameList(ToStringList(harness().EvalJson(kDescribeFields)), ExpectedFields(), "field");
}

TEST_F(BlankPageTest, OptionListsAndTheirFirstChoice) {
  // Reads each select as value=text pairs, the value each select shows, how many options carry the
  // selected attribute, and the class lists of rows 1 to 3 of every annex.
  const QJsonObject options = harness().EvalJson(R"JS((() => {
    const list = select => Array.from(select.options).map(o => o.value + '=' + o.text);
    const C = document.forms.C;
    return {
      months: list(C.ctrimestre), years: list(C.canio), types: list(C.c6),
      shown: [C.ctrimestre.value, C.canio.value, C.c6.value],
      marked: Array.from(document.querySelectorAll('option')).filter(o => o.defaultSelected).length,
      classes: [1, 2, 3, 4].map(n => [1, 2, 3].map(r => list(C['f' + n + r + 'c1'])))
    };
  })())JS").toObject();

  const char* const month_names[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                     "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  QStringList months;
  // Month values have two digits, so month 3 becomes "03=Marzo".
  for (int m = 1; m <= 12; ++m) months << QStringLiteral("%1=%2").arg(m, 2, 10, QLatin1Char('0')).arg(month_names[m - 1]);
  QStringList years;
  // Years from 2004 to 2035, with the value equal to the text.
  for (int y = 2004; y <= 2035; ++y) years << QStringLiteral("%1=%1").arg(y);
  ExpectSameList(ToStringList(options["months"]), months, "month option");
  ExpectSameList(ToStringList(options["years"]), years, "year option");
  ExpectSameList(ToStringList(options["types"]),
                 {"FABRICANTE=FABRICANTE", "IMPORTADOR=IMPORTADOR",
                  "FABRICANTE / IMPORTADOR=FABRICANTE / IMPORTADOR"},
                 "taxpayer type option");
  // No option is marked selected, so each select shows its first option.
  EXPECT_EQ(ToStringList(options["shown"]), QStringList({"01", "2004", "FABRICANTE"}));
  EXPECT_EQ(options["marked"].toInt(), 0);

  for (int n = 1; n <= 4; ++n) {
    // Each class list begins with an empty choice, written "=", followed by each class as
    // value=text.
    QStringList classes = {"="};
    for (const QString& c : kAnnexClasses[n - 1]) classes << c + '=' + c;
    for (int r = 1; r <= kBlankAnnexRows; ++r) {
      // Every blank row of an annex must offer the same class list.
      ExpectSameList(ToStringList(options["classes"][n - 1][r - 1]), classes,
                     QStringLiteral("class option of f%1%2c1").arg(n).arg(r));
    }
  }
}

TEST_F(BlankPageTest, StyleSheetIsApplied) {
  // Computed styles are reduced to their distinct values per selector, so a single odd element
  // shows up as a second value.
  const QJsonObject styles = harness().EvalJson(R"JS((() => {
    const style = e => getComputedStyle(e);
    const distinct = (selector, property) =>
        Array.from(new Set(Array.from(document.querySelectorAll(selector)).map(e => style(e)[property])));
    const total = style(document.forms.C.c160110);
    const outerCell = document.querySelector('table td');
    // Widths as laid out, asked before any computed style: a block of annex rows
    // away from the screen is laid out only when asked.
    const tableWidths = new Set(Array.from(document.querySelectorAll('table table'), t => t.offsetWidth)).size === 1 &&
        document.getElementById('tabla1').offsetWidth === outerCell.clientWidth;
    return {
      total: [total.fontSize, total.fontFamily, total.backgroundColor],
      lectura: distinct('input.lectura', 'backgroundColor'),
      lecturaCount: document.querySelectorAll('input.lectura').length,
      fondo: distinct('td.fondo', 'backgroundColor'),
      cells: distinct('td:not(.fondo)', 'backgroundColor'),
      cellFont: distinct('td', 'fontSize').concat(distinct('td', 'fontFamily')),
      centred: distinct('td:not(.izq):not(.der)', 'textAlign'),
      left: distinct('td.izq', 'textAlign'),
      right: distinct('td.der', 'textAlign'),
      divs: distinct('div', 'fontSize').concat(distinct('div', 'fontFamily')),
      paragraph: distinct('p', 'fontSize').concat(distinct('p', 'textAlign'), distinct('p', 'fontFamily')),
      body: style(document.body).fontFamily,
      tableWidths
    };
  })())JS").toObject();

  const QString yellow = "rgb(255, 255, 220)";
  // 13pt at 96 pixels per inch is 13 × 96 / 72 = 17.3333px; the 8pt cells below give 8 × 96 / 72 =
  // 10.6667px.
  EXPECT_EQ(ToStringList(styles["total"]), QStringList({"17.3333px", "Verdana", yellow}));  // 13pt
  // Every read-only input shares the yellow of the cells; the count makes sure the selector
  // matched at least one input.
  EXPECT_EQ(ToStringList(styles["lectura"]), QStringList{yellow});
  EXPECT_GT(styles["lecturaCount"].toInt(), 0);
  EXPECT_EQ(ToStringList(styles["fondo"]), QStringList{"rgb(163, 201, 255)"});
  EXPECT_EQ(ToStringList(styles["cells"]), QStringList{yellow});
  EXPECT_EQ(ToStringList(styles["cellFont"]), QStringList({"10.6667px", "Verdana"}));  // 8pt
  EXPECT_EQ(ToStringList(styles["centred"]), QStringList{"center"});
  EXPECT_EQ(ToStringList(styles["left"]), QStringList{"left"});
  EXPECT_EQ(ToStringList(styles["right"]), QStringList{"right"});
  EXPECT_EQ(ToStringList(styles["divs"]), QStringList({"10.6667px", "Verdana"}));
  // Paragraphs are 10px, centred, in Verdana.
  EXPECT_EQ(ToStringList(styles["paragraph"]), QStringList({"10px", "center", "Verdana"}));
  EXPECT_EQ(styles["body"].toString(), "Verdana");
  // tableWidths is true only if every nested table has the same width and tabla1 is as wide as the
  // client width of the first cell of the outer table.
  EXPECT_TRUE(styles["tableWidths"].toBool()) << "every table as wide as the form" << styles["dbg"].toString().toStdString();
}

// Each annex is one wrapper of tables sharing their column widths: the heading
// rows in the first table's head, the rows in blocks of their own, the closing
// rows after them; the columns line up as in one table.
TEST_F(BlankPageTest, AnnexesAreTablesThatLineUp) {
  // For each annex this reads its number, table count, child sequence, column check, each table's
  // children, the content-visibility of its blocks, its head rows and whether its row body lies in
  // a block. The column check chains with &&, so it yields the col count, 21, only when every
  // table has fixed layout and identical colgroup markup, and false otherwise. Only annex 2 closes
  // with a TFOOT.
  EXPECT_EQ(harness().EvalJson(R"JS(Array.from(document.querySelectorAll('div.anexo'), annex => {
    const tables = Array.from(annex.querySelectorAll('table'));
    const columns = tables.map(t => t.querySelector(':scope > colgroup').outerHTML);
    return [annex.dataset.anexo, tables.length,
            Array.from(annex.children, e => e.tagName + (e.className ? '.' + e.className : '')).join(' '),
            tables.every(t => getComputedStyle(t).tableLayout === 'fixed') && new Set(columns).size === 1 &&
                columns[0].split('<col ').length - 1,
            tables.map(t => Array.from(t.children, e => e.tagName).join(' ')).join(', '),
            Array.from(annex.querySelectorAll('div.bloque'), b => getComputedStyle(b).contentVisibility).join(' '),
            tables[0].tHead.rows.length, document.getElementById('cuerpo' + annex.dataset.anexo).closest('div.bloque') !== null];
  }))JS"),
            QJsonArray({QJsonArray({"1", 3, "TABLE.anexo DIV.bloque TABLE.anexo", 21, "COLGROUP THEAD, COLGROUP TBODY, COLGROUP TBODY",
                                    "auto", 4, true}),
                        QJsonArray({"2", 3, "TABLE.anexo DIV.bloque TABLE.anexo", 21, "COLGROUP THEAD, COLGROUP TBODY, COLGROUP TFOOT",
                                    "auto", 4, true}),
                        QJsonArray({"3", 3, "TABLE.anexo DIV.bloque TABLE.anexo", 21, "COLGROUP THEAD, COLGROUP TBODY, COLGROUP TBODY",
                                    "auto", 4, true}),
                        QJsonArray({"4", 3, "TABLE.anexo DIV.bloque TABLE.anexo", 21, "COLGROUP THEAD, COLGROUP TBODY, COLGROUP TBODY",
                                    "auto", 4, true})}));
  // No annex cell may be out of line with its column across the tables of the annex.
  ExpectSameList(MisalignedAnnexColumns(harness()), {}, "misaligned cell");
}

// Paints the page and looks for the two colours of the form. With
// VORDEX_SCREENSHOT set to a file name, the picture is also saved there.
TEST_F(BlankPageTest, RendersInTheFormsColours) {
  // RGB32 lets each scanline be read as QRgb values for exact pixel comparisons.
  const QImage image = harness().Render(QSize(1280, 1600)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  int blue = 0;
  int yellow = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Counts pixels that exactly match the blue of the fondo cells or the yellow of the cells
      // and inputs; blended edge pixels do not count.
      blue += qRgb(0xa3, 0xc9, 0xff) == line[x];
      yellow += qRgb(0xff, 0xff, 0xdc) == line[x];
    }
  }
  const int area = image.width() * image.height();
  // For a 1280 × 1600 image the area is 2,048,000 pixels, so blue needs more than 20,480 pixels
  // and yellow more than 204,800.
  EXPECT_GT(blue, area / 100);
  EXPECT_GT(yellow, area / 10);
  if (const QString path = qEnvironmentVariable("VORDEX_SCREENSHOT"); !path.isEmpty()) {
    EXPECT_TRUE(image.save(path)) << path.toStdString();
  }
}

}  // namespace
}  // namespace vordex::testing
