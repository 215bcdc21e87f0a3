#include "pages/page_text.h"

#include <charconv>

namespace vordex {

namespace {

std::string_view Reference(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return {};
  }
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void AppendEscaped(PageBuffer& page, std::string_view value) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const std::string_view reference = Reference(value[at]);
    if (reference.empty()) continue;
    page.Append(value.substr(start, at - start));
    page.Append(reference);
    start = at + 1;
  }
  page.Append(value.substr(start));
}

void AppendNumber(PageBuffer& page, int number) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  page.Append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

bool LineReader::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const std::size_t end = rest_.find('\n');
  if (end == std::string_view::npos) {
    line = rest_;
    rest_ = {};
  } else {
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

PeriodStart ReadPeriodStart(std::string_view value) {
  PeriodStart period;
  period.year = value.substr(0, 4);
  period.month_text = value.size() > 4 ? value.substr(4, 2) : std::string_view();
  const std::string_view m = period.month_text;
  if (m.size() == 2 && m[0] >= '0' && m[0] <= '9' && m[1] >= '0' && m[1] <= '9') {
    const int month = (m[0] - '0') * 10 + (m[1] - '0');
    if (month >= 1 && month <= 12) period.month = month;
  }
  return period;
}

double ReadLeadingNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  // from_chars takes a minus sign but no plus sign.
  if (start < text.size() && text[start] == '+' && (start + 1 == text.size() || text[start + 1] != '-')) {
    ++start;
  }
  double number = 0;
  const char* begin = text.data() + start;
  const auto result = std::from_chars(begin, text.data() + text.size(), number);
  return result.ec == std::errc() ? number : 0;
}

}  // namespace vordex
