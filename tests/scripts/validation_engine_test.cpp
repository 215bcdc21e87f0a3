// The validation engine on the form page: preparing the page, the type checks
// of boxes and annex cells, row completeness, recalculation, adding rows.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <map>

#include "scripts/form_page.h"
#include "view/form_page_reading.h"

namespace vordex::testing {
namespace {

// Same conversion as elsewhere: Windows-1252 byte literals become QStrings so alerts with accents
// can be compared.
QString W(const char* windows1252) { return FromWindows1252(windows1252); }

const QString kNotNumeric = W("Error:\nLa casilla debe ser num\xE9rica y el valor debe ser ingresado sin comas");
const QString kNotWhole = QStringLiteral(
    "Error:\nLa casilla acepta unicamente valores enteros positivos. Por favor corrija ingresando un valor entero.");
// The trailing blank belongs to the alert text, so comparisons must include it. For example,
// BelowMinimum("0") ends in "de 0 ".
QString BelowMinimum(const char* limit) {
  return W("Error:\nEl valor de la casilla est\xE1 abajo del m\xEDnimo de ") + limit + " ";
}
QString AboveMaximum(const char* limit) {
  return W("Error:\nEl valor de la casilla sobrepasa el m\xE1ximo de ") + limit + " ";
}
// The beer annex's title. Completeness alerts for annex 1 embed it between a fixed prefix and
// kPleaseEnter.
const QString kBeerTitle =
    W("Cervezas y otras Bebidas de Cereales Fermentados seg\xFAn fracci\xF3n arancelaria 2203.00.00.00");
const QString kPleaseEnter = W(", por favor ingrese la informaci\xF3n que se indica.");

// A complete production-side row: a class in column 1, then quantities. The import-side columns 3,
// 5, 15 and columns 19 and 20 stay empty, so rows built from it pass the completeness checks.
std::map<int, QString> ProductionRow(const QString& beverage) {
  return {{1, beverage}, {2, "100"}, {4, "50"}, {6, "5"},    {7, "10"},   {8, "20"},
          {10, "30"},    {12, "0"},  {16, "355"}, {17, "10"}, {18, "1000"}};
}

TEST(ValidationEngineTest, LoadPreparesTheBoxesAndTheCells) {
  FormPage page;
  page.LoadBlank();
  // value, disabled, readOnly, text-align, font-weight, font-size of each field
  auto state = [&](const QString& name) {
    return page.Json(QStringLiteral("(function (e) { return [e.value, e.disabled, !!e.readOnly, e.style.textAlign,"
                                    " e.style.fontWeight, e.style.fontSize]; })(document.C['%1'])")
                         .arg(name))
        .toArray();
  };
  // The expectations separate the kinds of field. c160110 alone gets a value and a medium font.
  // Protected boxes and calculated cells come out disabled and read-only without bold. Selects get
  // no inline style at all. The date fields are bold but keep their alignment.
  const std::map<QString, QJsonArray> expected = {
      {"c160110", {"0.00", true, true, "right", "bold", "medium"}},  // the only default
      {"c40007", {"", true, true, "right", "", ""}},                 // protected
      {"c80043", {"", false, false, "right", "bold", ""}},
      {"c2", {"", false, false, "center", "bold", ""}},
      {"c160101", {"", false, false, "center", "bold", ""}},
      {"c160082", {"", false, false, "right", "bold", ""}},
      {"f11c1", {"", false, false, "", "", ""}},  // a select keeps its look
      {"f11c2", {"", false, false, "right", "bold", ""}},
      {"f43c14", {"", true, true, "right", "", ""}},
      {"f43c19", {"", true, true, "right", "", ""}},
      {"dia_ini", {"", false, false, "", "bold", ""}},
  };
  for (const auto& [name, fields] : expected) EXPECT_EQ(state(name), fields) << name.toStdString();

  // The load writes each cell's inline style at once: the same text as its
  // properties written one after the other, the way a single field is prepared.
  EXPECT_EQ(page.Json("(function () { var distintas = [];"
                      " for (var k = 1; k <= 20; k++) {"
                      "   var celda = document.getElementById('f12c' + k), antes = celda.getAttribute('style');"
                      "   celda.removeAttribute('style');"
                      "   preparacelda(celda, a[1][k]);"
                      "   if (COLUMNASIMPORTACION.indexOf(k) >= 0) ponestilo(celda, 'backgroundColor', '#FFFFDC');"
                      "   else if (!escolumnacalculada(k)) ponestilo(celda, 'backgroundColor', '#FFFFFF');"
                      "   if (celda.getAttribute('style') !== antes) distintas.push(k + ': ' + antes);"
                      " } return distintas; })()"),
            QJsonArray());

  const QString serial = page.Value("c1");
  EXPECT_TRUE(QRegularExpression("^[0-9]{8}$").match(serial).hasMatch()) << serial.toStdString();
  // The load also prints the drawn serial in the page text after "No ".
  EXPECT_TRUE(page.Eval("document.body.innerText").toString().contains("No " + serial));
  EXPECT_TRUE(page.TakeAlerts().isEmpty());
  EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
}

// A cell that the load prepares and then opens or closes for the taxpayer type
// gets both at once; it must end exactly as after the two steps one after the
// other (markup, value, state), for every type, annex and column.
TEST(ValidationEngineTest, CombinedLoadStepEndsAsTheStepsOneAfterTheOther) {
  FormPage page;
  page.LoadBlank();
  // For each of the three taxpayer types and each of the four annexes, two fresh copies of a new
  // row are built with every input set to '5'. For every column where estadocelda reports a
  // change, one copy gets the combined preparaycambia and the other gets preparacelda followed by
  // cierracelda or habilitacelda. Their markup, value, disabled and readOnly are then compared.
  EXPECT_EQ(page.Json(R"JS((function () {
    var distintas = [];
    function campos(n) {
      var tabla = document.createElement('table');
      tabla.innerHTML = '<tbody>' + filanueva(n, 1) + '</tbody>';
      var lista = tabla.querySelectorAll('input, select');
      for (var i = 0; i < lista.length; i++) if (lista[i].tagName == 'INPUT') lista[i].value = '5';
      return lista;
    }
    function estado(campo) {
      return campo.outerHTML + ' ' + campo.value + ' ' + campo.disabled + ' ' + campo.readOnly;
    }
    for (var tipo = 1; tipo <= 3; tipo++) {
      for (var n = 1; n <= 4; n++) {
        var juntos = campos(n), pasos = campos(n);
        for (var k = 1; k <= 20; k++) {
          var cambio = estadocelda(tipo, k);
          if (cambio == CELDAIGUAL) continue;
          var uno = juntos[k - 1], otro = pasos[k - 1];
          var estilo = estilopreparado(a[n][k], uno.tagName == 'SELECT');
          preparaycambia(n, 1, k, uno, a[n][k], estilo, cambio);
          preparacelda(otro, a[n][k], estilo);
          if (cambio == CELDACERRADA) cierracelda(n, 1, k, otro);
          else habilitacelda(otro);
          if (estado(uno) !== estado(otro)) distintas.push(tipo + '/' + n + '/' + k + ': ' + estado(uno) + ' / ' + estado(otro));
        }
      }
    }
    return distintas;
  })())JS"),
            QJsonArray());
}

