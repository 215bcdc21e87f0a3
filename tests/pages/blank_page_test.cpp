/*
 * Checks the embedded blank form page in three ways. It verifies line endings and encoding
 * markers. It verifies that every field the page scripts address is named exactly once in the
 * single form named C. It also verifies that the option lists and event handlers appear in the
 * expected order. Count and InOrder from the page test support do the searching.
 */
#include "pages/blank_page.h"

#include <gtest/gtest.h>

#include <string>

#include "page_test_support.h"
#include "resources/embedded_resources.h"

namespace vordex::testing {
namespace {

TEST(BlankPage, IsWindows1252TextWithCrLfLines) {
  const std::string_view page = BlankPage();
  ASSERT_FALSE(page.empty());
  // Every line feed must be preceded by a carriage return; at > 0 keeps the check from reading
  // before the start.
  for (std::size_t at = page.find('\n'); at != std::string_view::npos; at = page.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && page[at - 1] == '\r') << "bare line feed at " << at;
  }
  EXPECT_TRUE(page.ends_with("</html>\r\n"));
  EXPECT_NE(page.find("raz\xF3n o denominaci\xF3n"), std::string_view::npos);
  EXPECT_EQ(page.find("\xC3"), std::string_view::npos);  // no UTF-8
  // The page declares no charset at all.
  EXPECT_EQ(page.find("charset"), std::string_view::npos);
  // Resource 132 is a stylesheet with CRLF lines that starts with the fondo cell rule.
  EXPECT_TRUE(EmbeddedResource(132).starts_with("TD.fondo { BACKGROUND-COLOR: #a3c9ff }\r\n"));
}

// Each name once, as the page scripts address the fields.
TEST(BlankPage, HasEveryField) {
  const std::string_view page = BlankPage();
  std::vector<std::string> names = {"ctrimestre", "canio",   "anio_ini", "mes_ini", "dia_ini",
                                    "anio_fin",   "mes_fin", "dia_fin",  "v2",      "v3"};
  // Boxes c1 to c6, then the total and final boxes listed by TotalAndFinalBoxes.
  for (int code = 1; code <= 6; ++code) names.push_back("c" + std::to_string(code));
  for (int code : TotalAndFinalBoxes()) names.push_back("c" + std::to_string(code));
  for (int annex = 1; annex <= 4; ++annex) {
    const std::string n = std::to_string(annex);
    for (const char* field : {"renglones", "botonanexo", "nrenglon", "trenglon"}) names.push_back(field + n);
    for (int row = 1; row <= 3; ++row) {
      for (int column = 1; column <= 20; ++column) {
        // Names join annex, row and column, so f23c7 is annex 2, row 3, column 7: three rows of
        // twenty cells per annex.
        names.push_back("f" + n + std::to_string(row) + "c" + std::to_string(column));
      }
    }
    // The blank page holds exactly three rows per annex; a fourth row name must be absent.
    EXPECT_EQ(Count(page, "name='f" + n + "4c1'"), 0u);
  }
  // Requiring exactly one catches both a missing field and a duplicated one.
  for (const std::string& name : names) EXPECT_EQ(Count(page, "name='" + name + "'"), 1u) << name;
  EXPECT_EQ(Count(page, "<form "), 1u);
  EXPECT_NE(page.find("<form name='C'>"), std::string_view::npos);
}

TEST(BlankPage, OptionListsAndHandlers) {
  const std::string_view page = BlankPage();
  std::vector<std::string> years;
  // One option per year from 2004 to 2035, each on its own CRLF line; the last is followed by the
  // closing select.
  for (int year = 2004; year <= 2035; ++year) {
    years.push_back("<option value='" + std::to_string(year) + "'>" + std::to_string(year) + "</option>\r\n");
  }
  years.push_back("</select>");
  EXPECT_TRUE(InOrder(page, years));
  EXPECT_TRUE(
      InOrder(page, {"<option value='01'>Enero</option>", "<option value='12'>Diciembre</option>\r\n</select>"}));
  // No option is preselected in any list.
  EXPECT_EQ(Count(page, " selected"), 0u);
  EXPECT_EQ(Count(page, "<option value='&quot;GIN&quot; Y GINEBRA'>"), 0u);
  // The value keeps raw double quotes inside the single-quoted attribute, never &quot;, and it
  // appears three times.
  EXPECT_EQ(Count(page, "<option value='\"GIN\" Y GINEBRA'>\"GIN\" Y GINEBRA</option>"), 3u);
  // Order checked: the body handlers, the form-number script, the first and last annex buttons,
  // the Generar button with its validation chain, then the commented-out blocks.
  EXPECT_TRUE(
      InOrder(page, {"<body onload='inicialanexo(); cambiaformulario();' onContextMenu=\"return "
                     "event.srcElement.tagName=='INPUT';\">",
                     "No <script type='text/javascript'>if (document.C.c1.value == '') numera_formulario(); "
                     "document.write(document.C.c1.value);</script>",
                     "onClick='anexa(C.renglones1,1)'", "onClick='anexa(C.renglones4,4);'",
                     "<input type='button' name='validar' id='validar' value='    Generar   ' "
                     "style='height=40; FONT-FAMILY: verdana; FONT-SIZE: medium' "
                     "onClick='periodo_declarar(); if ( valida_formulario() && valida_c160102() && valida_c160105()) { "
                     "validaarchivoanexo(); }'",
                     "<!-- verav ", "<!-- web ", "validaanexo(); }'> -->"}));
}

}  // namespace
}  // namespace vordex::testing
