/*
 * Tests the consultation page generated from a declaration document: a static page that shows
 * stored values in the form's layout. Declarations are built as TestDeclaration values, or passed
 * as raw document text when a malformed document is needed. Results are checked with InOrder and
 * Count searches over page.text. The cases cover where each value lands, how zeros show, the
 * choice between to-pay and in-favour rows, reading the period and form number, escaping, where
 * rows end, a very large annex, and which missing elements make generation fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_test_support.h"

namespace vordex::testing {
namespace {

// Builds the document from a TestDeclaration; the overload below takes raw text, for damaged
// documents.
GeneratedPage Consultation(const TestDeclaration& declaration) {
  return GeneratePage(PageKind::kConsultation, declaration);
}
GeneratedPage Consultation(const std::string& document) { return GeneratePage(PageKind::kConsultation, document); }

// Every box holds its own code as text, so each value shows where it lands.
TestDeclaration LabelledDeclaration() {
  TestDeclaration declaration;
  declaration.serial = "11223344";
  declaration.nit = "9876543K";
  declaration.name = "EMBOTELLADORA DEL NORTE";
  declaration.period_from = "20160401";
  declaration.taxpayer_type = "IMPORTADOR";
  // Rows made by NumberedRow show each cell as annex.row.column, such as 1.2.5, which the expected
  // cells below rely on.
  declaration.annexes[0] = {NumberedRow("CERVEZA", 1, 1), NumberedRow("OTRAS BEBIDAS DE CEREALES FERMENTADOS", 1, 2)};
  // The double quotes test escaping; they must show as &quot;.
  declaration.annexes[2] = {NumberedRow("\"GIN\" Y GINEBRA", 3, 1)};
  // Each total or final box holds b plus its code, such as b160103, so the box can be found by
  // text.
  for (int code : TotalAndFinalBoxes()) declaration.boxes[code] = "b" + std::to_string(code);
  return declaration;
}

TEST(ConsultationPage, ShowsEveryValueInItsPlace) {
  const GeneratedPage page = Consultation(LabelledDeclaration());
  ASSERT_TRUE(page.ok);

  std::vector<std::string> expected = {
      "<font size='3'>No. &nbsp;</font><b><font size='3'>11223344</font></b>",
      "<b><font size='4'>&nbsp;9876543K</font></b>",
      "<b><font size='3'>&nbsp;EMBOTELLADORA DEL NORTE</font></b>",
      "<td width='30%' colspan='4'>&nbsp;<b>Abril</b></td>",
      "<td width='30%' colspan='4'>&nbsp;<b>2016</b></td>",
      "Tipo de Contribuyente<br>\n<b>IMPORTADOR</b>",
  };
  // The first subtotal box of each annex; each annex shows 18 subtotal boxes from it. For annex 2
  // that is 80025 to 80042.
  const int first_subtotal[] = {40007, 80025, 120045, 160063};
  const std::vector<std::string> classes[] = {
      {"CERVEZA", "OTRAS BEBIDAS DE CEREALES FERMENTADOS"}, {}, {"&quot;GIN&quot; Y GINEBRA"}, {}};
  for (int annex = 1; annex <= 4; ++annex) {
    expected.push_back("<table id='tabla" + std::to_string(annex) + "'");
    int row = 0;
    for (const std::string& beverage_class : classes[annex - 1]) {
      ++row;
      // A row is its number, its class, then columns 2 to 20 holding annex.row.column.
      std::string cells = "<tr><td width='3%'>" + std::to_string(row) + "</td>\n<td class='izq' width='22%'><b>" +
                          beverage_class + "</b></td>\n";
      for (int column = 2; column <= 20; ++column) {
        cells += "<td class='der' width='15%'><b>" + std::to_string(annex) + "." + std::to_string(row) + "." +
                 std::to_string(column) + "</b></td>\n";
      }
      expected.push_back(cells + "</tr>\n");
    }
    expected.push_back("</tbody>");
    for (int code = first_subtotal[annex - 1]; code <= first_subtotal[annex - 1] + 17; ++code) {
      expected.push_back("<td class='der'><b>b" + std::to_string(code) + "</b>");
    }
  }
  // Boxes 160081 to 160102 each appear in bold, in code order.
  for (int code = 160081; code <= 160102; ++code) expected.push_back("<b>b" + std::to_string(code) + "</b></td>");
  // Both amounts read as 0: nothing in the taxpayer's favour; 160109 is not "0".
  for (const char* value : {"b160103", "b160105", "b160106", "b160107", "b160109", "<font size='4'>b160110</font>"}) {
    expected.push_back(std::string("<b>") + value + "</b></td>");
  }
  EXPECT_TRUE(InOrder(page.text, expected));
  // Three rows in total across all annexes: two in annex 1 and one in annex 3.
  EXPECT_EQ(Count(page.text, "<td width='3%'>"), 3u);
  // 160104 stays hidden because the to-pay value 160103 is chosen. 160108 stays hidden because
  // 160109 is shown in its place. 80043 and 80044 are never shown.
  for (const char* hidden : {"b80043", "b80044", "b160104", "b160108"}) {
    EXPECT_EQ(page.text.find(hidden), std::string::npos) << hidden;
  }
  // This page ends its lines with bare line feeds, unlike the blank page.
  EXPECT_TRUE(page.text.ends_with("</form>\n</body>\n</html>\n"));
}

TEST(ConsultationPage, IsAStaticPageWithTheFormsLayout) {
  const GeneratedPage page = Consultation(MakeFilledDeclaration(2));
  ASSERT_TRUE(page.ok);
  // No inputs, lists, scripts or handlers: the page is read-only.
  for (const char* absent : {"<input", "<select", "<script", "onload", "onContextMenu", "Generar", "renglones1"}) {
    EXPECT_EQ(page.text.find(absent), std::string::npos) << absent;
  }
  // The head links stylesheet resource 132. The sections then follow their comment markers, with
  // the closing marker of section 0 present twice.
  EXPECT_TRUE(InOrder(page.text,
                      {"<html>\n<link rel='stylesheet' href='res://Vordex7021.exe/#23/#132' type='text/css'>\n"
                       "<STYLE>\n",
                       "TD { BACKGROUND-COLOR: #ffffdc; FONT-FAMILY: Verdana; FONT-SIZE: 6pt; TEXT-ALIGN: center }\n",
                       "</STYLE>\n<head>\n<title>Formulario ZEP-No. 7021</title>\n</head>\n<body>\n<form name='C'>\n",
                       "<!-- ENCABEZADO -->",
                       "Release 1.5",
                       "<!-- FINAL ENCABEZADO -->",
                       "<!-- RECUADRO NO. 0 -->",
                       "<!-- FINAL RECUADRO NO. 0 -->",
                       "<!-- FINAL RECUADRO NO. 0 -->",
                       "<!-- RECUADRO NO. 1 -->",
                       "<div class='anexo' data-anexo='1'>\n<table id='tabla1' class='anexo' cellpadding='1' "
                       "border='2' width='900'>\n<colgroup><col width='4.04%'>",
                       "</colgroup>\n<thead>\n<tr>",
                       "</thead>\n</table>\n<!-- -->\n<!-- RECUADRO DINAMICO -->\n"
                       "<div class='bloque' style='contain-intrinsic-size: auto 40px'><table class='anexo' "
                       "cellpadding='1' border='2' width='900'>\n<colgroup><col width='4.04%'>",
                       "</colgroup>\n<tbody id='cuerpo1'>\n<tr><td width='3%'>1</td>",
                       "</tbody>\n</table></div>\n<!-- FIN RECUADRO DINAMICO -->\n<!-- -->\n"
                       "<table class='anexo' cellpadding='1' border='2' width='900'>\n<colgroup><col width='4.04%'>",
                       "</colgroup>\n<tbody>\n<tr>\n<td nowrap>Sub total 1</td>",
                       "</tbody>\n</table>\n</div>\n<div class='anexo' data-anexo='2'>",
                       "</colgroup>\n<tfoot>\n<tr>\n<td nowrap>Sub total 2 </td>",
                       "<!--Total impuesto sobre sidras--></td>",
                       "</tfoot>",
                       "Sub total 3 ",
                       "Sub total 4 ",
                       "GASEOSAS Y LAS OTRAS BEBIDAS",
                       "<td width='20%' colspan='2'>&nbsp;</td>",
                       "DETERMINACI\xD3N DEL IMPUESTO A PAGAR",
                       "<!-- FIN RECUADRO NO. 1 -->",
                       "<!-- RECUADRO NO. 2 -->",
                       "<td colspan='2' class='izq' width='100%'>A)&nbsp;&nbsp;Los documentos",
                       "a requerimiento de la ZEP.<br>\nB)&nbsp;&nbsp;Declaro y juro",
                       "<!-- FIN RECUADRO NO. 2 -->"}));
}

// How "0" and other amounts show, box by box.
TEST(ConsultationPage, ZeroRules) {
  struct Case {
    int box;
    std::string stored;
    std::string shown;
  };
  // Exactly "0" shows as &nbsp;, while "0.00" and "00" show as stored. For 160110 a "0" shows as
  // nothing at all, not &nbsp;.
  const Case cases[] = {
      {40007, "0", "<td class='der'><b>&nbsp;</b></td>"},
      {40007, "0.00", "<td class='der'><b>0.00</b></td>"},
      {40007, "00", "<td class='der'><b>00</b></td>"},
      {160081, "0", "<td width='20%' colspan='2' class='der'><b>&nbsp;</b></td>"},
      {160101, "0", "<td width='30%' class='izq'><b>&nbsp;</b></td>"},
      {160110, "0", "<b><font size='4'></font></b>"},
      {160110, "12.50", "<b><font size='4'>12.50</font></b>"},
      {6, "0", "Tipo de Contribuyente<br>\n<b>&nbsp;</b>"},
      {6, "FABRICANTE / IMPORTADOR", "Tipo de Contribuyente<br>\n<b>FABRICANTE / IMPORTADOR</b>"},
  };
  for (const Case& c : cases) {
    TestDeclaration declaration;
    // Box 6 is stored through taxpayer_type rather than in boxes.
    if (c.box == 6) {
      declaration.taxpayer_type = c.stored;
    } else {
      declaration.boxes[c.box] = c.stored;
    }
    const GeneratedPage page = Consultation(declaration);
    ASSERT_TRUE(page.ok);
    EXPECT_NE(page.text.find(c.shown), std::string::npos) << c.box << " " << c.stored;
  }

  // An annex cell keeps its "0" (an empty field is stored as "0").
  TestDeclaration declaration;
  declaration.annexes[1] = {NumberedRow("SIDRA", 2, 1)};
  // Index 4 is column 5, so the cell lands between 2.1.4 and 2.1.6; the blank value shows as 0,
  // not &nbsp;.
  declaration.annexes[1][0][4] = "";
  const GeneratedPage page = Consultation(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_TRUE(
      InOrder(page.text, {"<b>2.1.4</b></td>\n", "<td class='der' width='15%'><b>0</b></td>\n", "<b>2.1.6</b>"}));
}

// Label of the row that shows box 160103; kValueInFavour labels the row that shows 160104.
constexpr const char* kValueToPay =
    "<div id='lyr2'>(=) Valor a ingresar (impuesto a pagar menos valor ingresado)&nbsp;</div>";
constexpr const char* kValueInFavour = "<div id='lyr2'>(=) Valor a favor del contribuyente</div>";

TEST(ConsultationPage, ValueToPayOrInFavour) {
  struct Case {
    std::string tax;   // box 160100
    std::string paid;  // box 160102
    bool to_pay;
  };
  // The to-pay row is chosen when tax is at least paid, comparing in single precision. For
  // example, 100 against 100 gives pay and 100 against 150 gives favour. "  1e2xyz" reads as 100
  // against 99.5, so pay. For "1e-400" against "-1e-400", both read as zero and are equal, so pay.
  const Case cases[] = {
      {"100", "150", false},       {"100", "100", true},
      {"150", "100", true},        {"1234567.88", "1234567.89", true},  // equal in single precision
      {"  1e2xyz", "+99.5", true},                                      // blanks, exponent, sign, trailing text
      {"abc", "-1", true},                                              // no number reads as 0
      {"abc", "1", false},         {"-0.5", "0", false},
      // Beyond a double: an infinity of the number's sign; too small: zero.
      {"1e400", "5", true},        {"-1e400", "5", false},
      {"5", "1e400", false},       {"5", "-2e999999999999", true},
      {"1e-400", "-1e-400", true}, {"0.0000001e-400", "1", false},
  };
  for (const Case& c : cases) {
    TestDeclaration declaration;
    declaration.boxes[160100] = c.tax;
    declaration.boxes[160102] = c.paid;
    declaration.boxes[160103] = "P103";
    declaration.boxes[160104] = "F104";
    const GeneratedPage page = Consultation(declaration);
    ASSERT_TRUE(page.ok);
    // The label is followed by the chosen box's value in the next cell.
    const std::string row = std::string(c.to_pay ? kValueToPay : kValueInFavour) +
                            "</td>\n<td width='30%' class='der'><b>" + (c.to_pay ? "P103" : "F104") + "</b>";
    EXPECT_NE(page.text.find(row), std::string::npos) << c.tax << " - " << c.paid;
  }
}

TEST(ConsultationPage, BalanceToPayOrInFavour) {
  struct Case {
    std::string to_pay;     // box 160108
    std::string in_favour;  // box 160109
    std::string row;
  };
  // When 160109 is exactly "0", the to-pay balance row shows 160108. Any other text, even "0.00",
  // shows the in-favour row with 160109.
  const Case cases[] = {
      {"0", "0",
       "(=) Saldo a pagar (valor a ingresar m\xE1s multa, intereses y mora)&nbsp;</div></td>\n"
       "<td width='30%' class='der'><b>0</b>"},
      {"25.00", "0", "mora)&nbsp;</div></td>\n<td width='30%' class='der'><b>25.00</b>"},
      {"25.00", "0.00", "(=) Saldo favor del contribuyente</div></td>\n<td width='30%' class='der'><b>0.00</b>"},
      {"0", "7.00", "(=) Saldo favor del contribuyente</div></td>\n<td width='30%' class='der'><b>7.00</b>"},
  };
  for (const Case& c : cases) {
    TestDeclaration declaration;
    declaration.boxes[160108] = c.to_pay;
    declaration.boxes[160109] = c.in_favour;
    const GeneratedPage page = Consultation(declaration);
    ASSERT_TRUE(page.ok);
    EXPECT_NE(page.text.find(c.row), std::string::npos) << c.to_pay << " / " << c.in_favour;
  }
}

TEST(ConsultationPage, PeriodAndFormNumberAsStored) {
  struct Case {
    std::string period_from;
    std::string month;
    std::string year;
  };
  // The year is the first four characters and the month the next two. A month that reads as 1 to
  // 12 shows as its name, and anything else shows as the two characters, escaped. For example,
  // "20241301" gives "13", "2024 401" reads " 4" as April, and "2024-401" shows "-4".
  const Case cases[] = {
      {"20160401", "Abril", "2016"}, {"20051201", "Diciembre", "2005"}, {"20401101", "Noviembre", "2040"},
      {"20241301", "13", "2024"},    {"2024001", "00", "2024"},         {"2024&x", "&amp;x", "2024"},
      // The month is read as a decimal number: blanks, a sign, trailing text.
      {"2024 401", "Abril", "2024"}, {"20244x01", "Abril", "2024"},    {"2024+401", "Abril", "2024"},
      {"2024-401", "-4", "2024"},    {"202412", "Diciembre", "2024"},  {"2024x4", "x4", "2024"},
  };
  for (const Case& c : cases) {
    TestDeclaration declaration;
    declaration.period_from = c.period_from;
    const GeneratedPage page = Consultation(declaration);
    ASSERT_TRUE(page.ok);
    EXPECT_TRUE(InOrder(page.text, {"<td width='30%' colspan='4'>&nbsp;<b>" + c.month + "</b>",
                                    "<td width='30%' colspan='4'>&nbsp;<b>" + c.year + "</b>"}))
        << c.period_from;
  }

  // The form number is NUMERO without its quotes; a shorter value shows as it is.
  const std::string document = BuildDeclarationDocument(TestDeclaration{});
  const std::string start = "<FORMULARIO NUMERO=\"10203045\">";
  // Surrounding quotes are dropped and an unquoted value shows as written; both empty forms show
  // nothing.
  for (const auto& [attribute, shown] : {std::pair<std::string, std::string>{"NUMERO=\"10203045\"", "10203045"},
                                         {"NUMERO=5", "5"},
                                         {"NUMERO=\"\"", ""},
                                         {"NUMERO=", ""}}) {
    std::string changed = document;
    changed.replace(changed.find(start), start.size(), "<FORMULARIO " + attribute + ">");
    const GeneratedPage page = Consultation(changed);
    ASSERT_TRUE(page.ok) << attribute;
    EXPECT_NE(page.text.find("No. &nbsp;</font><b><font size='3'>" + shown + "</font></b>"), std::string::npos)
        << attribute;
  }
}

TEST(ConsultationPage, EscapesTheDeclarationsValues) {
  TestDeclaration declaration;
  declaration.name = "A&B <C> \"D\" 'E'";
  declaration.annexes[0] = {NumberedRow("CERVEZA", 1, 1)};
  declaration.annexes[0][0][1] = "<1&2>";  // column 2 is written as CDATA
  declaration.boxes[160101] = "N&'1";
  const GeneratedPage page = Consultation(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_NE(page.text.find("&nbsp;A&amp;B &lt;C&gt; &quot;D&quot; &#39;E&#39;</font>"), std::string::npos);
  // The CDATA text is escaped on output like any other value.
  EXPECT_NE(page.text.find("<b>&lt;1&amp;2&gt;</b>"), std::string::npos);
  EXPECT_NE(page.text.find("<b>N&amp;&#39;1</b>"), std::string::npos);
  // No raw tag from the name survives into the page.
  EXPECT_EQ(page.text.find("<C>"), std::string::npos);
}

TEST(ConsultationPage, RowsEndAtTheFirstMissingRow) {
  TestDeclaration declaration;
  // The third row's empty class ends the annex, so the fourth row is never shown even though its
  // data is present.
  declaration.annexes[0] = {NumberedRow("CERVEZA", 1, 1), NumberedRow("CERVEZA", 1, 2), NumberedRow("", 1, 3),
                            NumberedRow("CERVEZA", 1, 4)};
  const GeneratedPage page = Consultation(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_NE(page.text.find("<b>1.2.20</b>"), std::string::npos);
  EXPECT_EQ(page.text.find("<b>1.4.2</b>"), std::string::npos);
  EXPECT_EQ(Count(page.text, "<td width='3%'>"), 2u);
}

TEST(ConsultationPage, AnnexWith1995Rows) {
  TestDeclaration declaration = MakeFilledDeclaration(1995);
  // Only annex 4 keeps its 1995 rows; last_cell is column 20 of the final row.
  for (int annex = 0; annex < 3; ++annex) declaration.annexes[annex].clear();
  const std::string last_cell = declaration.annexes[3].back()[19];
  const GeneratedPage page = Consultation(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_EQ(Count(page.text, "<td width='3%'>"), 1995u);
  EXPECT_TRUE(InOrder(page.text, {"<table id='tabla4'", "<td width='3%'>1995</td>",
                                  "<td class='der' width='15%'><b>" + last_cell + "</b></td>\n</tr>\n</tbody>",
                                  "Sub total 4 ", "</html>\n"}));
}

TEST(ConsultationPage, MissingElementOrBoxFails) {
  const std::string document = BuildDeclarationDocument(MakeFilledDeclaration(2));
  // Each damaged copy lacks one element or one shown box, and each must make generation fail.
  const std::string cases[] = {
      WithoutElement(document, "NIT"),
      WithoutElement(document, "NOMBRE"),
      WithoutElement(document, "PERIODO_DESDE"),
      WithoutBox(document, 6),
      WithoutBox(document, 40010),           // a subtotal
      WithoutBox(document, 80024 + 20 + 5),  // annex 2, row 2, column 5
      WithoutBox(document, 160099),
      WithoutBox(document, 160103),  // the value to pay, shown
      WithoutBox(document, 160109),
      WithoutBox(document, 160110),
  };
  for (const std::string& damaged : cases) EXPECT_FALSE(Consultation(damaged).ok);
  // Without FORMULARIO's start tag its children stand at the top level: only the form number is missing.
  std::string no_form = document;
  // Erases from "<FORMULARIO" through the ">" of the first "> ", which ends the start tag.
  no_form.erase(no_form.find("<FORMULARIO"), no_form.find("> ") + 1 - no_form.find("<FORMULARIO"));
  EXPECT_FALSE(Consultation(no_form).ok);
  // Boxes that the page never shows are not needed.
  EXPECT_TRUE(Consultation(WithoutBox(WithoutBox(document, 80043), 160104)).ok);
  // A missing first-column box ends the rows instead.
  EXPECT_TRUE(Consultation(WithoutBox(document, 7)).ok);
}

}  // namespace
}  // namespace vordex::testing