TEST(ValidationEngineTest, BoxesAreCheckedByTheirType) {
  FormPage page;
  page.LoadBlank();
  // The cases show that c160082 takes up to two decimals in 0.00 to 999999999.99, rounding 2.675
  // up. c160101 accepts only whole numbers but may be left empty. c160105 has a minimum of 0.
  const struct {
    const char* box;
    const char* typed;
    QString alert;  // empty: none
    const char* kept;
  } cases[] = {
      {"c160082", "1,5", kNotNumeric, ""},
      {"c160082", "12", "", "12.00"},
      {"c160082", "2.675", "", "2.68"},
      {"c160082", "-1", BelowMinimum("0.00"), ""},
      {"c160082", "1000000000", AboveMaximum("999999999.99"), ""},
      {"c160099", "abc", kNotNumeric, ""},
      {"c160101", "12a", kNotWhole, ""},
      {"c160101", "", "", ""},
      {"c160105", "-1", BelowMinimum("0"), ""},
  };
  for (const auto& c : cases) {
    page.Enter(c.box, c.typed);
    const QStringList alerts = page.TakeAlerts();
    EXPECT_EQ(alerts, c.alert.isEmpty() ? QStringList() : QStringList({c.alert})) << c.box << " " << c.typed;
    EXPECT_EQ(page.Value(c.box), c.kept) << c.box << " " << c.typed;
    // After an alert the typed text is removed and the focus stays on the box that refused it.
    if (!alerts.isEmpty()) {
      EXPECT_EQ(page.Focused(), c.box) << c.box << " " << c.typed;
    }
    // The box is emptied so the next case, often on the same box, starts from no value.
    page.Set(c.box, "");
  }
}

