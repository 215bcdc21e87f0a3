#include "pages/page_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace vordex {
namespace {

TEST(PageBuffer, AppendFormatAddsAtTheEndAndGrows) {
  PageBuffer page;
  page.Append("<tr>");
  AppendFormat(page, "<td>%d%s</td>", 7, "a");
  EXPECT_EQ(page.view(), "<tr><td>7a</td>");

  // Far beyond the 5,000,000 bytes a fixed page buffer would hold.
  const std::string block(1 << 20, 'x');
  for (int i = 0; i < 6; ++i) AppendFormat(page, "%s", block.c_str());
  EXPECT_EQ(page.size(), 15u + 6u * block.size());
  EXPECT_TRUE(page.view().ends_with("xx"));
  EXPECT_EQ(page.c_str()[page.size()], '\0');

  page.Clear();
  AppendFormat(page, "%s", "");
  EXPECT_EQ(page.size(), 0u);
}

}  // namespace
}  // namespace vordex
