/*
 * Exercises CXmlParser and the CXmlElementList it fills. Parse takes a pointer and a length, and
 * the list is walked from Head along Next, newest entry first: a child comes before its parent,
 * and a later sibling before an earlier one. The parameterized cases pin the entries for
 * well-formed input, for malformed input and for texts cut at fixed capacities. The remaining
 * tests cover refused input, the length bound, deep nesting and the trace text. They also check
 * that the list lookups agree with a plain scan before and after Clear and when released memory is
 * reused.
 */
#include "declaration/xml_parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vordex {
namespace {

// One list element flattened to its four texts; the defaulted == lets EXPECT_EQ compare whole
// vectors of them.
struct Entry {
  std::string name, value, attribute_name, attribute_value;
  bool operator==(const Entry&) const = default;
};

// gtest finds this overload by argument-dependent lookup, so failures print the four fields in
// place of raw bytes.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{" << e.name << " | " << e.value << " | " << e.attribute_name << " | " << e.attribute_value << "}";
}

// The entries from the head, that is in reverse document order.
std::vector<Entry> Entries(const CXmlElementList& list) {
  std::vector<Entry> entries;
  for (const XmlElement* e = list.Head(); e != nullptr; e = e->Next()) {
    entries.push_back({e->GetName(), e->GetValue(), e->GetAttributeName(), e->GetAttributeValue()});
  }
  return entries;
}

// Every parameterized case expects Parse to return true, malformed ones included. Only a null
// pointer or a length of zero or less makes it false (see RefusesMissingOrEmptyText), so malformed
// text shows up as a short or empty list.
std::vector<Entry> ParseEntries(const std::string& text) {
  CXmlParser parser;
  parser.SetTrace(nullptr);
  EXPECT_TRUE(parser.Parse(text.data(), static_cast<long>(text.size())));
  return Entries(*parser.GetList());
}

// label becomes the test name; from_head holds the entries in the order Head and Next give them.
struct ParseCase {
  const char* label;
  std::string text;
  std::vector<Entry> from_head;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class ParseEntriesTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseEntriesTest, GivesTheEntriesFromTheHead) {
  EXPECT_EQ(ParseEntries(GetParam().text), GetParam().from_head);
}

// Both texts are longer than the entry capacities. A name keeps 49 characters and a value keeps
// 99, each capacity minus one for the terminator.
const std::string kLongName(60, 'N');
const std::string kLongValue(120, 'v');