TEST(ValidationEngineTest, AnnexCellsAreCheckedByTheirColumnsType) {
  FormPage page;
  page.LoadBlank();
  // Annex cells are checked by their column. Column 4 allows one more integer digit than c160082,
  // column 16 has a minimum of 0.00, and column 17 takes whole numbers and keeps them without
  // decimals.
  const struct {
    int column;
    const char* typed;
    QString alert;
    const char* kept;
  } cases[] = {
      {2, "abc", kNotNumeric, ""},
      {4, "7", "", "7.00"},
      {4, "10000000000", AboveMaximum("9999999999.99"), ""},
      {16, "-5", BelowMinimum("0.00"), ""},
      {17, "1.5", kNotWhole, ""},
      {17, "12", "", "12"},
  };
  for (const auto& c : cases) {
    const QString cell = Cell(1, 1, c.column);
    page.Enter(cell, c.typed);
    const QStringList alerts = page.TakeAlerts();
    EXPECT_EQ(alerts, c.alert.isEmpty() ? QStringList() : QStringList({c.alert})) << c.column << " " << c.typed;
    EXPECT_EQ(page.Value(cell), c.kept) << c.column << " " << c.typed;
    if (!alerts.isEmpty()) {
      EXPECT_EQ(page.Focused(), cell);
    }
  }
}

TEST(ValidationEngineTest, ACellIsRefusedWhileAnEarlierRowIsIncomplete) {
  FormPage page;
  page.LoadBlank();

  // Row 3 comes before rows 1 and 2 are filled. The check stops at the first gap, the class in row
  // 1, clears the typed value and moves the focus to that cell.
  page.Enter(Cell(1, 3, 4), "5");
  EXPECT_EQ(page.TakeAlerts(),
            QStringList({"Usted no ha ingresado la clase de bebida del informe de " + kBeerTitle + kPleaseEnter}));
  EXPECT_EQ(page.Value(Cell(1, 3, 4)), "");
  EXPECT_EQ(page.Focused(), Cell(1, 1, 1));

  page.FillRow(1, 1, {{1, "CERVEZA"}, {2, "100"}});
  // Row 1 now has a class and column 2 but still lacks column 4, so the alert names the production
  // quantity and the focus goes to row 1, column 4.
  page.Enter(Cell(1, 2, 2), "5");
  EXPECT_EQ(page.TakeAlerts(),
            QStringList({W("Usted no ha ingresado la cantidad de producci\xF3n del mes del informe de ") + kBeerTitle +
                         kPleaseEnter}));
  EXPECT_EQ(page.Value(Cell(1, 2, 2)), "");
  EXPECT_EQ(page.Focused(), Cell(1, 1, 4));

  // A manufacturer-importer's row with both sides: the import side is emptied
  // and the annex still counts as complete.
  page.FillRow(2, 1, ProductionRow("VINOS"));
  page.Choose("c6", "FABRICANTE / IMPORTADOR");
  // Discards whatever choosing the taxpayer type raised, so the next check sees only the split-row
  // alert.
  page.TakeAlerts();
  page.Set(Cell(2, 1, 3), "7");
  page.Set(Cell(2, 1, 5), "1");
  page.Enter(Cell(2, 2, 2), "5");
  EXPECT_EQ(page.TakeAlerts(),
            QStringList({W("Usted selecciono el tipo de contribuyente \x93"
                           "Fabricante / Importador por lo tanto para una mejor aplicaci\xF3n para este formulario "
                           "deber\xE1 consignar en una sola fila lo relacionado con la fabricaci\xF3n local y en otra "
                           "fila lo relacionado a importaci\xF3n, por favor corrija el error separando los valores. ")}));
  // The import-side cells 3, 5 and 15 are emptied. Production in column 2 stays, and the value
  // typed into row 2 is still accepted and formatted as 5.00.
  EXPECT_EQ(page.Values({Cell(2, 1, 3), Cell(2, 1, 5), Cell(2, 1, 15), Cell(2, 1, 2), Cell(2, 2, 2)}),
            QStringList({"", "", "", "100.00", "5.00"}));
  EXPECT_EQ(page.Focused(), Cell(2, 1, 1));
}

