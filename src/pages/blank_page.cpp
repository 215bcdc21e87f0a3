/*
 * Exposes the blank form page held as an embedded resource, and cuts whole-line sections out of it
 * by the prefixes of their first and last lines.
 */
#include "pages/blank_page.h"

#include "resources/embedded_resources.h"

namespace vordex {

namespace {

constexpr int kBlankPageResource = 131;

// Position of the first line at or after `from` that begins with `prefix`, or npos.
std::size_t FindLine(std::string_view text, std::string_view prefix, std::size_t from) {
  while (from < text.size()) {
    if (text.substr(from).starts_with(prefix)) return from;
    const std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string_view BlankPage() { return EmbeddedResource(kBlankPageResource); }

std::string_view BlankPageSection(std::string_view first, std::string_view last) {
  const std::string_view page = BlankPage();
  const std::size_t begin = FindLine(page, first, 0);
  if (begin == std::string_view::npos) return {};
  // The search for the last line starts at the first line, so a single line matching both prefixes
  // yields a one-line section.
  const std::size_t last_line = FindLine(page, last, begin);
  if (last_line == std::string_view::npos) return {};
  // If the last line has no line feed, the section runs to the end of the page.
  const std::size_t end = page.find('\n', last_line);
  return page.substr(begin, end == std::string_view::npos ? std::string_view::npos : end + 1 - begin);
}

}  // namespace vordex
