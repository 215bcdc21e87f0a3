/*
 * Tests the declaration format helpers. It checks how box indexes and annex cells map to box
 * codes, how box keys are spelled, how annex rows are counted in a parsed element list, and how
 * the form code and version are judged. Documents come from the test generator or are written
 * inline, and the fixture's Parse gives each one a fresh element list.
 */
#include "declaration/declaration_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/declaration_generator.h"

namespace vordex {
namespace {

using testing::AnnexRow;
using testing::BuildDeclarationDocument;
using testing::TestDeclaration;

// Parses `text` into the parser's list (no trace).
class DeclarationFormatTest : public ::testing::Test {
 protected:
  // Tracing is switched off and a new list installed before every parse, so elements from an
  // earlier call never mix in. The returned reference is valid only until the next Parse.
  const CXmlElementList& Parse(const std::string& text) {
    parser_.SetTrace(nullptr);
    parser_.SetList(std::make_unique<CXmlElementList>());
    EXPECT_TRUE(parser_.Parse(text.data(), static_cast<long>(text.size())));
    return *parser_.GetList();
  }
  // A row with only the first column, the beverage, set; all other cells stay empty.
  static AnnexRow Row(const std::string& beverage) {
    AnnexRow row;
    row[0] = beverage;
    return row;
  }
  // Walks the list from Head through Next and counts the elements named CASILLA.
  static int CountBoxes(const CXmlElementList& list) {
    int count = 0;
    for (const XmlElement* e = list.Head(); e != nullptr; e = e->Next()) {
      if (std::string(e->GetName()) == "CASILLA") ++count;
    }
    return count;
  }