// Leaving a box recomputes every annex, also when the boxes are already
// settled and only a later annex has a cell to correct.
TEST(ValidationEngineTest, LeavingABoxRecomputesEveryAnnex) {
  FormPage page;
  page.LoadBlank();
  // The test fills the row, then leaves an unrelated box. That leave must compute columns 19 and
  // 20 of annex 3 and the total box c120062.
  page.FillRow(3, 1, ProductionRow("RON"));
  page.Enter("c160099", "");
  EXPECT_EQ(page.Values({Cell(3, 1, 19), Cell(3, 1, 20), "c120062"}), QStringList({"8.50", "85.00", "85.00"}));

  // Column 20 is overwritten by hand without touching any box. Leaving the box again restores
  // 85.00, which shows annex 3 is recomputed even though nothing in the boxes changed.
  page.Set(Cell(3, 1, 20), "999");
  page.Enter("c160099", "");
  EXPECT_EQ(page.Values({Cell(3, 1, 19), Cell(3, 1, 20), "c120062"}), QStringList({"8.50", "85.00", "85.00"}));
  EXPECT_TRUE(page.TakeAlerts().isEmpty());
}

TEST(ValidationEngineTest, AgregarRenglonesAddsRowsThatWorkLikeThePagesOwn) {
  FormPage page;
  page.LoadBlank();
  // Annex 2 starts with 3 rows, so asking for 5 gives 8, and the last new row shows the number 8
  // in its first cell.
  page.Set("renglones2", "5");
  page.Press("botonanexo2");
  EXPECT_EQ(page.Json("[ANEXO[2], document.getElementById('cuerpo2').rows.length,"
                      " document.getElementById('cuerpo2').rows[7].cells[0].textContent]"),
            QJsonArray({8, 8, "8"}));
  // Confirmed counts are the counts before the addition.
  EXPECT_EQ(page.Values({"trenglon1", "trenglon2", "nrenglon2", "renglones2"}), QStringList({"3", "3", "5", "5"}));
  // A new row's class select gets annex 2's own beverage list, beginning with an empty option.
  EXPECT_EQ(page.Json("Array.prototype.map.call(document.C.f24c1.options, function (o) { return o.value; })"),
            QJsonArray({"", "VINOS", "VINO ESPUMOSO", "VINO VERMOUTH", "SIDRA"}));
  // The new row's blur handler carries its annex (2) and row number (8), the same form the page's
  // own rows use.
  EXPECT_EQ(page.Eval("document.C.f28c18.getAttribute('onblur')").toString(),
            "validacionesobjetoanexo(this.name,2,poscol(this.name));Calculos('2','8')");
  // Prepared like the page's rows, import side closed for a manufacturer.
  EXPECT_EQ(page.Json("(function (f) { return [f.f24c2.disabled, f.f24c2.style.fontWeight, f.f24c2.style.textAlign,"
                      " f.f24c3.disabled, f.f24c14.disabled, f.f24c14.readOnly, f.f24c14.className,"
                      " f.f24c19.readOnly]; })(document.C)"),
            QJsonArray({false, "bold", "right", true, true, true, "lectura", true}));

  // Rows 1 to 3 are the page's own rows and row 4 is an added one. The expected calculations in
  // row 4 show that added rows join the annex's computations.
  for (int row = 1; row <= 4; ++row) page.FillRow(2, row, ProductionRow("SIDRA"));
  EXPECT_EQ(page.Values({Cell(2, 4, 14), Cell(2, 4, 19), Cell(2, 4, 20), "c80041"}),
            QStringList({"95.00", "7.5", "75", "4000.00"}));

  page.Set("renglones3", "1");
  page.Press("botonanexo3");
  // An added row in annex 3 gets that annex's list, which is different from annex 2's.
  EXPECT_TRUE(page.Json("Array.prototype.map.call(document.C.f34c1.options, function (o) { return o.value; })")
                  .toArray()
                  .contains("\"GIN\" Y GINEBRA"));
  EXPECT_TRUE(page.TakeAlerts().isEmpty());

  // Requests that add nothing.
  const struct {
    const char* requested;
    QStringList alerts;
  } refused[] = {{"0", {}}, {"-2", {}}, {"", {}}, {"abc", {kNotNumeric}}};
  for (const auto& r : refused) {
    page.Set("renglones2", r.requested);
    page.Press("botonanexo2");
    EXPECT_EQ(page.TakeAlerts(), r.alerts) << r.requested;
    EXPECT_EQ(page.Value("renglones2"), "") << r.requested;
    EXPECT_EQ(page.Eval("ANEXO[2]").toInt(), 8) << r.requested;
  }
  EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
}

