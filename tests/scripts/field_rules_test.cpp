// The rules of the form's boxes and annex columns, run by the page as a user
// fills it: rates and taxes, closing stocks, the taxpayer type, soft drinks,
// the tax to pay, rectification and balance, and the checks of "Generar".

#include <gtest/gtest.h>

#include <QJsonArray>
#include <map>
#include <vector>

#include "scripts/form_page.h"

namespace vordex::testing {
namespace {

// Builds page text from byte literals written in Windows-1252, so alert texts with escaped bytes
// compare equal to what the page shows.
QString W(const char* windows1252) { return FromWindows1252(windows1252); }

// Background of an open cell, as style.backgroundColor reports it; the tests below pair it with
// enabled input columns.
const QString kWhite = QStringLiteral("rgb(255, 255, 255)");
// Background of a closed cell; in these tests it goes with disabled columns of the other side and
// with the computed closing stock.
const QString kPaleYellow = QStringLiteral("rgb(255, 255, 220)");

// A complete production row; the closing stock of production comes to 95.
std::map<int, QString> ProductionRow(const QString& beverage, const QString& total) {
  // Keys are annex column numbers. The production side uses columns 2, 4, 8, 10 and 12 and leaves
  // out their import twins, and column 18 carries the sales figure to which the row's rate is
  // applied.
  return {{1, beverage}, {2, "100"}, {4, "50"}, {6, "5"},   {7, "10"},   {8, "20"},
          {10, "30"},    {12, "0"},  {16, "355"}, {17, "10"}, {18, total}};
}

// The same movements on the import side.
std::map<int, QString> ImportRow(const QString& beverage) {
  // Columns 3, 5, 9, 11 and 13 take the values that the production row puts in 2, 4, 8, 10 and 12;
  // columns 1, 6, 7 and 16 to 18 are the same on both sides.
  return {{1, beverage}, {3, "100"}, {5, "50"}, {6, "5"},   {7, "10"},    {9, "20"},
          {11, "30"},    {13, "0"},  {16, "355"}, {17, "10"}, {18, "1000"}};
}

// Column 20 is column 18 times the column 19 rate taken as a percentage: 1000 at 6 gives 60, and
// 200 at 7.5 gives 15. A row with sales of 0 keeps an empty rate but still shows a tax of 0.
TEST(FieldRulesTest, AnnexRowsGetTheirRateAndTaxAndTheAnnexTotals) {
  FormPage page;
  page.LoadBlank();
  const struct {
    int annex;
    int row;
    const char* beverage;
    const char* total;
    const char* rate;  // column 19 as the row's first calculation leaves it
    const char* tax;   // column 20
  } rows[] = {
      {1, 1, "CERVEZA", "1000", "6", "60"},
      {1, 2, "OTRAS BEBIDAS DE CEREALES FERMENTADOS", "0", "", "0"},  // no sales: no rate
      {2, 1, "SIDRA", "200", "7.5", "15"},
      {2, 2, "VINOS", "100", "7.5", "7.5"},
      {3, 1, "\"GIN\" Y GINEBRA", "100", "8.5", "8.5"},
      {4, 1, "OTRAS BEBIDAS FERMENTADAS", "200", "7.5", "15"},
  };
  // All rows are filled on the same page, so the totals checked afterwards add up every row filled
  // here.
  for (const auto& r : rows) {
    page.FillRow(r.annex, r.row, ProductionRow(r.beverage, r.total));
    EXPECT_EQ(page.Value(Cell(r.annex, r.row, 19)), r.rate) << r.beverage;
    EXPECT_EQ(page.Value(Cell(r.annex, r.row, 20)), r.tax) << r.beverage;
  }
  // TakeAlerts also drains the queue, so this checks that no row raised an alert.
  EXPECT_TRUE(page.TakeAlerts().isEmpty());

  // Subtotals are formatted with two decimals, unlike the raw rates of the rows. Annex 2 splits
  // its 22.50 into 7.50 for the wine and 15.00 for the cider, and c160098 = 60 + 22.50 + 8.50 + 15
  // = 106. With nothing paid and no fine, c160100 and c160110 carry the same 106.
  const std::map<QString, QString> totals = {
      {"c40023", "1000.00"}, {"c40024", "60.00"},              // annex 1: sales, tax
      {"c80042", "22.50"},   {"c80043", "7.50"}, {"c80044", "15.00"},  // wines and ciders apart
      {"c120062", "8.50"},   {"c160080", "15.00"},
      {"c160098", "106.00"}, {"c160100", "106.00"}, {"c160110", "106.00"},
  };
  for (const auto& [box, expected] : totals) EXPECT_EQ(page.Value(box), expected) << box.toStdString();
  // Errors lists uncaught script errors, so a handler that threw during the fills fails here even
  // if every value matched.
  EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
}

TEST(FieldRulesTest, ClosingStocksFollowTheTaxpayerType) {
  FormPage page;
  page.LoadBlank();
  const QString pleaseEnterOpening = W(
      "Debe ingresar un valor en alguna de las casillas de saldo inicial de producci\xF3n o saldo inicial de "
      "importaci\xF3n, no puede dejar estas casillas en blanco. Si no tiene producci\xF3n o importaci\xF3n inicial "
      "que declarar coloque 0 en una de las dos.");
  const QString mixedTypeWarning = W(
      "Warning: Como Usted es Fabricante / Importador deber\xE1 de ingresar en la primera fila el movimiento de "
      "inventarios sobre Producci\xF3n, y en la siguiente fila consignar la importaci\xF3n, favor de no ingresar en "
      "una sola fila los dos tipos de datos.");
  // A distribution of 200 is more than the row holds; this case expects column 14 to read a plain
  // 0 and no alert.
  std::map<int, QString> overdrawn = ProductionRow("VINOS", "1000");
  overdrawn[10] = "200";  // distribution beyond the stock

  const struct {
    const char* type;
    int annex;
    int row;
    std::map<int, QString> cells;
    QString production_stock;  // column 14
    QString import_stock;      // column 15
    QStringList alerts;
  } cases[] = {
      {"FABRICANTE", 1, 1, ProductionRow("CERVEZA", "1000"), "95.00", "0", {}},
      {"FABRICANTE", 2, 1, overdrawn, "0", "0", {}},
      {"IMPORTADOR", 3, 1, ImportRow("RON"), "0", "95.00", {}},
      // A manufacturer-importer's row is of the side whose opening stock it has;
      // choosing the class first asks for an opening stock.
      {"FABRICANTE / IMPORTADOR", 4, 1, ImportRow("OTRAS BEBIDAS FERMENTADAS"), "0", "95.00",
       {mixedTypeWarning, pleaseEnterOpening}},
      {"FABRICANTE / IMPORTADOR", 4, 2, ProductionRow("OTRAS BEBIDAS FERMENTADAS", "1000"), "95.00", "0",
       {pleaseEnterOpening}},
  };
  // One page serves every case, so the type is chosen only when it changes. The two mixed cases
  // therefore share one choice, and only the first of them sees the alerts of choosing it.
  for (const auto& c : cases) {
    if (page.Value("c6") != c.type) page.Choose("c6", c.type);
    page.FillRow(c.annex, c.row, c.cells);
    // The side that does not match the row's movements reads an unformatted 0, while a computed
    // stock reads 95.00.
    EXPECT_EQ(page.Value(Cell(c.annex, c.row, 14)), c.production_stock) << c.type << " annex " << c.annex;
    EXPECT_EQ(page.Value(Cell(c.annex, c.row, 15)), c.import_stock) << c.type << " annex " << c.annex;
    // TakeAlerts drains the queue, so each case compares only the alerts raised by its own choice
    // and fill, in the order raised.
    EXPECT_EQ(page.TakeAlerts(), c.alerts) << c.type << " annex " << c.annex;
  }
}

TEST(FieldRulesTest, TheTaxpayerTypeClosesTheOtherSidesColumns) {
  FormPage page;
  page.LoadBlank();
  const QList<int> production = {2, 4, 8, 10, 12};
  const QList<int> imports = {3, 5, 9, 11, 13};
  // Reads the value, disabled flag and background colour of one annex 4 cell in a single script,
  // returned as a JSON array.
  auto state = [&](int row, int column) {
    return page.Json(QStringLiteral("(function (e) { return [e.value, e.disabled, e.style.backgroundColor]; })"
                                    "(document.getElementById('%1'))")
                         .arg(Cell(4, row, column)))
        .toArray();
  };

  // The blank page is a manufacturer's: the import side is closed.
  for (int column : imports) EXPECT_EQ(state(1, column), QJsonArray({"", true, kPaleYellow})) << column;
  for (int column : production) EXPECT_EQ(state(1, column), QJsonArray({"", false, kWhite})) << column;

  // A production value typed in row 3 before switching to importer; the checks below expect it
  // emptied when that side closes.
  page.Set(Cell(4, 3, 2), "12");
  page.Choose("c6", "IMPORTADOR");
  for (int row : {1, 3}) {
    for (int column : production) EXPECT_EQ(state(row, column), QJsonArray({"", true, kPaleYellow})) << column;
    for (int column : imports) EXPECT_EQ(state(row, column), QJsonArray({"", false, kWhite})) << column;
    // Column 14, the production closing stock, also closes for an importer; only its flag and
    // colour are checked because its value is computed.
    EXPECT_EQ(state(row, 14).at(1), true);
    EXPECT_EQ(state(row, 14).at(2), kPaleYellow);
  }
  EXPECT_TRUE(page.TakeAlerts().isEmpty());

  page.Choose("c6", "FABRICANTE / IMPORTADOR");
  // Choosing the mixed type raises exactly one alert. Afterwards every input column of row 2 is
  // open on both sides, and only the computed columns 14, 15, 19 and 20 stay disabled.
  EXPECT_EQ(page.TakeAlerts().size(), 1);
  for (int column = 1; column <= 20; ++column) {
    const bool computed = column == 14 || column == 15 || column == 19 || column == 20;
    EXPECT_EQ(page.Disabled(Cell(4, 2, column)), computed) << column;
  }
  for (int column : production + imports) EXPECT_EQ(state(2, column).at(2), kWhite) << column;
}

// Each product's tax is its litres times a fixed rate per litre: 1000 × 0.18 = 180, 250 × 0.10 =
// 25 and 1250 × 0.08 = 100.
TEST(FieldRulesTest, SoftDrinksTakeTheirRatePerLitre) {
  FormPage page;
  page.LoadBlank();
  const struct {
    const char* litres_box;
    const char* litres;
    const char* rate_box;
    const char* rate;
    const char* tax_box;
    const char* tax;
  } products[] = {
      {"c160082", "1000", "c160081", "0.18", "c160083", "180.00"},
      {"c160085", "1000", "c160084", "0.12", "c160086", "120.00"},
      {"c160088", "250", "c160087", "0.10", "c160089", "25.00"},
      {"c160091", "100", "c160090", "0.10", "c160092", "10.00"},
      {"c160094", "1250", "c160093", "0.08", "c160095", "100.00"},
  };
  for (const auto& p : products) {
    // Enter blurs the box, which formats the litres with two decimals and fills that product's
    // rate and tax.
    page.Enter(p.litres_box, p.litres);
    EXPECT_EQ(page.Values({p.litres_box, p.rate_box, p.tax_box}),
              QStringList({QString(p.litres) + ".00", p.rate, p.tax}))
        << p.litres_box;
  }
  // c160096 sums the litres, 1000 + 1000 + 250 + 100 + 1250 = 3600, and c160097 sums the taxes,
  // 180 + 120 + 25 + 10 + 100 = 435. With no annex rows, the tax due in c160098 equals it.
  EXPECT_EQ(page.Values({"c160096", "c160097", "c160098"}), QStringList({"3600.00", "435.00", "435.00"}));

  // An empty litres box reads "0.00" and its product still shows the rate.
  page.Enter("c160091", "");
  EXPECT_EQ(page.Values({"c160091", "c160090", "c160092"}), QStringList({"0.00", "0.10", "0"}));

  // A negative quantity is refused with an alert, and the box is emptied rather than left as
  // typed.
  page.Enter("c160085", "-1");
  EXPECT_EQ(page.TakeAlerts(), QStringList({W("Error:\nEl valor de la casilla est\xE1 abajo del m\xEDnimo de 0.00 ")}));
  EXPECT_EQ(page.Value("c160085"), "");
}

// The tax to pay, a rectification and the penalties, as the boxes and the
// labels lyr2 and lyr3 show them.
TEST(FieldRulesTest, RectificationAndPenaltiesSetTheBalance) {
  // The cases share one page. Each case empties the entered boxes but leaves the computed ones as
  // they were until one of its Enter calls recalculates them.
  FormPage page;
  page.LoadBlank();
  const QString toPay = QStringLiteral("(=) Valor a ingresar (impuesto a pagar menos valor ingresado)");
  const QString inFavour = QStringLiteral("(=) Valor a favor del contribuyente");
  const QString balanceToPay = W("(=) Saldo a pagar (valor a ingresar m\xE1s multa, intereses y mora)");
  const QString balanceInFavour = QStringLiteral("(=) Saldo favor del contribuyente");
  // These are the boxes the cases type into; each case empties them with Set, which runs no
  // handler.
  const QStringList entered = {"c160094", "c160099", "c160101", "c160102", "c160105", "c160106", "c160107"};
  // In these cases, v2 repeats whichever of c160103 and c160104 is filled, and v3 does the same
  // for c160108 and c160109.
  const QStringList shown = {"c160098", "c160099", "c160100", "c160103", "c160104", "v2",
                             "c160108", "c160109", "v3",      "c160110", "c160101", "c160102"};

  // 1250 litres at 0.08 give a tax of 100, and penalties of 2.5 and 1 raise the balance to 103.50.
  // Paying 150 on rectification 7 leaves 50.00 in favour and c160110 at 0. A fine of 10 then makes
  // 10.00 the balance to pay, while lyr2 still reads in favour. Returns above the tax and a
  // rectified number of 0 are refused: the box is emptied and focused.
  const struct {
    const char* name;
    std::vector<std::pair<QString, QString>> entries;  // in the order typed
    QStringList values;                                // of `shown`
    QString lyr2;
    QString lyr3;
    QStringList alerts;
    QString focus;
  } cases[] = {
      {"tax to pay",
       {{"c160094", "1250"}},
       {"100.00", "", "100.00", "100.00", "", "100.00", "100.00", "", "100.00", "100.00", "", ""},
       toPay, balanceToPay, {}, ""},
      {"penalties added",
       {{"c160094", "1250"}, {"c160106", "2.5"}, {"c160107", "1"}},
       {"100.00", "", "100.00", "100.00", "", "100.00", "103.50", "", "103.50", "103.50", "", ""},
       toPay, balanceToPay, {}, ""},
      {"paid more than due",
       {{"c160094", "1250"}, {"c160101", "7"}, {"c160102", "150"}},
       {"100.00", "", "100.00", "", "50.00", "50.00", "", "50.00", "50.00", "0", "7", "150.00"},
       inFavour, balanceInFavour, {}, ""},
      {"a fine is due in full",
       {{"c160094", "1250"}, {"c160101", "7"}, {"c160102", "150"}, {"c160105", "10"}},
       {"100.00", "", "100.00", "", "50.00", "50.00", "10.00", "", "10.00", "10.00", "7", "150.00"},
       inFavour, balanceToPay, {}, ""},
      {"returns above the tax",
       {{"c160094", "1250"}, {"c160099", "150"}},
       {"100.00", "", "100.00", "100.00", "", "100.00", "100.00", "", "100.00", "100.00", "", ""},
       toPay, balanceToPay,
       {"Error:\n Usted a ingresado un valor mayor al impuesto determinado, por favor corrija el error ingresando "
        "un valor igual o menor."},
       "c160099"},
      {"rectified number zero",
       {{"c160101", "0"}},
       {"0", "", "0", "0", "", "0.00", "0", "", "0.00", "0", "", ""},
       toPay, balanceToPay,
       {W("Error:\nLa casilla \x93N\xBA de la declaraci\xF3n que se rectifica\x94 contiene caracteres no permitidos."
          "\nPor favor corrija el error ingresando n\xFAmeros enteros mayores a cero")},
       "c160101"},
      {"amount paid without the rectified number",
       {{"c160102", "150"}},
       {"0", "", "0", "0", "", "0.00", "0", "", "0.00", "0", "", ""},
       toPay, balanceToPay,
       {W("Error:\nUsted ha llenado la casilla \x93Valor ingresado con la declaraci\xF3n que se rectifica\x94 pero ha "
          "dejado vac\xED" "a la casilla \x93N\xBA de la declaraci\xF3n que se rectifica\x94.\nPor favor corrija el "
          "error, llenando la casilla \x93N\xBA de declaraci\xF3n que se rectifica\x94")},
       "c160102"},
  };
  for (const auto& c : cases) {
    // Set, not Enter, so emptying the boxes triggers no recalculation; each case then types its
    // own entries with Enter, in order.
    for (const QString& box : entered) page.Set(box, "");
    for (const auto& [box, value] : c.entries) page.Enter(box, value);
    EXPECT_EQ(page.Values(shown), c.values) << c.name;
    EXPECT_EQ(page.Eval("document.getElementById('lyr2').innerHTML").toString(), c.lyr2) << c.name;
    EXPECT_EQ(page.Eval("document.getElementById('lyr3').innerHTML").toString(), c.lyr3) << c.name;
    EXPECT_EQ(page.TakeAlerts(), c.alerts) << c.name;
    // Only the refused entries name a focus, so only they check where the focus went.
    if (!c.focus.isEmpty()) {
      EXPECT_EQ(page.Focused(), c.focus) << c.name;
    }
  }
}

// c2 and c3 are filled first, so that the checks reach the taxpayer type and the rectification
// boxes. Each case expects a single alert and no handover.
TEST(FieldRulesTest, GenerarStopsAtTheFirstFailingFormCheck) {
  FormPage page;
  page.LoadBlank();
  page.Enter("c2", "1234560");
  page.Enter("c3", "PRUEBA");
  const struct {
    const char* name;
    std::map<QString, QString> boxes;  // c160101, c160102, c160105
    bool no_taxpayer_type;
    QString alert;  // empty: none
    QString focus;
  } cases[] = {
      {"no taxpayer type", {}, true,
       W("Para poder utilizar de la mejor manera este formulario usted deber\xE1 de identificar que tipo de "
         "contribuyente es, por favor seleccione uno de los 3 tipos que se le proporcionan."),
       "c6"},
      {"rectification without the amount paid", {{"c160101", "7"}}, false,
       W("Error:\nUsted ha llenado la casilla \"No. de la declaraci\xF3n que se rectifica\", pero ha dejado vacia la "
         "casilla \"Valor ingresado con la declaraci\xF3n que se rectifica\". Por favor corrija el error, llenando la "
         "casilla \"Valor ingresado con la declaraci\xF3n que se rectifica\" con el valor correspondiente que debe "
         "ser  mayor o igual a cero."),
       "c160102"},
      {"rectification without a fine", {{"c160101", "7"}, {"c160102", "150.00"}}, false,
       W("Error:\nUsted ha llenado la casilla \"No. de Declaraci\xF3n que se rectifica\" pero ha dejado vacia la "
         "casilla \"Multa\". Por favor corrija el error llenando la casilla \"Multa\"."),
       "c160105"},
      {"rectification with a zero fine", {{"c160101", "7"}, {"c160102", "150.00"}, {"c160105", "0.00"}}, false,
       W("Error:\nUsted ha llenado la casilla \"No. de Declaraci\xF3n que se rectifica\" por lo cual la casilla "
         "\"Multa\" debe contener un valor mayor a cero. Por favor corrija el error ingresando un valor mayor a cero "
         "en la casilla \"Multa\"."),
       "c160105"},
  };
  for (const auto& c : cases) {
    // Set assigns without blurring, so the three boxes hold exactly the case's values when Generar
    // runs; a box the case leaves out is emptied.
    for (const char* box : {"c160101", "c160102", "c160105"}) {
      const auto value = c.boxes.find(box);
      page.Set(box, value == c.boxes.end() ? QString() : value->second);
    }
    // selectedIndex -1 leaves the select with no option chosen; 0 picks its first option, so the
    // type check passes and the later checks run.
    page.Eval(c.no_taxpayer_type ? "document.C.c6.selectedIndex = -1" : "document.C.c6.selectedIndex = 0");
    page.Press("validar");
    EXPECT_EQ(page.TakeAlerts(), QStringList({c.alert})) << c.name;
    EXPECT_EQ(page.Focused(), c.focus) << c.name;
    // In the zero-fine case, Generar empties the 0.00 it was given; in the other cases the box was
    // never filled.
    EXPECT_EQ(page.Value("c160105"), "") << c.name;  // a zero fine is emptied
    // A refused Generar hands nothing to the application.
    EXPECT_TRUE(page.TakeHandovers().empty()) << c.name;
  }
}

}  // namespace
}  // namespace vordex::testing