  CXmlParser parser_;
};

TEST(BoxNumberingTest, BoxCodesFollowTheirBlocks) {
  // Indexes 1 to 6 keep their number, 7 to 24 get 40000 added, 25 to 44 get 80000, 45 to 62 get
  // 120000 and 63 to 110 get 160000. Index 0 and index 111 fall outside this range and give 0.
  const std::pair<int, int> cases[] = {{1, 1},       {6, 6},       {7, 40007},    {24, 40024},   {25, 80025}, {44, 80044},
                                       {45, 120045}, {62, 120062}, {63, 160063},  {110, 160110}, {0, 0},      {111, 0}};
  for (const auto& [index, code] : cases) EXPECT_EQ(BoxCode(index), code) << "box " << index;
}

TEST(BoxNumberingTest, AnnexCellsFillTheRangeBelowTheirSubtotals) {
  struct Case {
    int annex, row, column, box;
  };
  // Cells run row by row, 20 to a row, starting at the annex's first box. Annex 2, row 13, column
  // 4 is 40025 + 12 × 20 + 3 = 40268. Annex 1, row 2000, column 20 is 7 + 1999 × 20 + 19 = 40006.
  const Case cases[] = {{1, 1, 1, 7},           {1, 2000, 20, 40006},  {2, 1, 1, 40025},      {2, 13, 4, 40268},
                        {2, 2000, 20, 80024},   {3, 1, 1, 80045},      {3, 2000, 20, 120044}, {4, 1, 1, 120063},
                        {4, 2000, 20, 160062}};
  for (const Case& c : cases) {
    EXPECT_EQ(AnnexCellBox(c.annex, c.row, c.column), c.box) << c.annex << "/" << c.row << "/" << c.column;
  }
  // The cell just past the last row lands on the annex's first subtotal. For annex 1 that is 7 +
  // 2000 × 20 = 40007, which equals BoxCode(7).
  for (int annex = 1; annex <= kAnnexCount; ++annex) {
    EXPECT_EQ(AnnexCellBox(annex, kAnnexMaxRows + 1, 1), AnnexFirstSubtotal(annex));
  }
}

TEST(BoxNumberingTest, BoxKeyIsTheNumberInDoubleQuotes) {
  char key[16];
  EXPECT_STREQ(BoxKey(40007, key), "\"40007\"");
  // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int. Its 11
  // characters plus two quotes and the terminator fit the 16-byte buffer.
  EXPECT_STREQ(BoxKey(-2147483647 - 1, key), "\"-2147483648\"");
}

TEST_F(DeclarationFormatTest, DeclarationWithoutRowsHas107BoxesAndNoRows) {
  const CXmlElementList& list = Parse(BuildDeclarationDocument(TestDeclaration{}));
  // 107 boxes are box 6, one box for each index from 7 to 110 (104 boxes), and the two boxes
  // written after them.
  EXPECT_EQ(CountBoxes(list), 107);
  for (int annex = 1; annex <= kAnnexCount; ++annex) EXPECT_EQ(CountAnnexRows(list, annex), 0) << annex;
  EXPECT_EQ(CheckFormCode(list), FormCodeResult::kAccepted);
}

TEST_F(DeclarationFormatTest, RowCountStopsAtAGapButLaterRowsKeepTheirBoxes) {
  TestDeclaration declaration;
  // Row 3 has an empty beverage, so its first cell is absent. Counting stops there, while row 4
  // still sits at row 4's boxes.
  declaration.annexes[1] = {Row("VINOS"), Row("SIDRA"), Row(""), Row("VINOS")};
  const CXmlElementList& list = Parse(BuildDeclarationDocument(declaration));
  EXPECT_EQ(CountAnnexRows(list, 2), 2);
  EXPECT_EQ(FindBox(list, AnnexCellBox(2, 3, 1)), nullptr);
  ASSERT_NE(FindBox(list, AnnexCellBox(2, 4, 1)), nullptr);
  EXPECT_STREQ(FindBox(list, AnnexCellBox(2, 4, 1))->GetValue(), "VINOS");
}

TEST_F(DeclarationFormatTest, FullAnnexCountStopsBeforeTheSubtotal) {
  TestDeclaration declaration;
  declaration.annexes[0].assign(kAnnexMaxRows, Row("CERVEZA"));
  const CXmlElementList& list = Parse(BuildDeclarationDocument(declaration));
  ASSERT_NE(FindBox(list, AnnexFirstSubtotal(1)), nullptr);  // the probe after row 2000 would find it
  EXPECT_EQ(CountAnnexRows(list, 1), kAnnexMaxRows);
}

TEST_F(DeclarationFormatTest, FormCodeMustReadExactly7021) {
  struct Case {
    const char* elements;
    FormCodeResult result;
  };
  // The code followed by the version must spell exactly 7021, however the digits are split.
  // "702"+"1", "7021"+"", "70"+"21" and ""+"7021" pass; a trailing space, "70210" and "7022" fail.
  // A missing version or a missing code each get their own result.
  const Case cases[] = {
      {"<CODIGO_FORMULARIO>702</CODIGO_FORMULARIO><NUMERO_VERSION>1</NUMERO_VERSION>", FormCodeResult::kAccepted},
      {"<CODIGO_FORMULARIO>7021</CODIGO_FORMULARIO><NUMERO_VERSION></NUMERO_VERSION>", FormCodeResult::kAccepted},
      {"<CODIGO_FORMULARIO>70</CODIGO_FORMULARIO><NUMERO_VERSION>21</NUMERO_VERSION>", FormCodeResult::kAccepted},
      {"<CODIGO_FORMULARIO></CODIGO_FORMULARIO><NUMERO_VERSION>7021</NUMERO_VERSION>", FormCodeResult::kAccepted},
      {"<CODIGO_FORMULARIO>702 </CODIGO_FORMULARIO><NUMERO_VERSION>1</NUMERO_VERSION>", FormCodeResult::kOtherForm},
      {"<CODIGO_FORMULARIO>702</CODIGO_FORMULARIO><NUMERO_VERSION>10</NUMERO_VERSION>", FormCodeResult::kOtherForm},
      {"<CODIGO_FORMULARIO>702</CODIGO_FORMULARIO><NUMERO_VERSION>2</NUMERO_VERSION>", FormCodeResult::kOtherForm},
      {"<CODIGO_FORMULARIO>7021</CODIGO_FORMULARIO>", FormCodeResult::kNoVersion},
      {"<NUMERO_VERSION>7021</NUMERO_VERSION>", FormCodeResult::kNoFormCode},
      // The later of two elements counts.
      {"<CODIGO_FORMULARIO>999</CODIGO_FORMULARIO><CODIGO_FORMULARIO>702</CODIGO_FORMULARIO>"
       "<NUMERO_VERSION>1</NUMERO_VERSION>",
       FormCodeResult::kAccepted},
      {"<CODIGO_FORMULARIO>702</CODIGO_FORMULARIO><CODIGO_FORMULARIO>999</CODIGO_FORMULARIO>"
       "<NUMERO_VERSION>1</NUMERO_VERSION>",
       FormCodeResult::kOtherForm},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckFormCode(Parse(c.elements)), c.result) << c.elements;
}

TEST(FormCodeTest, OverLongValuesAreRefusedSafely) {
  // Each value is 149 characters long, far beyond any accepted pair, and the check must answer
  // kOtherForm.
  const std::string long_value(149, '7');
  CXmlElementList list;
  list.AddElement("CODIGO_FORMULARIO", long_value.c_str(), "", "");
  list.AddElement("NUMERO_VERSION", long_value.c_str(), "", "");
  EXPECT_EQ(CheckFormCode(list), FormCodeResult::kOtherForm);
}

TEST_F(DeclarationFormatTest, RepeatedBoxGivesTheLaterOne) {
  // Spaces before, between and after the elements are accepted. Of two boxes with ID 6 the later
  // value is found, and an absent box gives null.
  const CXmlElementList& list = Parse(" <CASILLA ID=\"6\">A</CASILLA>  <CASILLA ID=\"6\">B</CASILLA> ");
  ASSERT_NE(FindBox(list, 6), nullptr);
  EXPECT_STREQ(FindBox(list, 6)->GetValue(), "B");
  EXPECT_EQ(FindBox(list, 7), nullptr);
}

}  // namespace
}  // namespace vordex