TEST(ValidationEngineTest, AnAnnexHoldsAtMost1995Rows) {
  FormPage page;
  page.LoadBlank();
  const QString tooMany = W(
      "Error:\nUsted ha solicitado un n\xFAmero de renglones superior al m\xE1ximo permitido.\nEl m\xE1ximo permitido "
      "es 2000 renglones.\nSi usted necesita llenar m\xE1s de 2000 renglones, por favor presente m\xE1s de un "
      "formulario");

  // Annex 1 starts with 3 rows, and 3 + 1993 = 1996 goes past 1995. The request is refused and the
  // count stays at 3.
  page.Set("renglones1", "1993");
  page.Press("botonanexo1");
  EXPECT_EQ(page.TakeAlerts(), QStringList({tooMany}));
  EXPECT_EQ(page.Eval("ANEXO[1]").toInt(), 3);

  // 3 + 1992 = 1995, exactly the cap, so it is accepted and the last row, f11995c20, exists.
  page.Set("renglones1", "1992");
  page.Press("botonanexo1");
  EXPECT_TRUE(page.TakeAlerts().isEmpty());
  EXPECT_EQ(page.Json("[ANEXO[1], document.querySelectorAll(\"div.anexo[data-anexo='1'] div.bloque tr\").length,"
                      " document.getElementById('f11995c20') !== null]"),
            QJsonArray({1995, 1995, true}));
  // The rows went into the block of the page's rows until it held 100, then
  // into new blocks of 100, in order, each with the annex's column widths and
  // the height of its rows; the columns line up with the heading.
  QStringList blocks;
  // Expected blocks are 19 of 100 rows and a last one of 1995 - 1901 + 1 = 95 rows. Each is
  // rendered as "rows:first row:auto height px:true" with height rows * 28, so the last is
  // "95:1901:auto 2660px:true".
  for (int first = 1; first <= 1995; first += 100) {
    const int rows = std::min(100, 1995 - first + 1);
    blocks << QStringLiteral("%1:%2:auto %3px:true").arg(rows).arg(first).arg(rows * 28);
  }
  EXPECT_EQ(page.Json("Array.prototype.map.call(document.querySelectorAll(\"div.anexo[data-anexo='1'] div.bloque\"),"
                      " function (b) { var rows = b.querySelector('tbody').rows; return rows.length + ':' +"
                      " rows[0].cells[0].textContent + ':' + b.style.containIntrinsicSize + ':' +"
                      " (b.querySelector('colgroup').outerHTML =="
                      "  document.getElementById('tabla1').querySelector('colgroup').outerHTML); })"),
            QJsonArray::fromStringList(blocks));
  // Checks with a separate helper that the cells' columns line up with the annex heading across
  // all blocks.
  const QStringList misaligned = MisalignedAnnexColumns(page.harness());
  EXPECT_TRUE(misaligned.isEmpty()) << misaligned.join('\n').toStdString();

  // At 1995 rows even a single extra row is refused and the count stays at 1995.
  page.Set("renglones1", "1");
  page.Press("botonanexo1");
  EXPECT_EQ(page.TakeAlerts(), QStringList({tooMany}));
  EXPECT_EQ(page.Eval("ANEXO[1]").toInt(), 1995);
  EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
}

}  // namespace
}  // namespace vordex::testing
