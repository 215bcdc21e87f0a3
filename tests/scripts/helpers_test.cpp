// The helper scripts: the declared period, the NIT, number formatting, the
// form serial and the annex row handlers.

#include <gtest/gtest.h>

#include <QJsonArray>

#include "scripts/form_page.h"

namespace vordex::testing {
namespace {

// Turns a Windows-1252 byte literal into a QString, so expected alerts can carry accented letters
// as byte escapes.
QString W(const char* windows1252) { return FromWindows1252(windows1252); }

TEST(HelpersTest, ThePeriodIsTheWholeMonthChosen) {
  FormPage page;
  page.LoadBlank();
  const QStringList fields = {"c4", "c5", "dia_ini", "mes_ini", "anio_ini", "dia_fin", "mes_fin", "anio_fin"};
  const struct {
    const char* month;
    const char* year;
    QStringList expected;
  } cases[] = {
      {"02", "2008", {"01/02/2008", "29/02/2008", "01", "02", "2008", "29", "02", "2008"}},
      {"02", "2005", {"01/02/2005", "28/02/2005", "01", "02", "2005", "28", "02", "2005"}},
      {"04", "2024", {"01/04/2024", "30/04/2024", "01", "04", "2024", "30", "04", "2024"}},
      {"12", "2035", {"01/12/2035", "31/12/2035", "01", "12", "2035", "31", "12", "2035"}},
  };
  // Each case sets only the month and the year. The expected values check leap February 2008 (29),
  // plain February 2005 (28), a 30-day month and December.
  for (const auto& c : cases) {
    page.Set("ctrimestre", c.month);
    page.Choose("canio", c.year);
    EXPECT_EQ(page.Values(fields), c.expected) << c.month << "/" << c.year;
  }
  // ultimodia gives the last day of a month. 1900 is divisible by 100 but not by 400, so February
  // has 28 days. 2000 is divisible by 400, so it has 29. The quoted arguments show that strings
  // are accepted too.
  EXPECT_EQ(page.Json("[ultimodia(2, 1900), ultimodia(2, 2000), ultimodia('11', '2023')]"), QJsonArray({28, 29, 30}));

  // The monthly check, on period fields that do not make one whole month.
  const struct {
    const char* fields;  // dia_ini, mes_ini, anio_ini, dia_fin, mes_fin, anio_fin
    QString alert;
    const char* focus;
  } periods[] = {
      {"01 03 2024 30 04 2024",
       "Error:\nEl Periodo a declarar que Ud. ingreso no corresponde al periodo para el que aplica este formulario",
       "dia_ini"},
      {"15 03 2024 10 03 2024", W("Error:\nEl periodo de imposici\xF3n final no puede ser menor al inicial"),
       "dia_fin"},
      {"02 03 2024 31 03 2024",
       W("Error:\nEl periodo declarado no es v\xE1lido. Solo se acepta meses completos.\nEs decir que deben comenzar "
         "con d\xED" "a uno (1) y terminar el \xFAltimo d\xED" "a calendario del mismo mes y del mismo a\xF1o"),
       "dia_ini"},
      {"01 03 2024 31 03 2024", "", ""},
  };
  // The cases are, in order: a span over two months, an end before the start, a start not on day
  // one, and a whole March that passes. Only the last should make periodovigente() return true.
  for (const auto& p : periods) {
    const QStringList values = QString(p.fields).split(' ');
    for (int i = 0; i < 6; ++i) page.Set(fields[i + 2], values[i]);
    EXPECT_EQ(page.Eval("periodovigente()").toBool(), p.alert.isEmpty()) << p.fields;
    // TakeAlerts drains the collected alerts, so each case is compared only with the alert it
    // raised itself.
    EXPECT_EQ(page.TakeAlerts(), p.alert.isEmpty() ? QStringList() : QStringList({p.alert})) << p.fields;
  }
}

TEST(HelpersTest, TheNitIsCleanedAndItsCheckCharacterVerified) {
  FormPage page;
  page.LoadBlank();
  const QString invalid =
      W("Error:\nEl NIT posee un d\xEDgito verificador inv\xE1lido.\nPor favor escr\xED" "balo correctamente");
  const struct {
    const char* typed;
    const char* kept;
    bool valid;
  } cases[] = {
      {" 0012345-5 ", "123455", true},  // blanks, leading zeros and the hyphen go
      {"1234560", "1234560", true},     // remainder 0: check character 0
      {"6k", "6K", true},               // remainder 1: check character K, upper-cased
      {"0", "", true},
      {"", "", true},
      {"123456", "123456", false},
      {"12A455", "12A455", false},  // a letter in the body
      {"5", "5", false},
  };
  // Both the value kept in c2 and the alerts are checked. Invalid inputs keep their text, and "0"
  // is reduced to an empty value that still counts as valid.
  for (const auto& c : cases) {
    page.Enter("c2", c.typed);
    EXPECT_EQ(page.Value("c2"), c.kept) << '"' << c.typed << '"';
    EXPECT_EQ(page.TakeAlerts(), c.valid ? QStringList() : QStringList({invalid})) << '"' << c.typed << '"';
  }
}

TEST(HelpersTest, FormatNumberRoundsThePrintedDecimals) {
  FormPage page;
  page.LoadBlank();
  const struct {
    const char* number;  // a script expression
    const char* format;
    QJsonValue expected;
  } cases[] = {
      {"2.345", "0.00", "2.35"},
      {"1", "0.00", "1.00"},
      {"0.999", "0.00", "1.00"},
      {"99.995", "0.00", "100.00"},
      {"-0.5", "0.00", "-0.50"},
      {"''", "0.00", "0.00"},
      {"'abc'", "0.00", QJsonValue::Null},
      {"'1,5'", "0.00", QJsonValue::Null},
      {"2.675", "0.00", "2.68"},  // the decimal text, not the binary value
      {"'12.30'", "0.00", "12.30"},
      {"'007.50'", "0.00", "7.50"},
      {"1234567.891", "#,##0.00", "1,234,567.89"},
      {"-12.5", "$0.00", "($12.50)"},
      {"0.125", "0%", "13%"},
      {"5", "000", "005"},
  };
  for (const auto& c : cases) {
    // The number is inserted raw as a script expression, so quoted cases pass strings and unquoted
    // ones pass numbers. Only the format is quoted here.
    EXPECT_EQ(page.Json(QStringLiteral("formatNumber(%1, '%2')").arg(c.number, c.format)), c.expected)
        << c.number << " " << c.format;
  }
}

TEST(HelpersTest, SerialTextAndRowHelpers) {
  FormPage page;
  page.LoadBlank();
  // The serial is drawn once.
  page.Set("c1", "12345678");
  page.Eval("numera_formulario()");
  EXPECT_EQ(page.Value("c1"), "12345678");
  page.Set("c1", "");
  page.Eval("numera_formulario()");
  // With c1 empty, numera_formulario draws a new serial of exactly eight digits.
  EXPECT_TRUE(QRegularExpression("^[0-9]{8}$").match(page.Value("c1")).hasMatch());
  // Anio keeps the last two digits of a four-digit year and leaves a one-digit year as it is.
  EXPECT_EQ(page.Json("[Anio('2024'), Anio('7'), Calculos('1', '1')]"), QJsonArray({"24", "7", true}));

  page.Enter("c3", W("la ca\xF1" "ada, s.a."));
  // Upper-casing in c3 also covers the accented letter, not just ASCII.
  EXPECT_EQ(page.Value("c3"), W("LA CA\xD1" "ADA, S.A."));

  page.Eval("cambiatexto('lyr3', 'otro texto')");
  EXPECT_EQ(page.Eval("document.getElementById('lyr3').innerHTML").toString(), "otro texto");
  // BuscaObj finds elements by id (cuerpo2) or by name (C, validar) and returns null when nothing
  // matches. The button's value keeps its padding blanks.
  EXPECT_EQ(page.Json("[BuscaObj('cuerpo2').id, BuscaObj('C').name, BuscaObj('validar').value, BuscaObj('nada')]"),
            QJsonArray({"cuerpo2", "C", "    Generar   ", QJsonValue::Null}));

  // Setting the class back to the empty option empties the row.
  page.FillRow(1, 1, {{1, "CERVEZA"}, {2, "100"}, {4, "50"}, {18, "10"}});
  page.Choose(Cell(1, 1, 1), "");
  // All 20 cells of the row are expected empty, including columns that were never filled.
  EXPECT_EQ(page.Row(1, 1), QStringList(20, QString()));

  // An opening stock of imports replaces one of production.
  page.Choose("c6", "FABRICANTE / IMPORTADOR");
  page.FillRow(2, 1, {{1, "SIDRA"}, {2, "40"}});
  page.Enter(Cell(2, 1, 3), "0");
  // Entering 0 on the import side (column 3) clears the production quantity in column 2 and
  // formats itself as 0.00.
  EXPECT_EQ(page.Values({Cell(2, 1, 2), Cell(2, 1, 3)}), QStringList({"", "0.00"}));
  EXPECT_TRUE(page.Errors().isEmpty()) << page.Errors().join("\n").toStdString();
}

}  // namespace
}  // namespace vordex::testing
