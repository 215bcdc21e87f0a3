/*
 * Builds the text a test expects to read from the blank form's tables and compares tables read
 * from a page against those expectations. BlankFormTables appends the fixed tables, then four
 * annex tables from AnnexRows, then the soft-drinks, tax-determination and rectification tables.
 * The FormTable enum indexes this list, so the order of the appends must match it.
 * ExpectSameTables turns each row into one " | "-joined string and passes the rows to
 * ExpectSameList, which reports differing positions and then any difference in size. W turns
 * Windows-1252 literals into QString so that accented text compares equal to what the page shows.
 */
#include "view/form_layout_expectations.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>

#include "view/gtest_qt_printers.h"
#include "view/text_conversion.h"

namespace vordex::testing {

// The beverage classes of each annex, indexed by annex number minus one.
const QStringList kAnnexClasses[4] = {
    {"CERVEZA", "OTRAS BEBIDAS DE CEREALES FERMENTADOS"},
    {"VINOS", "VINO ESPUMOSO", "VINO VERMOUTH", "SIDRA"},
    {"AGUARDIENTE", "WHISKY", "RON", "\"GIN\" Y GINEBRA", "VODKA",
     "AGUARDIENTE DE PRODUCCION NACIONAL", "OTROS LICORES Y DEMAS BEBIDAS ALCOHOLICAS", "TEQUILA"},
    {"BEBIDAS ALCOHOLICAS MEZCLADAS", "OTRAS BEBIDAS FERMENTADAS"},
};

// Decodes the bytes through FromWindows1252, so a single-byte accented literal becomes the same
// QString the page text reads as.
QString W(std::string_view windows1252) { return FromWindows1252(windows1252); }

// A zero or negative count gives an empty list.
QStringList Repeat(const QString& text, int times) {
  QStringList list;
  for (int i = 0; i < times; ++i) list << text;
  return list;
}

// A value that is not an array gives an empty list, and an item that is not a string becomes an
// empty string.
QStringList ToStringList(const QJsonValue& value) {
  QStringList list;
  for (const QJsonValue item : value.toArray()) list << item.toString();
  return list;
}

namespace {

// Indexed by annex number minus one; AnnexRows reads entry annex - 1.
const char* const kAnnexTitles[] = {
    "Cervezas y otras Bebidas de Cereales Fermentados fracci\xF3n arancelaria 2203.00.00.00",
    "Vinos partida arancelaria 2204. Vino Espumoso fracci\xF3n arancelaria 2204.10.00.00 Vino "
    "\"Vermouth\" partida arancelaria 2205. Sidras fracci\xF3n arancelaria 2206.00.00.00",
    "Bebidas Alcoh\xF3licas destiladas partida arancelaria 2208.",
    "Bebidas Alcoh\xF3licas mezcladas fracci\xF3n arancelaria 2208.90.90.00 y Otras Bebidas "
    "Fermentadas fracci\xF3n arancelaria 2206.00.00.00",
};

// Takes an annex from 1 to 4. The title, two header rows and the units row make the
// kAnnexHeaderRows header rows. They are followed by kBlankAnnexRows numbered data rows, the
// subtotal row, and two closing rows.
Rows AnnexRows(int annex) {
  Rows rows = {
      {W(kAnnexTitles[annex - 1])},
      {"No.", "Clase de Bebida", "DETALLE DE INVENTARIO (En Unidades)", W("DETERMINACI\xD3N DEL IMPUESTO")},
      {"Saldo Inicial", W("(+) Producci\xF3n del mes"), W("(+) Importaci\xF3n del mes"),
       "(+) Entradas por devoluciones (de clientes)", "(-) Salidas por devoluciones (a proveedores)",
       "(-) Autoconsumo", W("(-) Distribuci\xF3n"), W("(-) Exportaciones y/o reexportaci\xF3nes"),
       "Saldo final para el mes siguiente", "Ventas a precios sugeridos al consumidor final", "Tarifa",
       "Impuesto a pagar en Q."},
  };
  QStringList units;
  // Five production/import pairs plus three more labels give 13 cells in the fourth header row.
  for (int i = 0; i < 5; ++i) units << W("Producci\xF3n") << W("Importaci\xF3n");
  rows << (units << W("Presentaci\xF3n en Mililitros") << "Unidades" << "Total en Q.");
  // With kBlankAnnexRows at 3, this adds rows "1", "2" and "3", each with 20 empty cells after its
  // number, matching kColumns in the page tests.
  for (int r = 1; r <= kBlankAnnexRows; ++r) rows << (QStringList{QString::number(r)} << Repeat("", 20));
  // The label carries the annex number, e.g. "Sub total 2" for annex 2.
  rows << (QStringList{QStringLiteral("Sub total %1").arg(annex)} << Repeat("", 20));
  // On consultation pages the test keeps only the last of these two rows and drops the two-cell
  // row.
  rows << QStringList{"", ""} << QStringList{""};
  return rows;
}

}  // namespace

// The list order must equal the FormTable enum, because the tests index this list with it.
QList<ExpectedTable> BlankFormTables() {
  QList<ExpectedTable> tables = {
      {"outer", {{""}}},
      {"heading",
       {{W("ZEP Administraci\xF3n Tributaria de la Zona Especial de Percepci\xF3n"),
         W("BEBIDAS ALCOHOLICAS Y OTRAS Declaraci\xF3n jurada y recibo de pago de los impuestos a la "
           "distribuci\xF3n de bebidas alcoh\xF3licas y otras. Decretos Legislativos n\xFAmeros 7021-A y 7021-B."),
         "ZEP-7021 Release 1.5"},
        {"No"},
        {W("Autorizado seg\xFAn resoluci\xF3n No. ZEP-R-0000-0000, clase A, del 01/01/2004. Autorizaci\xF3n de "
           "impresi\xF3n No. 0000 del 01/01/2004; despacho fiscal No. 0000 del 01/01/2004. Numeraci\xF3n "
           "autorizada del 00000001 al 99999999; libro 1, folio 1. NIT de la administraci\xF3n 0000000-0, "
           "cuenta 0000.")},
        {""}}},
      {"taxpayer", {{"NIT del contribuyente", W("Nombre, raz\xF3n o denominaci\xF3n social del contribuyente")}}},
      {"period", {{""}, {"", "PERIODO DE IMPOSICION", ""}, {"Mes", ""}, {W("A\xF1o"), ""}, {""}}},
      {"taxpayer type", {{""}, {"", "Tipo de Contribuyente", ""}, {""}}},
  };
  // The names tabla1 to tabla4 make ExpectSameTables also compare each annex table's id.
  for (int annex = 1; annex <= 4; ++annex) tables.append({QStringLiteral("tabla%1").arg(annex), AnnexRows(annex)});
  // Title, header, five product rows and a subtotal row, each with four cells; ConsultationTables
  // fills rows 2 to 7.
  Rows soft_drinks = {{"GASEOSAS Y LAS OTRAS BEBIDAS A LAS QUE SE REFIERE EL DECRETO 9-2002"},
                      {W("Descripci\xF3n"), "Tarifa Q.", "Litros afectos", "Impuesto Q."}};
  // The literal is split into two adjacent strings so that the hex escape ends before the letters
  // that follow it.
  for (const char* product : {"Bebidas gaseosas, jarabes y concentrados", "Bebidas isot\xF3nicas o deportivas",
                              "Jugos y n\xE9" "ctares naturales y jugos artificiales", "Bebidas de yogur",
                              "Agua natural envasada", "Sub-total 5"}) {
    soft_drinks << QStringList{W(product), "", "", ""};
  }
  tables.append({"soft drinks", soft_drinks});
  // ConsultationTables fills the value cell of rows 1 to 3.
  tables.append({"tax determination",
                 {{W("DETERMINACI\xD3N DEL IMPUESTO A PAGAR")},
                  {"Impuesto total (sumatoria subtotales 1 al 5)", ""},
                  {W("(-) Impuesto causado por distribuci\xF3n de bebidas previamente recibidas por devoluci\xF3n "
                     "(de clientes)"),
                   ""},
                  {"(=) Impuesto a pagar", ""},
                  {""}}});
  // ConsultationTables fills the value cells of rows 1, 2, 3, 6 to 9 and 11, and may replace the
  // labels of rows 3 and 9.
  tables.append(
      {"rectification",
       {{W("RECTIFICACIONES (llenar exclusivamente en caso de ser esta una rectificaci\xF3n)")},
        {W("No. de declaraci\xF3n que se rectifica"), ""},
        {W("(-) Valor ingresado (con la declaraci\xF3n que se rectifica)"), ""},
        {"(=) Valor a ingresar (impuesto a pagar menos valor ingresado)", ""},
        {""},
        {"MULTA, INTERESES Y MORA"},
        {"(+) Multa", ""},
        {"(+) Intereses", ""},
        {"(+) Mora", ""},
        {W("(=) Saldo a pagar (valor a ingresar m\xE1s multa, intereses y mora)"), ""},
        {""},
        {"(=) TOTAL A PAGAR", ""},
        {""},
        {W("A) Los documentos de soporte han sido elaborados y certificados de acuerdo a la ley, "
           "permanecer\xE1n en mi poder por el plazo legalmente establecido y los exhibir\xE9 y presentar\xE9 a "
           "requerimiento de la ZEP. B) Declaro y juro que son verdaderos los datos contenidos en este "
           "formulario y que conozco la pena correspondiente al delito de perjurio.")}}});
  return tables;
}

// Compares the lists up to the longer length, showing a missing element as "(none)". It stops
// after ten reported mismatches so that one shifted element does not flood the output, but always
// checks the sizes at the end. For example, 3 actual against 5 expected reports #3 and #4 with
// "(none)" as actual, then the size check fails.
void ExpectSameList(const QStringList& actual, const QStringList& expected, const QString& what) {
  int reported = 0;
  for (qsizetype i = 0; i < std::max(actual.size(), expected.size()) && reported < 10; ++i) {
    const QString a = i < actual.size() ? actual[i] : QStringLiteral("(none)");
    const QString e = i < expected.size() ? expected[i] : QStringLiteral("(none)");
    if (a != e) {
      ADD_FAILURE() << what.toStdString() << " #" << i << "\n  actual:   " << a.toStdString()
                    << "\n  expected: " << e.toStdString();
      ++reported;
    }
  }
  EXPECT_EQ(actual.size(), expected.size()) << what.toStdString();
}

// A different table count stops this function at once, because later indexes would not correspond.
// Expected cells are simplified here; actual cells were already simplified by ReadTables. Only
// annex tables have their ids checked.
void ExpectSameTables(const QList<TableText>& actual, const QList<ExpectedTable>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << "tables";
  for (qsizetype t = 0; t < actual.size(); ++t) {
    const QString& name = expected[t].name;
    if (name.startsWith(QStringLiteral("tabla"))) {
      EXPECT_EQ(actual[t].id, name);
    }
    QStringList a;
    QStringList e;
    for (const QStringList& row : actual[t].rows) a << row.join(QStringLiteral(" | "));
    for (const QStringList& row : expected[t].rows) {
      QStringList cells;
      for (const QString& cell : row) cells << Simplified(cell);
      e << cells.join(QStringLiteral(" | "));
    }
    ExpectSameList(a, e, QStringLiteral("table %1, row").arg(name));
  }
}

}  // namespace vordex::testing
