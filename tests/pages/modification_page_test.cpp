/*
 * Tests the page that the modification generator writes for a stored declaration: each value sits
 * in its field, stored choices stay selected, annex rows are laid out in blocks, values are
 * escaped, and a missing element or box makes generation fail. Each test builds a TestDeclaration,
 * or damages a raw document, renders it through GeneratePage, and then checks the text with the
 * support helpers InOrder and Count. The last two tests compare the page with the blank page, once
 * with the values stripped out and once for rows written with no values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "page_test_support.h"
#include "pages/annex_blocks.h"
#include "pages/blank_page.h"
#include "pages/editable_annex_row.h"

namespace vordex::testing {
namespace {

// A declaration is first built into a document; the string overload below parses the text as
// given, so tests can pass a damaged document.
GeneratedPage Modification(const TestDeclaration& declaration) {
  return GeneratePage(PageKind::kModification, declaration);
}
GeneratedPage Modification(const std::string& document) { return GeneratePage(PageKind::kModification, document); }

// For example, BoxField(3, "X") gives "name='c3' value='X'", so one match checks both the box code
// and its value.
std::string BoxField(int code, const std::string& value) {
  return "name='c" + std::to_string(code) + "' value='" + value + "'";
}

TEST(ModificationPage, HoldsEveryValueInItsField) {
  TestDeclaration declaration;
  declaration.nit = "9876543K";
  declaration.name = "EMBOTELLADORA DEL NORTE";
  declaration.period_from = "20050301";
  declaration.taxpayer_type = "FABRICANTE / IMPORTADOR";
  declaration.annexes[0] = {NumberedRow("CERVEZA", 1, 1), NumberedRow("OTRAS BEBIDAS DE CEREALES FERMENTADOS", 1, 2)};
  declaration.annexes[2] = {NumberedRow("\"GIN\" Y GINEBRA", 3, 1)};
  // Each box gets its own value, such as "b7", so a value that lands in the wrong box fails the
  // loop below.
  for (int code : TotalAndFinalBoxes()) declaration.boxes[code] = "b" + std::to_string(code);
  const GeneratedPage page = Modification(declaration);
  ASSERT_TRUE(page.ok);

  EXPECT_NE(page.text.find("<input type='text' name='c2' value='9876543K' size='22'"), std::string::npos);
  EXPECT_NE(page.text.find(BoxField(3, "EMBOTELLADORA DEL NORTE")), std::string::npos);
  EXPECT_TRUE(
      InOrder(page.text, {"<option value='03' selected>Marzo</option>", "<option value='2005' selected>2005</option>",
                          "<option value='FABRICANTE / IMPORTADOR' selected>FABRICANTE / IMPORTADOR</option>"}));
  // The six selections are the month, the year, the taxpayer type and the class of each of the
  // three annex rows.
  EXPECT_EQ(Count(page.text, " selected>"), 3u + 3u);  // the three selects and the three rows
  for (int code : TotalAndFinalBoxes()) {
    EXPECT_NE(page.text.find(BoxField(code, "b" + std::to_string(code))), std::string::npos) << code;
  }
  // The form number is drawn anew; the period fields are recomputed by the page.
  for (const char* field : {"name='c1'>", "name='c4'>", "name='c5'>", "name='anio_ini'>", "name='v2' class"}) {
    // These fields must appear with no value attribute, because the tag closes right after the
    // name.
    EXPECT_NE(page.text.find(field), std::string::npos) << field;
  }

  // The block height is 28px per row, so two rows give 56px, 100 rows give 2800px and 95 rows give
  // 2660px.
  std::vector<std::string> rows = {
      "<!-- -->\n<!-- RECUADRO DINAMICO -->\n"
      "\t<script language='JavaScript'> VANEXOSINICIALES[1] = 2; ANEXO[1]=2 </script>\n"
      "<div class='bloque' style='contain-intrinsic-size: auto 56px'><table class='anexo' cellpadding='1' "
      "border='2' width='900'>\n<colgroup><col width='64'>",
      "</colgroup>\n<tbody id='cuerpo1'>\n<tr><td width='3%'>1</td>\n",
      "<option value='CERVEZA' selected>CERVEZA</option>\n"};
  // Cells are named f<annex><row>c<column>, so annex 1, row 1, column 7 is f11c7 and holds
  // NumberedRow's "1.1.7".
  for (int column = 2; column <= 20; ++column) {
    const std::string name = "f11c" + std::to_string(column);
    rows.push_back("name='" + name + "' id='" + name + "' value='1.1." + std::to_string(column) + "'");
  }
  rows.push_back("<option value='OTRAS BEBIDAS DE CEREALES FERMENTADOS' selected>");
  rows.push_back("name='f12c20' id='f12c20' value='1.2.20'");
  rows.push_back("</tr>\n</tbody>\n</table></div>\n<!-- FIN RECUADRO DINAMICO -->");
  // An annex without rows gets one empty block, for the rows "Agregar renglones" adds.
  rows.push_back("ANEXO[2]=0 </script>\n<div class='bloque' style='contain-intrinsic-size: auto 0px'>");
  rows.push_back("<tbody id='cuerpo2'>\n</tbody>\n</table></div>\n<!-- FIN RECUADRO DINAMICO -->");
  // annexes[2] is the third annex, so the page writes it as ANEXO[3] and its cells as f3….
  rows.push_back("ANEXO[3]=1 </script>\n");
  rows.push_back("<option value='\"GIN\" Y GINEBRA' selected>\"GIN\" Y GINEBRA</option>");
  // Besides the value, the cell carries its input limits and an onblur that calls Calculos with
  // its annex and row.
  rows.push_back(
      "name='f31c18' id='f31c18' value='3.1.18' maxlength='10' "
      "onblur='validacionesobjetoanexo(this.name,3,poscol(this.name));Calculos(\"3\",\"1\")' size='9'>");
  rows.push_back("ANEXO[4]=0 </script>\n<div class='bloque'");
  rows.push_back("<tbody id='cuerpo4'>\n</tbody>");
  EXPECT_TRUE(InOrder(page.text, rows));
}

// Only some zeros are blanked: "0" in boxes 40007 and 160110 shows empty, while the text "0.00",
// the NIT "0" and an annex cell stored as "0" show as they are.
TEST(ModificationPage, ZeroRules) {
  TestDeclaration declaration;
  declaration.boxes[40007] = "0";
  declaration.boxes[40008] = "0.00";
  declaration.boxes[160110] = "0";
  declaration.nit = "0";
  declaration.annexes[1] = {NumberedRow("SIDRA", 2, 1)};
  // Index 4 is column 5, which is checked below as f21c5.
  declaration.annexes[1][0][4] = "";  // stored as "0"
  const GeneratedPage page = Modification(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_NE(page.text.find(BoxField(40007, "")), std::string::npos);
  EXPECT_NE(page.text.find(BoxField(40008, "0.00")), std::string::npos);
  EXPECT_NE(page.text.find(BoxField(160110, "")), std::string::npos);
  EXPECT_NE(page.text.find(BoxField(2, "0")), std::string::npos);
  EXPECT_NE(page.text.find("name='f21c5' id='f21c5' value='0'"), std::string::npos);
}

TEST(ModificationPage, StoredChoicesAreKept) {
  struct Case {
    std::string period_from;
    std::string taxpayer_type;
    std::vector<std::string> shown;
    // By default three options are selected: the month, the year and the type; cases with no valid
    // month expect two.
    std::size_t selected = 3;
  };
  // The month is the two characters after the year, so " 4", "4x" and "+4" each select April,
  // while "-4" selects no month.
  const Case cases[] = {
      {"20350201",
       "IMPORTADOR",
       {"<option value='02' selected>Febrero</option>", "<option value='2035' selected>2035</option>\n</select>",
        "<option value='IMPORTADOR' selected>"}},
      {"20040101",
       "FABRICANTE",
       {"<option value='01' selected>Enero</option>", "<option value='2004' selected>2004</option>",
        "<option value='FABRICANTE' selected>FABRICANTE</option>"}},
      // A year or type the lists lack is added, selected, so Generar keeps it.
      {"20401101",
       "COMERCIANTE & CIA",
       {"<option value='11' selected>",
        "<option value='2035'>2035</option>\n<option value='2040' selected>2040</option>\n</select>",
        "<option value='FABRICANTE / IMPORTADOR'>FABRICANTE / IMPORTADOR</option>\n"
        "<option value='COMERCIANTE &amp; CIA' selected>COMERCIANTE &amp; CIA</option>\n</select>"}},
      // A month outside 1 to 12 selects no month.
      {"20241301",
       "FABRICANTE",
       {"<option value='12'>Diciembre</option>\n</select>", "<option value='2024' selected>"},
       2},
      // The month is read as a decimal number.
      {"2024 401", "FABRICANTE", {"<option value='04' selected>Abril</option>"}},
      {"20244x01", "FABRICANTE", {"<option value='04' selected>Abril</option>"}},
      {"2024+401", "FABRICANTE", {"<option value='04' selected>Abril</option>"}},
      {"2024-401", "FABRICANTE", {"<option value='2024' selected>"}, 2},
  };
  for (const Case& c : cases) {
    TestDeclaration declaration;
    declaration.period_from = c.period_from;
    declaration.taxpayer_type = c.taxpayer_type;
    const GeneratedPage page = Modification(declaration);
    ASSERT_TRUE(page.ok);
    EXPECT_TRUE(InOrder(page.text, c.shown)) << c.period_from;
    EXPECT_EQ(Count(page.text, " selected>"), c.selected) << c.period_from;
  }

  // A class that is none of the annex's options.
  TestDeclaration declaration;
  // annexes[3] is annex 4. Its unknown classes are each added, selected, after the list's last
  // option, and the quote in O'NEIL is written as &#39;.
  declaration.annexes[3] = {NumberedRow("SIDRA", 4, 1), NumberedRow("O'NEIL", 4, 2)};
  const GeneratedPage page = Modification(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_TRUE(InOrder(page.text, {"<option value='OTRAS BEBIDAS FERMENTADAS'>OTRAS BEBIDAS FERMENTADAS</option>\n"
                                  "<option value='SIDRA' selected>SIDRA</option>\n</select>",
                                  "<option value='O&#39;NEIL' selected>O&#39;NEIL</option>\n</select>"}));
}

// A "FABRICANTE / IMPORTADOR" row shows only its own side: the stored "0" of
// the other side's cells are shown empty, so that the page's row check passes
// again without touching anything.
TEST(ModificationPage, ManufacturerAndImporterRowsShowTheirOwnSide) {
  // Builds row 3.1 of "RON" and empties each of columns 2 to 15 not in `filled`, skipping 6 and 7,
  // so those columns and 16 to 20 keep their numbered values.
  auto row_of = [](std::initializer_list<int> filled) {
    AnnexRow row = NumberedRow("RON", 3, 1);
    for (int column = 2; column <= 15; ++column) {
      if (column == 6 || column == 7) continue;
      if (std::find(filled.begin(), filled.end(), column) == filled.end()) row[column - 1] = "";  // stored as "0"
    }
    return row;
  };
  struct Case {
    const char* what;
    AnnexRow row;
    std::vector<int> emptied;
  };
  // Columns 2, 4, 8, 10, 12 and 14 are the production side, and 3, 5, 9, 11, 13 and 15 are the
  // import side. A row with any import value and no production value counts as an import row.
  const Case cases[] = {
      {"production row", row_of({2, 4, 8, 10, 12, 14}), {3, 5, 9, 11, 13, 15}},
      {"import row", row_of({3, 5, 9, 11, 13, 15}), {2, 4, 8, 10, 12, 14}},
      {"import row with only its opening stock", row_of({3}), {2, 4, 8, 10, 12, 14}},
      {"nothing on either side: a production row", row_of({}), {3, 5, 9, 11, 13, 15}},
      {"both sides: a production row, the values kept", row_of({2, 3, 4, 5}), {9, 11, 13, 15}},
  };
  for (const Case& c : cases) {
    for (const char* type : {"FABRICANTE / IMPORTADOR", "FABRICANTE", "IMPORTADOR"}) {
      TestDeclaration declaration;
      declaration.taxpayer_type = type;
      declaration.annexes[2] = {c.row};
      const GeneratedPage page = Modification(declaration);
      ASSERT_TRUE(page.ok);
      // Only the split taxpayer type empties the other side; "FABRICANTE" and "IMPORTADOR" show
      // every stored value.
      const bool split = std::string_view(type) == "FABRICANTE / IMPORTADOR";
      for (int column = 2; column <= 20; ++column) {
        // An empty cell is stored as "0", so that is the value expected unless the cell is
        // emptied.
        const std::string stored = c.row[column - 1].empty() ? "0" : c.row[column - 1];
        // A cell is emptied only when it holds "0"; in the "both sides" case, column 3 keeps
        // "3.1.3" even though it is on the import side.
        const bool emptied = split && std::find(c.emptied.begin(), c.emptied.end(), column) != c.emptied.end() &&
                             stored == "0";
        const std::string name = "f31c" + std::to_string(column);
        EXPECT_NE(page.text.find("name='" + name + "' id='" + name + "' value='" + (emptied ? "" : stored) + "'"),
                  std::string::npos)
            << c.what << ", " << type << ", column " << column;
      }
    }
  }
}

TEST(ModificationPage, EscapesTheDeclarationsValues) {
  TestDeclaration declaration;
  // Each of &, <, >, " and ' must come out as an entity.
  declaration.name = "A&B <C> \"D\" 'E'";
  declaration.annexes[0] = {NumberedRow("CERVEZA", 1, 1)};
  declaration.annexes[0][0][1] = "<1&'2>";  // column 2 is written as CDATA
  declaration.boxes[160101] = "N&'1";
  const GeneratedPage page = Modification(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_NE(page.text.find(BoxField(3, "A&amp;B &lt;C&gt; &quot;D&quot; &#39;E&#39;")), std::string::npos);
  // Whatever form column 2 takes in the document, the page escapes it like any other attribute
  // value.
  EXPECT_NE(page.text.find("id='f11c2' value='&lt;1&amp;&#39;2&gt;'"), std::string::npos);
  EXPECT_NE(page.text.find(BoxField(160101, "N&amp;&#39;1")), std::string::npos);
}

TEST(ModificationPage, RowsEndAtTheFirstMissingRow) {
  TestDeclaration declaration;
  // The empty class of row 2 ends the annex, so row 3 is dropped even though it is filled, and the
  // count is 1.
  declaration.annexes[0] = {NumberedRow("CERVEZA", 1, 1), NumberedRow("", 1, 2), NumberedRow("CERVEZA", 1, 3)};
  const GeneratedPage page = Modification(declaration);
  ASSERT_TRUE(page.ok);
  EXPECT_NE(page.text.find("VANEXOSINICIALES[1] = 1; ANEXO[1]=1 </script>"), std::string::npos);
  EXPECT_NE(page.text.find("name='f11c20'"), std::string::npos);
  EXPECT_EQ(page.text.find("name='f12c1'"), std::string::npos);
  EXPECT_EQ(page.text.find("name='f13c1'"), std::string::npos);
}

TEST(ModificationPage, AnnexWith1995Rows) {
  TestDeclaration declaration = MakeFilledDeclaration(1995);
  // Only annex 1 keeps rows, so the other three annexes each add one empty block.
  for (int annex = 1; annex < 4; ++annex) declaration.annexes[annex].clear();
  // Index 19 is column 20, the last cell of the last row.
  const std::string last_cell = declaration.annexes[0].back()[19];
  const GeneratedPage page = Modification(declaration);
  ASSERT_TRUE(page.ok);
  // Blocks of 100 rows, each its own table; the last one holds the 95 rows left.
  const std::string full_block = "<div class='bloque' style='contain-intrinsic-size: auto 2800px'><table class='anexo'";
  // Only the first block's tbody carries the id cuerpo1; the blocks that follow open a plain
  // tbody.
  EXPECT_TRUE(InOrder(page.text, {"VANEXOSINICIALES[1] = 1995; ANEXO[1]=1995 </script>\n" + full_block,
                                  "<tbody id='cuerpo1'>\n<tr><td width='3%'>1</td>", "<tr><td width='3%'>100</td>",
                                  "</tr>\n</tbody>\n</table></div>\n" + full_block, "<tbody>\n<tr><td width='3%'>101</td>",
                                  "<div class='bloque' style='contain-intrinsic-size: auto 2660px'>",
                                  "<tbody>\n<tr><td width='3%'>1901</td>", "<tr><td width='3%'>1995</td>",
                                  "name='f11995c20' id='f11995c20' value='" + last_cell + "'",
                                  "</tr>\n</tbody>\n</table></div>\n<!-- FIN RECUADRO DINAMICO -->",
                                  "ANEXO[2]=0 </script>", "</html>\n"}));
  // Rows 1 to 1900 fill 19 full blocks, and rows 1901 to 1995 form the twentieth block.
  EXPECT_EQ(Count(page.text, full_block), 19u);
  // Twenty blocks for annex 1, plus one empty block for each of annexes 2 to 4.
  EXPECT_EQ(Count(page.text, "<div class='bloque'"), 20u + 3u);
}

TEST(ModificationPage, MissingElementOrBoxFails) {
  const std::string document = BuildDeclarationDocument(MakeFilledDeclaration(2));
  const std::string cases[] = {
      WithoutElement(document, "NIT"),
      WithoutElement(document, "NOMBRE"),
      WithoutElement(document, "PERIODO_DESDE"),
      WithoutBox(document, 6),
      WithoutBox(document, 40010),
      WithoutBox(document, 80043),           // hidden on the page, still a field
      WithoutBox(document, 80024 + 20 + 5),  // annex 2, row 2, column 5
      WithoutBox(document, 160104),
      WithoutBox(document, 160110),
  };
  // Each damaged document must make generation report failure.
  for (const std::string& damaged : cases) EXPECT_FALSE(Modification(damaged).ok);
  // MONTO may be missing without failing generation.
  EXPECT_TRUE(Modification(WithoutElement(document, "MONTO")).ok);
  EXPECT_TRUE(Modification(WithoutBox(document, 7)).ok);  // ends annex 1's rows
}

// The lines of `text`, without line ends.
std::vector<std::string> Lines(std::string_view text) {
  // Splits on '\n' and drops a '\r' before it; text ending in '\n' gives no final empty line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// With its values, selections and rows taken out again, the modification page
// is the blank page, line for line, but for its body line and the sworn statements' alignment.
TEST(ModificationPage, IsTheBlankPageWithValues) {
  const GeneratedPage page = Modification(MakeFilledDeclaration(2));
  ASSERT_TRUE(page.ok);
  // The page opens with a newline, which the loop below skips with substr(1).
  ASSERT_TRUE(page.text.starts_with("\n<html>\n"));
  // The page uses bare '\n' line ends, while the blank page's '\r' is removed by Lines.
  EXPECT_EQ(page.text.find('\r'), std::string::npos);

  // Keeps a box's name but drops its value, so "name='c3' value='X'" becomes "name='c3'".
  const std::regex value(R"((name='c\d+') value='[^']*')");
  const std::regex row_count(
      R"(\t<script language='JavaScript'> VANEXOSINICIALES\[\d\] = \d+; ANEXO\[\d\]=\d+ </script>)");
  std::vector<std::string> modified;
  bool in_rows = false;
  for (const std::string& line : Lines(std::string_view(page.text).substr(1))) {
    // The end marker resets the flag before the skip check, so both marker lines are kept and only
    // the lines between them are dropped.
    if (line == "<!-- FIN RECUADRO DINAMICO -->") in_rows = false;
    if (in_rows || std::regex_match(line, row_count)) continue;
    if (line == "<!-- RECUADRO DINAMICO -->") in_rows = true;
    std::string plain = std::regex_replace(line, value, "$1");
    // Erasing nine characters removes " selected" but keeps the ">", so "<option value='03'
    // selected>" becomes "<option value='03'>".
    if (const std::size_t at = plain.find(" selected>"); at != std::string::npos) plain.erase(at, 9);
    modified.push_back(plain);
  }
  std::vector<std::string> blank;
  in_rows = false;
  for (std::string line : Lines(BlankPage())) {
    if (line == "<!-- FIN RECUADRO DINAMICO -->") in_rows = false;
    if (in_rows) continue;
    if (line == "<!-- RECUADRO DINAMICO -->") in_rows = true;
    // The blank page's body tag carries an onContextMenu attribute that the modification page
    // lacks, so it is cut out before comparing.
    if (line.starts_with("<body ")) {
      line.erase(line.find(" onContextMenu="),
                 std::string(" onContextMenu=\"return event.srcElement.tagName=='INPUT';\"").size());
    }
    // On the modification page, the sworn statements cell is the left-aligned variant.
    if (line.starts_with(kSwornStatementsCell)) line.replace(0, kSwornStatementsCell.size(), kSwornStatementsCellLeft);
    blank.push_back(line);
  }
  EXPECT_EQ(modified, blank);
}

// The rows the page writes for a declaration, in their block, are the blank
// page's rows with values.
TEST(ModificationPage, EmptyRowsAreTheBlankPagesRows) {
  for (int annex = 1; annex <= 4; ++annex) {
    const std::string annex_start = "<div class='anexo' data-anexo='" + std::to_string(annex) + "'>";
    const std::string_view section = BlankPageSection(annex_start, "<!-- FIN RECUADRO DINAMICO -->");
    ASSERT_FALSE(section.empty());
    const std::string_view rows_start = "<!-- RECUADRO DINAMICO -->\r\n";
    // The expected text runs from just after the start marker up to the end marker, with '\r'
    // removed to match the generated '\n' line ends.
    std::string expected(section.substr(section.find(rows_start) + rows_start.size()));
    expected.erase(expected.find("<!-- FIN RECUADRO DINAMICO -->"));
    std::erase(expected, '\r');

    PageBuffer rows;
    const std::string table_start = AnnexTableStart(annex);
    // The block writer is told there are 3 rows and given the annex's row pitch. It needs
    // BeforeRow before each row and End after the last one.
    AnnexBlocks blocks(rows, annex, table_start, 3, EditableAnnexRowPitch(annex));
    for (int row = 1; row <= 3; ++row) {
      blocks.BeforeRow(row);
      // Default row values give the empty cells the blank page shows.
      AppendEditableAnnexRow(rows, annex, row, AnnexRowValues{});
    }
    blocks.End();
    EXPECT_EQ(rows.view(), expected) << annex;
  }
}

}  // namespace
}  // namespace vordex::testing