// CDATA adds an entry carrying the text, followed by the enclosing element with an empty value.
// Attribute text is kept raw: quotes stay, and only the first name is split off. A second blank
// becomes part of the attribute name. In LongAttributeValueIsCut the value keeps the quote plus 48
// characters, 49 in all, so the closing quote is lost. In EqualsBeyondAttributeTextIsLost the name
// is cut at 49 characters before its "=" is reached, so the value stays empty. The last argument
// turns each label into the test name, so labels must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Reader, ParseEntriesTest,
    ::testing::Values(
        ParseCase{"Leaf", "<A>x</A>", {{"A", "x", "", ""}}},
        ParseCase{"ChildThenParent", "<A><B>1</B> </A>", {{"B", "1", "", ""}, {"A", "", "", ""}}},
        ParseCase{"CdataGivesTwoEntries",
                  "<NOMBRE><![CDATA[ABC]]></NOMBRE>",
                  {{"NOMBRE", "ABC", "", ""}, {"NOMBRE", "", "", ""}}},
        ParseCase{"CdataStartIgnoresCase", "<N><![cdata[xy]]></N>", {{"N", "xy", "", ""}, {"N", "", "", ""}}},
        ParseCase{"CdataTooShortIsEmpty", "<N><![CDATA[A</N>", {{"N", "", "", ""}, {"N", "", "", ""}}},
        ParseCase{"BoxKeepsQuotes", "<CASILLA ID=\"7\">5</CASILLA>", {{"CASILLA", "5", "ID", "\"7\""}}},
        ParseCase{"EmptyContent", "<E></E>", {{"E", "", "", ""}}},
        ParseCase{"SelfClosing", "<E/>", {{"E", "", "", ""}}},
        ParseCase{"SelfClosingWithAttribute", "<E a=\"1\"/>", {{"E", "", "a", "\"1\""}}},
        ParseCase{"SeveralAttributesGiveOnePair",
                  "<E a=\"1\" b=\"2\">v</E>",
                  {{"E", "v", "a", "\"1\" b=\"2\""}}},
        ParseCase{"AttributeWithoutEquals", "<E flag>v</E>", {{"E", "v", "flag", ""}}},
        ParseCase{"TwoBlanksBeforeAttribute", "<C  ID=\"7\">5</C>", {{"C", "5", " ID", "\"7\""}}},
        ParseCase{"EntitiesStay", "<A>&amp;&lt;</A>", {{"A", "&amp;&lt;", "", ""}}},
        ParseCase{"SiblingAfterTightEndIsRead",
                  "<R><P><C>1</C></P><S>2</S></R>",
                  {{"S", "2", "", ""}, {"C", "1", "", ""}, {"P", "", "", ""}, {"R", "", "", ""}}},
        ParseCase{"SameNameNestedTakesInnerClosingTag", "<A><A>1</A></A>", {{"A", "", "", ""}}},
        ParseCase{"ClosingTagOfALongerNameIsNotTheParents",
                  "<AB> <ABC>1</ABC> <A>2</A> <AB2/> </AB>",
                  {{"AB2", "", "", ""}, {"A", "2", "", ""}, {"ABC", "1", "", ""}, {"AB", "", "", ""}}},
        ParseCase{"EmptyNameIsIgnored", "<>x</><B>2</B>", {{"B", "2", "", ""}}},
        // Malformed input ends the scan of one level only.
        ParseCase{"NoTag", "just text", {}},
        ParseCase{"TagNeverClosed", "<A", {}},
        ParseCase{"MissingClosingTagEndsLevel", "<A>1</A><B>2<C>3</C>", {{"A", "1", "", ""}}},
        ParseCase{"InnerLevelEndsOuterGoesOn",
                  "<R><A>1</A><B>2</R><C>3</C>",
                  {{"C", "3", "", ""}, {"A", "1", "", ""}, {"R", "", "", ""}}},
        ParseCase{"XmlDeclarationHidesDocument", "<?xml version=\"1.0\"?><A>1</A>", {}},
        ParseCase{"CommentHidesDocument", "<!-- note --><A>1</A>", {}},
        ParseCase{"ZeroByteEndsValue", std::string("<A>x\0y</A>", 10), {{"A", "x", "", ""}}},
        // Over-long texts are cut at their capacity; the element stays.
        ParseCase{"LongNameIsCut", "<" + kLongName + ">v</" + kLongName + ">", {{kLongName.substr(0, 49), "v", "", ""}}},
        ParseCase{"LongValueIsCut", "<A>" + kLongValue + "</A>", {{"A", kLongValue.substr(0, 99), "", ""}}},
        ParseCase{"LongCdataIsCut",
                  "<N><![CDATA[" + kLongValue + "]]></N>",
                  {{"N", kLongValue.substr(0, 99), "", ""}, {"N", "", "", ""}}},
        ParseCase{"LongAttributeValueIsCut",
                  "<A ID=\"" + kLongValue + "\">1</A>",
                  {{"A", "1", "ID", "\"" + kLongValue.substr(0, 48)}}},
        ParseCase{"EqualsBeyondAttributeTextIsLost",
                  "<A " + kLongValue + "=1>1</A>",
                  {{"A", "1", kLongValue.substr(0, 49), ""}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.label; });

// A null pointer, a zero length and a negative length are all refused, and the list stays empty
// after each refusal.
TEST(CXmlParserTest, RefusesMissingOrEmptyText) {
  CXmlParser parser;
  parser.SetTrace(nullptr);
  EXPECT_FALSE(parser.Parse(nullptr, 5));
  EXPECT_FALSE(parser.Parse("<A>1</A>", 0));
  EXPECT_FALSE(parser.Parse("<A>1</A>", -1));
  EXPECT_EQ(parser.GetList()->Size(), 0u);
}

// The length 8 covers exactly "<A>1</A>". The bytes of <B> beyond it lie in readable memory, so
// finding only A shows the scan is bounded by the length and not by a terminator.
TEST(CXmlParserTest, ReadsOnlyTheGivenLength) {
  const std::string text = "<A>1</A><B>2</B>";
  CXmlParser parser;
  parser.SetTrace(nullptr);
  ASSERT_TRUE(parser.Parse(text.data(), 8));
  EXPECT_EQ(Entries(*parser.GetList()), (std::vector<Entry>{{"A", "1", "", ""}}));
}

// With 5000 levels plus the leaf the list must hold kDepth + 1 entries. Finding the leaf's value
// shows that the innermost level was reached.
TEST(CXmlParserTest, DeepNestingIsReadWithoutExhaustingTheStack) {
  constexpr int kDepth = 5000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<e" + std::to_string(i) + ">";
  text += "<leaf>x</leaf>";
  for (int i = kDepth - 1; i >= 0; --i) text += "</e" + std::to_string(i) + ">";
  CXmlParser parser;
  parser.SetTrace(nullptr);
  ASSERT_TRUE(parser.Parse(text.data(), static_cast<long>(text.size())));
  EXPECT_EQ(parser.GetList()->Size(), static_cast<std::size_t>(kDepth + 1));
  ASSERT_NE(parser.GetList()->FindByName("leaf"), nullptr);
  EXPECT_STREQ(parser.GetList()->FindByName("leaf")->GetValue(), "x");
}

// The sequence counter belongs to XmlCursor and is shared by every parse, so it is read just
// before Parse and the expected numbers are computed from it. Three "parse node" blocks leave it
// at first + 3. An element with a value is reported as an Element, an element with content as a
// Node, and a CDATA element as both.
TEST(CXmlParserTest, TraceShowsEveryStep) {
  const std::string text = " <R a=\"1\"> <A>x</A>  <N><![CDATA[ABC]]></N> <E/> </R> ";
  std::ostringstream trace;
  CXmlParser parser;
  parser.SetTrace(&trace);
  const long first = XmlCursor::NextSequenceNumber();
  ASSERT_TRUE(parser.Parse(text.data(), static_cast<long>(text.size())));

  const std::string expected =
      "----- parse document -----\n" + text + "\n\n----- start parsing -----\n\n" +
      "parse node: " + std::to_string(first) + "\n\n"
      "Found Node: \nname: R\nattributes: a=\"1\"\n\n"
      "parse node: " + std::to_string(first + 1) + "\n\n"
      "Found Element: \nname: A\nvalue: x\n\n"
      "Found Node: \nname: N\n\n"
      "Found Element: \nname: N\nvalue: ABC\n\n"
      "parse node: " + std::to_string(first + 2) + "\n\n"
      "Found Element: \nname: E\n\n";
  EXPECT_EQ(trace.str(), expected);
  EXPECT_EQ(XmlCursor::NextSequenceNumber(), first + 3);
}

TEST(CXmlParserTest, TraceShowsTheDocumentUpToItsFirstZeroByte) {
  const std::string text("<A>1</A>\0<B>2</B>", 17);
  std::ostringstream trace;
  CXmlParser parser;
  parser.SetTrace(&trace);
  ASSERT_TRUE(parser.Parse(text.data(), static_cast<long>(text.size())));
  // 37 characters is the 27-character header line, plus the 8 characters before the zero byte,
  // plus "\n\n". Parsing itself goes past the zero byte, since B is still found.
  EXPECT_EQ(trace.str().substr(0, 37), "----- parse document -----\n<A>1</A>\n\n");
  EXPECT_NE(parser.GetList()->FindByName("B"), nullptr);
}

// ---------------------------------------------------------------------------
// CXmlElementList

TEST(CXmlElementListTest, LookupsFindTheLastMatchingElementOfTheDocument) {
  // Head is the last element of the document, so FindByName("A") returns the one whose value is
  // "2" and the ID lookup returns "new". Matching is exact: the quotes and the letter case must
  // agree.
  const std::string text =
      "<A>1</A><CASILLA ID=\"7\">old</CASILLA><A>2</A><CASILLA ID=\"7\">new</CASILLA><CASILLA ID=\"8\">x</CASILLA>";
  CXmlParser parser;
  parser.SetTrace(nullptr);
  ASSERT_TRUE(parser.Parse(text.data(), static_cast<long>(text.size())));
  const CXmlElementList& list = *parser.GetList();
  ASSERT_NE(list.FindByName("A"), nullptr);
  EXPECT_STREQ(list.FindByName("A")->GetValue(), "2");
  ASSERT_NE(list.FindByAttribute("ID", "\"7\""), nullptr);
  EXPECT_STREQ(list.FindByAttribute("ID", "\"7\"")->GetValue(), "new");
  EXPECT_EQ(list.FindByAttribute("ID", "7"), nullptr);
  EXPECT_EQ(list.FindByAttribute("id", "\"7\""), nullptr);
  EXPECT_EQ(list.FindByName("a"), nullptr);
  EXPECT_EQ(list.FindByName(nullptr), nullptr);
}

// The lookups must answer exactly as a scan from the head, whatever the mix
// of repeated names and attributes, before and after the list has built its
// lookup tables, and for entries added after that.
TEST(CXmlElementListTest, LookupsAgreeWithAScanFromTheHead) {
  // Runs of one name, as the boxes of a document give, and enough names to
  // make the index grow in between.
  std::vector<std::string> names = {"A", "B", "CASILLA", ""};
  for (int i = 0; i < 200; ++i) names.push_back("N" + std::to_string(i));
  const char* attribute_names[] = {"ID", "id", ""};
  // The list includes unquoted, empty, leading-zero and negative forms, so FindBox must match only
  // the exact quoted decimal text: "\"01\"" is not box 1.
  const char* attribute_values[] = {"\"1\"", "\"2\"", "1", "", "\"01\"", "\"0\"", "\"2000000\"", "\"-1\""};
  // The fixed seed makes the sequence, and so any failure, repeatable.
  std::mt19937 random(7);
  CXmlElementList list;
  int added = 0;
  auto add = [&](int count) {
    // Each chosen name gets a run of 1 to 4 entries, so added can overshoot end by up to 3. Each
    // value is the running index, which keeps every entry distinct.
    for (const int end = added + count; added < end;) {
      const std::string& name = names[random() % names.size()];
      for (int run = 1 + random() % 4; run > 0; --run, ++added) {
        const std::string value = std::to_string(added);
        list.AddElement(name.c_str(), value.c_str(), attribute_names[random() % 3], attribute_values[random() % 8]);
      }
    }
  };
  // The reference answer is the first match from the head, which is the most recently added
  // matching entry.
  auto scan = [&](auto matches) -> const XmlElement* {
    for (const XmlElement* e = list.Head(); e != nullptr; e = e->Next()) {
      if (matches(e)) return e;
    }
    return nullptr;
  };
  // Three rounds: the first lookups of each kind are scans, later ones go
  // through the tables, the last round's through tables built before its
  // entries came.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    add(700);
    for (const std::string& name : names) {
      EXPECT_EQ(list.FindByName(name.c_str()), scan([&](const XmlElement* e) { return e->GetName() == name; }))
          << name;
    }
    for (const char* attribute_name : attribute_names) {
      for (const char* attribute_value : attribute_values) {
        EXPECT_EQ(list.FindByAttribute(attribute_name, attribute_value), scan([&](const XmlElement* e) {
                    return std::string(e->GetAttributeName()) == attribute_name &&
                           std::string(e->GetAttributeValue()) == attribute_value;
                  }));
      }
    }
    // FindBox(n) must agree with an ID lookup of n in quotes, for example box 2000000 with
    // "\"2000000\"".
    for (const int box : {0, 1, 2, 3, 2000000, -1}) {
      const std::string key = "\"" + std::to_string(box) + "\"";
      EXPECT_EQ(list.FindBox(box), list.FindByAttribute("ID", key.c_str())) << box;
    }
  }
}

