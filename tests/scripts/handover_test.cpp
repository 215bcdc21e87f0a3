// "Generar": the declaration document, the form number, the page copy and the
// NIT handed to the application, and the generations the page refuses.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <map>
#include <string>

#include "declaration/windows1252.h"
#include "scripts/form_page.h"
#include "support/declaration_generator.h"

namespace vordex::testing {
namespace {

// Same helper as in the field rules tests: Windows-1252 byte literals as page text.
QString W(const char* windows1252) { return FromWindows1252(windows1252); }

// The inverse of FromWindows1252, one byte per UTF-16 unit; it feeds a handed-over document back
// to LoadModification, which takes Windows-1252 bytes.
std::string ToWindows1252(const QString& text) {
  std::string bytes;
  for (QChar c : text) bytes.push_back(UnicodeToWindows1252(c.unicode()));
  return bytes;
}

std::map<int, QString> ProductionRow(const QString& beverage, const QString& total) {
  return {{1, beverage}, {2, "100"}, {4, "50"}, {6, "5"},   {7, "10"},   {8, "20"},
          {10, "30"},    {12, "0"},  {16, "355"}, {17, "10"}, {18, total}};
}

// The row as the page holds it after "Generar": the computed cells of a
// manufacturer's row and the import side left empty.
AnnexRow GeneratedRow(const char* beverage, const char* total, const char* rate, const char* tax) {
  // Columns 1 to 20 as they read after Generar. Typed inputs carry two decimals, the import
  // columns stay empty, column 15 reads 0, and column 17 stays as typed.
  return {beverage, "100.00", "", "50.00", "", "5.00", "10.00", "20.00", "", "30.00",
          "",       "0.00",   "", "95.00", "0", "355.00", "10", total, rate, tax};
}

// The page's clock, as FECPRE writes it.
std::string PageDate(FormPage& page) {
  // Read from the page's own clock, so FECPRE is expected with the date the page will write: day
  // and month padded to two digits, then the full year.
  return page.Eval("(function (d) { function p(n) { return (n < 10 ? '0' : '') + n; }"
                   " return p(d.getDate()) + '/' + p(d.getMonth() + 1) + '/' + d.getFullYear(); })(new Date())")
      .toString()
      .toStdString();
}

// The document with its serial hidden.
QString WithoutSerial(QString document) {
  // The serial differs from one generation to the next, so comparisons across pages blank it
  // first.
  return document.replace(QRegularExpression("NUMERO=\"[0-9]*\""), "NUMERO=\"\"");
}

TEST(DeclarationHandoverTest, GenerarHandsOverTheDeclarationAndModificarKeepsIt) {
  FormPage page;
  page.LoadBlank();
  page.Enter("c2", "1234560");
  // The name is typed in lower case; the expected document carries it in upper case.
  page.Enter("c3", W("distribuidora la ca\xF1" "ada"));
  // Quarter 03 of year 2024 gives the period 20240301 to 20240331 in the expected document.
  page.Set("ctrimestre", "03");
  page.Choose("canio", "2024");
  page.FillRow(1, 1, ProductionRow("CERVEZA", "1000"));
  page.FillRow(1, 2, ProductionRow("OTRAS BEBIDAS DE CEREALES FERMENTADOS", "500"));
  page.FillRow(2, 1, ProductionRow("SIDRA", "200"));
  // Two rows are added to annex 4 before it is filled; trenglon4 later reads 5.
  page.Set("renglones4", "2");
  page.Press("botonanexo4");
  page.FillRow(4, 1, ProductionRow("BEBIDAS ALCOHOLICAS MEZCLADAS", "400"));
  page.FillRow(4, 2, ProductionRow("OTRAS BEBIDAS FERMENTADAS", "100"));
  page.Enter("c160082", "1000");
  page.Enter("c160101", "123");
  page.Enter("c160102", "40");
  page.Enter("c160105", "10");
  ASSERT_TRUE(page.TakeAlerts().isEmpty());

  const std::string today = PageDate(page);
  page.Press("validar");
  EXPECT_TRUE(page.TakeAlerts().isEmpty());
  std::vector<Handover> handovers = page.TakeHandovers();
  ASSERT_EQ(handovers.size(), 1u);
  const Handover first = handovers[0];

  // The serial is read back from c1 because the page assigns it.
  TestDeclaration expected;
  expected.serial = page.Value("c1").toStdString();
  expected.nit = "1234560";
  expected.name = "DISTRIBUIDORA LA CA\xD1" "ADA";
  expected.period_from = "20240301";
  expected.period_to = "20240331";
  expected.taxpayer_type = "FABRICANTE";
  expected.fecpre = today;
  expected.annexes[0] = {GeneratedRow("CERVEZA", "1000.00", "6.00", "60.00"),
                         GeneratedRow("OTRAS BEBIDAS DE CEREALES FERMENTADOS", "500.00", "6.00", "30.00")};
  expected.annexes[1] = {GeneratedRow("SIDRA", "200.00", "7.50", "15.00")};
  // Rows 3 to 5 of annex 4 are empty: counted, not written.
  expected.annexes[3] = {GeneratedRow("BEBIDAS ALCOHOLICAS MEZCLADAS", "400.00", "7.50", "30.00"),
                         GeneratedRow("OTRAS BEBIDAS FERMENTADAS", "100.00", "7.50", "7.50"), {}, {}, {}};
  // The totals follow the rows. 40023 holds the sales, 1000 + 500, with a tax of 60 + 30 = 90, and
  // 160080 is 30 + 7.50. The tax due in 160098 is 90 + 15 + 37.50 + 180 = 322.50. Less the 40
  // paid, that leaves 282.50 in 160103, and the fine of 10 brings 160108 and 160110 to 292.50.
  expected.boxes = {
      // annex 1: columns 2, 4, 6, 7, 8, 10, 14, 16, 17, 18 and the tax
      {40007, "200.00"}, {40009, "100.00"}, {40011, "10.00"}, {40012, "20.00"}, {40013, "40.00"},
      {40015, "60.00"}, {40019, "190.00"}, {40021, "710.00"}, {40022, "20"}, {40023, "1500.00"}, {40024, "90.00"},
      // annex 2, with the tax on ciders apart
      {80025, "100.00"}, {80027, "50.00"}, {80029, "5.00"}, {80030, "10.00"}, {80031, "20.00"},
      {80033, "30.00"}, {80037, "95.00"}, {80039, "355.00"}, {80040, "10"}, {80041, "200.00"},
      {80042, "15.00"}, {80044, "15.00"},
      // annex 4
      {160063, "200.00"}, {160065, "100.00"}, {160067, "10.00"}, {160068, "20.00"}, {160069, "40.00"},
      {160071, "60.00"}, {160075, "190.00"}, {160077, "710.00"}, {160078, "20"}, {160079, "500.00"},
      {160080, "37.50"},
      // soft drinks: every product shows its rate
      {160081, "0.18"}, {160082, "1000.00"}, {160083, "180.00"}, {160084, "0.12"}, {160085, "0.00"},
      {160087, "0.10"}, {160088, "0.00"}, {160090, "0.10"}, {160091, "0.00"}, {160093, "0.08"},
      {160094, "0.00"}, {160096, "1000.00"}, {160097, "180.00"},
      // tax, rectification, fine, total
      {160098, "322.50"}, {160100, "322.50"}, {160101, "123"}, {160102, "40.00"}, {160103, "282.50"},
      {160105, "10.00"}, {160108, "292.50"}, {160110, "292.50"},
  };
  EXPECT_EQ(first.document, FromWindows1252(BuildDeclarationDocument(expected)));
  // The form number is the NIT, then a fixed run of digits, then the quarter and the serial.
  EXPECT_EQ(first.form_number, QString::fromStdString("1234560702124" "03" + expected.serial));
  EXPECT_EQ(first.nit, "1234560");
  // Annexes 1 and 2 count 3 rows each even though only two and one are filled.
  EXPECT_EQ(page.Values({"trenglon1", "trenglon2", "trenglon3", "trenglon4"}), QStringList({"3", "3", "3", "5"}));

  // The page copy shows the fields switched off, with what they hold; the page
  // itself is editable again.
  for (const char* field : {"c2", "c160082", "f11c2", "renglones1", "validar"}) {
    // In the page copy, each of these fields' input tags must carry disabled, the validar button
    // included.
    const QRegularExpression tag(QStringLiteral("<input [^>]*name=\"%1\"[^>]*>").arg(field));
    const QString copy = tag.match(first.html).captured();
    EXPECT_TRUE(copy.contains("disabled")) << copy.toStdString();
  }
  EXPECT_TRUE(first.html.contains(QRegularExpression("<input [^>]*name=\"c2\"[^>]*value=\"1234560\"")));
  EXPECT_TRUE(first.html.contains(QRegularExpression("<input [^>]*name=\"f12c18\"[^>]*value=\"500.00\"")));
  EXPECT_TRUE(first.html.contains(QRegularExpression("<option value=\"SIDRA\" selected")));
  // After the copy is taken, the page's own fields are enabled again, while the computed box
  // c160110 stays disabled.
  EXPECT_EQ(page.Json("[document.C.c2.disabled, document.C.f11c2.disabled, document.C.validar.disabled,"
                      " document.C.c160110.disabled]"),
            QJsonArray({false, false, false, true}));

  // Generating again hands over the same declaration.
  page.Press("validar");
  handovers = page.TakeHandovers();
  ASSERT_EQ(handovers.size(), 1u);
  EXPECT_EQ(handovers[0].form_number, first.form_number);
  EXPECT_EQ(handovers[0].document, first.document);

  // Modificar of that declaration, then Generar: nothing is lost.
  FormPage modification;
  modification.LoadModification(ToWindows1252(first.document));
  modification.Press("validar");
  EXPECT_TRUE(modification.TakeAlerts().isEmpty());
  handovers = modification.TakeHandovers();
  ASSERT_EQ(handovers.size(), 1u);
  // Only the serial may differ between the first generation and the one made from its Modificar
  // page.
  EXPECT_EQ(WithoutSerial(handovers[0].document), WithoutSerial(first.document));
  EXPECT_EQ(handovers[0].nit, first.nit);
  EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
  EXPECT_TRUE(modification.Errors().isEmpty()) << modification.Errors().join("\n").toStdString();
}

// A full declaration (4 annexes of 1,995 rows) opened with Modificar and
// generated, then the result opened and generated again: the same document.
TEST(DeclarationHandoverTest, AFullDeclarationComesBackTheSame) {
  // 1995 rows in each of the four annexes reach the highest row and box numbers the page has to
  // carry.
  TestDeclaration declaration = MakeFilledDeclaration(1995);
  declaration.taxpayer_type = "FABRICANTE";
  declaration.nit = "1234560";
  // The rows must suit the manufacturer type set above, so each row's import columns 3, 5, 9, 11,
  // 13 and 15 end up holding 0.
  for (auto& annex : declaration.annexes) {
    for (auto& row : annex) {  // production rows only, as a manufacturer declares
      for (int column : {2, 4, 8, 10, 12, 14}) {
        if (row[1].empty()) std::swap(row[column - 1], row[column]);
        row[column] = "0";
      }
    }
  }
  std::vector<Handover> generated;
  std::string document = BuildDeclarationDocument(declaration);
  // Round 0 generates from the built document, and round 1 from round 0's output, so the check
  // below compares the page's output with itself.
  for (int round = 0; round < 2; ++round) {
    FormPage page;
    page.LoadModification(document);
    page.Press("validar");
    EXPECT_TRUE(page.TakeAlerts().isEmpty()) << round;
    std::vector<Handover> handovers = page.TakeHandovers();
    ASSERT_EQ(handovers.size(), 1u) << round;
    EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
    generated.push_back(handovers[0]);
    document = ToWindows1252(handovers[0].document);
  }
  EXPECT_EQ(WithoutSerial(generated[1].document), WithoutSerial(generated[0].document));
  EXPECT_TRUE(generated[0].document.contains("<CASILLA ID=\"159947\">"));  // annex 4, row 1995, column 5
  // The page copy holds every row.
  EXPECT_TRUE(generated[1].html.contains(QRegularExpression("<input [^>]*name=\"f41995c20\"")));
}

// Each case breaks one field by script, presses Generar, and expects its alerts, the focus and no
// handover. It then repairs the field, so the next case starts from a page that would generate.
TEST(DeclarationHandoverTest, GenerarRefusesWhatTheDeclarationCannotCarry) {
  FormPage page;
  page.LoadBlank();
  page.Enter("c2", "1234560");
  page.Enter("c3", "PRUEBA");
  page.FillRow(1, 1, ProductionRow("CERVEZA", "1000"));
  ASSERT_TRUE(page.TakeAlerts().isEmpty());
  const QString invalidNit =
      W("Error:\nEl NIT posee un d\xEDgito verificador inv\xE1lido.\nPor favor escr\xED" "balo correctamente");
  // Builds the alert for a box whose text holds markup that the document cannot carry; box is
  // given in Windows-1252 bytes.
  auto cannotCarry = [](const char* box, const char* text) {
    return W("Error:\nLa casilla ") + W(box) + " contiene el texto \"" + text +
           W("\", que no puede guardarse en la declaraci\xF3n.\nPor favor corrija el error quitando ese texto.");
  };

  // The NIT case expects two alerts, the check-digit one and then the markup one. The options
  // added to c6 and f11c1 are removed by the repair from index 3.
  const struct {
    const char* name;
    const char* break_it;  // script run before pressing "Generar"
    const char* repair;
    QStringList alerts;
    const char* focus;
  } cases[] = {
      // An annex whose rows fail their check stops the generation.
      {"annex row that fails its check", "document.C.f11c4.value = 'abc'", "document.C.f11c4.value = '50.00'",
       {W("Error:\nLa casilla debe ser num\xE9rica y el valor debe ser ingresado sin comas")}, "f11c4"},
      {"NIT with '<'", "document.C.c2.value = '12<3'", "document.C.c2.value = '1234560'",
       {invalidNit, cannotCarry("\x93NIT del contribuyente\x94", "<")}, "c2"},
      {"name with its own end tag", "document.C.c3.value = 'A</NOMBRE>B'", "document.C.c3.value = 'PRUEBA'",
       {cannotCarry("\x93Nombre, raz\xF3n o denominaci\xF3n social del contribuyente\x94", "</NOMBRE>")}, "c3"},
      {"taxpayer type with '<'",
       "document.C.c6.add(new Option('<X>', '<X>')); document.C.c6.value = '<X>'",
       "document.C.c6.remove(3); document.C.c6.value = 'FABRICANTE'",
       {cannotCarry("\x93Tipo de Contribuyente\x94", "<")}, "c6"},
      {"class with '<'",
       "document.C.f11c1.add(new Option('<b>', '<b>')); document.C.f11c1.value = '<b>'",
       "document.C.f11c1.remove(3); document.C.f11c1.value = 'CERVEZA'",
       {cannotCarry("de la columna 1 del rengl\xF3n 1 del anexo 1", "<")}, "f11c1"},
      {"empty name", "document.C.c3.value = ''", "document.C.c3.value = 'PRUEBA'",
       {W("Error:\nLa casilla est\xE1 en blanco. Por favor ll\xE9nela")}, "c3"},
  };
  for (const auto& c : cases) {
    page.Eval(c.break_it);
    page.Press("validar");
    EXPECT_EQ(page.TakeAlerts(), c.alerts) << c.name;
    EXPECT_EQ(page.Focused(), c.focus) << c.name;
    EXPECT_TRUE(page.TakeHandovers().empty()) << c.name;
    page.Eval(c.repair);
  }

  // A wrong check digit is reported, and the declaration is generated all the same.
  page.Set("c2", "1234561");
  // A NIT with a wrong check digit only warns: one alert, and still one handover.
  page.Press("validar");
  EXPECT_EQ(page.TakeAlerts(), QStringList({invalidNit}));
  EXPECT_EQ(page.TakeHandovers().size(), 1u);

  // Without annex rows the declaration holds box 6, the 104 total and final
  // boxes, FECPRE and LUGPRE.
  page.Choose(Cell(1, 1, 1), "");
  page.Set("c2", "1234560");
  page.Press("validar");
  const std::vector<Handover> handovers = page.TakeHandovers();
  ASSERT_EQ(handovers.size(), 1u);
  // Box 6, the 104 total and final boxes, FECPRE and LUGPRE: 1 + 104 + 2 = 107 CASILLA elements.
  EXPECT_EQ(handovers[0].document.count("<CASILLA "), 107);
  EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
}

}  // namespace
}  // namespace vordex::testing
