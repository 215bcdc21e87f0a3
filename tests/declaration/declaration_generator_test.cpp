/*
 * Checks the test declaration generator. It pins down the exact single-line layout it writes and
 * how it writes empty cells and the total. It also confirms that a filled declaration reads back
 * box by box through the real parser. Finally, it checks that generated rows use each annex's
 * beverage classes and that their taxes add up to the totals.
 */
#include "support/declaration_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "declaration/declaration_format.h"
#include "declaration/xml_parser.h"

namespace vordex::testing {
namespace {

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(DeclarationDocumentTest, WritesTheOneLineLayout) {
  TestDeclaration declaration;
  // An empty taxpayer type must give an empty box 6, the first box written.
  declaration.taxpayer_type = "";
  AnnexRow row;
  row[0] = "CERVEZA";
  row[1] = "12.50";
  declaration.annexes[0] = {row};
  declaration.boxes[40007] = "12.50";
  const std::string text = BuildDeclarationDocument(declaration);

  // rfind at position 0 makes this a prefix check. Row 1 of annex 1 fills boxes 7 to 26: column 1
  // is written plain, column 2 inside CDATA, and empty later cells as 0.
  EXPECT_EQ(text.rfind(
                " <FORMULARIO NUMERO=\"10203045\">  <SOURCE>DADARER</SOURCE>  <REALSOURCE>RERUZUVIVU</REALSOURCE> "
                " <VERSION>2.0</VERSION>  <CODIGO_FORMULARIO>702</CODIGO_FORMULARIO>  <NUMERO_VERSION>1</NUMERO_VERSION> "
                " <ID_CAMBIO>1.5</ID_CAMBIO>  <NIT>1234567</NIT>  <PERIODO_DESDE>20240301</PERIODO_DESDE> "
                " <PERIODO_HASTA>20240331</PERIODO_HASTA>  <ANEXOS>0</ANEXOS> "
                " <NOMBRE><![CDATA[DISTRIBUIDORA DE PRUEBA]]></NOMBRE>  <DIRECCION></DIRECCION>  <CONTADOR>0</CONTADOR> "
                " <CASILLAS>  <CASILLA ID=\"6\"></CASILLA>  <CASILLA ID=\"7\">CERVEZA</CASILLA> "
                " <CASILLA ID=\"8\"><![CDATA[12.50]]></CASILLA>  <CASILLA ID=\"9\">0</CASILLA> ",
                0),
            0u);
  // Right after box 26, the last cell of the only row, comes box 40007 holding the value set
  // through `boxes`.
  EXPECT_TRUE(Contains(text, " <CASILLA ID=\"26\">0</CASILLA>  <CASILLA ID=\"40007\">12.50</CASILLA>  <CASILLA ID=\"40008\">0</CASILLA> "));
  // The text ends with box 160110, the two extra boxes, an empty MONTO when box 160110 is unset,
  // and the closing tags.
  const std::string end =
      " <CASILLA ID=\"160110\">0</CASILLA> <CASILLA ID=\"FECPRE\">05/03/2026</CASILLA><CASILLA ID=\"LUGPRE\">----------"
      "</CASILLA> </CASILLAS>  <MONTO></MONTO>  </FORMULARIO> ";
  // Keeps substr from running on a text shorter than the expected ending.
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(DeclarationDocumentTest, EmptyColumnTwoIsAPlainZeroAndMontoCopiesTheTotal) {
  TestDeclaration declaration;
  AnnexRow row;
  row[0] = "RON";
  // annexes[2] is annex 3, whose row 1 starts at box 80045, so its column 2 is box 80046.
  declaration.annexes[2] = {row};
  declaration.boxes[160110] = "99.10";
  const std::string text = BuildDeclarationDocument(declaration);
  EXPECT_TRUE(Contains(text, " <CASILLA ID=\"80046\">0</CASILLA> "));
  EXPECT_TRUE(Contains(text, " <CASILLA ID=\"160110\">99.10</CASILLA> "));
  // MONTO repeats the value of box 160110.
  EXPECT_TRUE(Contains(text, " <MONTO>99.10</MONTO> "));
}

// Every value written comes back from the reader under its box.
TEST(DeclarationDocumentTest, FilledDeclarationReadsBackBoxByBox) {
  const TestDeclaration declaration = MakeFilledDeclaration(30, 11);
  const std::string text = BuildDeclarationDocument(declaration);
  CXmlParser parser;
  parser.SetTrace(nullptr);
  ASSERT_TRUE(parser.Parse(text.data(), static_cast<long>(text.size())));
  const CXmlElementList& list = *parser.GetList();

  EXPECT_EQ(CheckFormCode(list), FormCodeResult::kAccepted);
  EXPECT_STREQ(list.FindByName("NIT")->GetValue(), declaration.nit.c_str());
  EXPECT_STREQ(list.FindByName("NOMBRE")->GetValue(), declaration.name.c_str());
  EXPECT_STREQ(list.FindByName("PERIODO_DESDE")->GetValue(), declaration.period_from.c_str());
  // The attribute value is returned with its quotes included.
  EXPECT_EQ(list.FindByName("FORMULARIO")->GetAttributeValue(), "\"" + declaration.serial + "\"");

  auto expect_box = [&](int box, const std::string& value) {
    const XmlElement* e = FindBox(list, box);
    ASSERT_NE(e, nullptr) << "box " << box;
    // Empty values are written as 0, so an empty expectation is checked against "0".
    EXPECT_EQ(e->GetValue(), value.empty() ? "0" : value) << "box " << box;
  };
  // Box 6 is compared as it is, because it is written empty rather than as 0.
  EXPECT_STREQ(FindBox(list, 6)->GetValue(), declaration.taxpayer_type.c_str());
  // Every box for indexes 7 to 110 must hold its given value, or 0 when the declaration left it
  // unset.
  for (int index = 7; index <= 110; ++index) {
    const int box = BoxCode(index);
    const auto given = declaration.boxes.find(box);
    expect_box(box, given == declaration.boxes.end() ? "" : given->second);
  }
  for (int annex = 1; annex <= kAnnexCount; ++annex) {
    const auto& rows = declaration.annexes[annex - 1];
    // The reader must count exactly the rows generated, so no generated row has an empty first
    // column.
    EXPECT_EQ(CountAnnexRows(list, annex), static_cast<int>(rows.size()));
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
      for (int j = 1; j <= kAnnexColumns; ++j) expect_box(AnnexCellBox(annex, r, j), rows[r - 1][j - 1]);
    }
  }
}

// Cents of a "123.45" amount.
long long Cents(const std::string& amount) {
  const auto dot = amount.find('.');
  // The amount needs a dot followed by exactly two digits: "123.45" gives 123 × 100 + 45 = 12345.
  return std::atoll(amount.substr(0, dot).c_str()) * 100 + std::atoll(amount.substr(dot + 1).c_str());
}

TEST(FilledDeclarationTest, RowsUseTheirAnnexClassesAndTotalsAddUp) {
  const std::set<std::string> classes[4] = {
      {"CERVEZA", "OTRAS BEBIDAS DE CEREALES FERMENTADOS"},
      {"VINOS", "VINO ESPUMOSO", "VINO VERMOUTH", "SIDRA"},
      {"AGUARDIENTE", "WHISKY", "RON", "\"GIN\" Y GINEBRA", "VODKA", "AGUARDIENTE DE PRODUCCION NACIONAL",
       "OTROS LICORES Y DEMAS BEBIDAS ALCOHOLICAS", "TEQUILA"},
      {"BEBIDAS ALCOHOLICAS MEZCLADAS", "OTRAS BEBIDAS FERMENTADAS"}};
  // The tax box of each annex, at indexes 24, 42, 62 and 80.
  const int tax_boxes[4] = {40024, 80042, 120062, 160080};
  // 200 rows per annex, so every class of an annex is expected to appear.
  TestDeclaration declaration = MakeFilledDeclaration(200, 3);

  long long annex_taxes = 0;
  for (int annex = 0; annex < 4; ++annex) {
    std::set<std::string> used;
    long long tax = 0;
    for (const AnnexRow& row : declaration.annexes[annex]) {
      // Column 1 must name a class of this annex; column 20, row[19], holds the row's tax.
      EXPECT_EQ(classes[annex].count(row[0]), 1u) << row[0];
      used.insert(row[0]);
      tax += Cents(row[19]);
    }
    EXPECT_EQ(used, classes[annex]) << "annex " << annex + 1;
    EXPECT_EQ(Cents(declaration.boxes[tax_boxes[annex]]), tax);
    annex_taxes += tax;
  }
  // Box 160098 is the sum of the annex taxes plus box 160097, and box 160110 repeats it.
  EXPECT_EQ(Cents(declaration.boxes[160098]), annex_taxes + Cents(declaration.boxes[160097]));
  EXPECT_EQ(declaration.boxes[160110], declaration.boxes[160098]);
}

TEST(FilledDeclarationTest, RowCountIsLimitedTo1995) {
  // A request above the limit is cut to 1995 rows, and a negative count gives no rows.
  EXPECT_EQ(MakeFilledDeclaration(5000).annexes[3].size(), 1995u);
  EXPECT_TRUE(MakeFilledDeclaration(-1).annexes[0].empty());
}

}  // namespace
}  // namespace vordex::testing