// Each 300-character text is cut to its capacity minus one, and a null attribute value is stored
// as an empty text.
TEST(CXmlElementListTest, AddElementCutsTextsAtTheEntryCapacities) {
  const std::string long_text(300, 'x');
  CXmlElementList list;
  list.AddElement(long_text.c_str(), long_text.c_str(), long_text.c_str(), nullptr);
  const XmlElement* e = list.Head();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::string(e->GetName()), long_text.substr(0, XmlElement::kNameCapacity - 1));
  EXPECT_EQ(std::string(e->GetValue()), long_text.substr(0, XmlElement::kValueCapacity - 1));
  EXPECT_EQ(std::string(e->GetAttributeName()), long_text.substr(0, XmlElement::kAttributeNameCapacity - 1));
  EXPECT_STREQ(e->GetAttributeValue(), "");
  // A lookup by the uncut text cannot match the cut entry.
  EXPECT_EQ(list.FindByName(long_text.c_str()), nullptr);
  // 49 characters is kNameCapacity - 1, so the cut text matches the cut name exactly.
  EXPECT_EQ(list.FindByName(long_text.substr(0, 49).c_str()), e);
}

// The memory of released entries is used again: a later list must show its
// own texts only, whatever longer texts were there before.
TEST(CXmlElementListTest, ShortTextsAfterLongOnesShowNothingOfThem) {
  const std::string long_text(300, 'x');
  constexpr int kEntries = 20000;  // more than one block of entries
  auto list = std::make_unique<CXmlElementList>();
  for (int i = 0; i < kEntries; ++i)
    list->AddElement(long_text.c_str(), long_text.c_str(), long_text.c_str(), long_text.c_str());
  // Releasing the first list comes before the second list is filled, so the second can land on
  // memory still holding 'x' text.
  list.reset();

  CXmlElementList later;
  // The modulo patterns mix empty and one-character texts, so an empty text written over a long
  // one is checked as well.
  for (int i = 0; i < kEntries; ++i) later.AddElement("A", i % 2 == 0 ? "1" : "", "", i % 3 == 0 ? "\"5\"" : "");
  for (const XmlElement* e = later.Head(); e != nullptr; e = e->Next()) {
    ASSERT_STREQ(e->GetName(), "A");
    ASSERT_LE(std::string(e->GetValue()).size(), 1u);
    ASSERT_STREQ(e->GetAttributeName(), "");
    ASSERT_LE(std::string(e->GetAttributeValue()).size(), 3u);
  }
  EXPECT_EQ(later.FindByName(long_text.substr(0, XmlElement::kNameCapacity - 1).c_str()), nullptr);
  // The head is the last entry added (i = 19999), and its name is "A".
  EXPECT_EQ(later.FindByName("A"), later.Head());
  EXPECT_EQ(later.FindByAttribute("", "\"5\""), later.Head()->Next());  // entry kEntries - 3
}

// After Clear, the lookup tables must not return stale entries either; adding again afterwards
// must make the new entry findable.
TEST(CXmlElementListTest, ClearEmptiesTheListAndItsLookups) {
  CXmlElementList list;
  list.AddElement("A", "1", "ID", "\"6\"");
  list.Clear();
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(list.FindByName("A"), nullptr);
  EXPECT_EQ(list.FindByAttribute("ID", "\"6\""), nullptr);
  EXPECT_EQ(list.FindBox(6), nullptr);
  list.AddElement("A", "2", "", "");
  ASSERT_NE(list.FindByName("A"), nullptr);
  EXPECT_STREQ(list.FindByName("A")->GetValue(), "2");
}

}  // namespace
}  // namespace vordex
