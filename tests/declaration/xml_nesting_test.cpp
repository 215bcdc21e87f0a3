// Closing tags the reader must pair exactly as a search from each start tag
// would: the first "</name>" after it, inside the element's own level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration/xml_parser.h"

namespace vordex {
namespace {

// "name=value" of every entry, in document order.
std::vector<std::string> Entries(const std::string& document) {
  CXmlParser parser;
  parser.SetTrace(nullptr);
  parser.Parse(document.data(), static_cast<long>(document.size()));
  std::vector<std::string> entries;
  for (const XmlElement* e = parser.GetList()->Head(); e != nullptr; e = e->Next())
    entries.push_back(std::string(e->GetName()) + "=" + e->GetValue());
  return {entries.rbegin(), entries.rend()};
}

TEST(XmlNestingTest, ClosingTagIsTheFirstOneInsideTheLevel) {
  const struct {
    const char* document;
    std::vector<std::string> entries;
  } cases[] = {
      {"<a>1</a><a>2</a>", {"a=1", "a=2"}},
      {"<r><p>1</p><q><p>2</p></q></r>", {"r=", "p=1", "q=", "p=2"}},
      // The same name inside: the inner closing tag ends the outer element.
      {"<x><x>1</x></x>", {"x="}},
      // Crossed tags: b's closing tag lies outside a's content.
      {"<a><b></a></b>", {"a="}},
      {"<o><i>1</o></i><i>2</i>", {"o="}},
      // "</" inside a name and a closing tag that starts inside another.
      {"<r><a></</a></r>", {"r=", "a="}},
      {"<a<b>v</a<b>", {"a<b=v"}},
      {"<r><b>1</</b></r>", {"r=", "b="}},
      // An element without a name is not an entry.
      {"<>v</><n>w</n>", {"n=w"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Entries(c.document), c.entries) << c.document;
}

TEST(XmlNestingTest, DeepNestingFindsEveryLevel) {
  constexpr int kDepth = 20000;
  std::string document;
  for (int i = 0; i < kDepth; ++i) document += "<e" + std::to_string(i) + ">";
  document += "v";
  for (int i = kDepth - 1; i >= 0; --i) document += "</e" + std::to_string(i) + ">";
  const std::vector<std::string> entries = Entries(document);
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(entries.front(), "e0=");
  EXPECT_EQ(entries.back(), "e" + std::to_string(kDepth - 1) + "=v");
}

}  // namespace
}  // namespace vordex
