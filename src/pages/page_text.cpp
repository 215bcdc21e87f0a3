#include "pages/page_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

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

// The usual reading of a decimal integer: leading blanks, an optional sign,
// then digits up to the first non-digit; 0 when there are none.
int ReadLeadingInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int number = 0;
  // The texts read here are short; the bound only keeps a long one from overflowing.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && number < 100000; ++at) {
    number = number * 10 + (text[at] - '0');
  }
  return negative ? -number : number;
}

PeriodStart ReadPeriodStart(std::string_view value) {
  PeriodStart period;
  period.year = value.substr(0, 4);
  period.month_text = value.size() > 4 ? value.substr(4, 2) : std::string_view();
  const int month = ReadLeadingInteger(period.month_text);
  if (month >= 1 && month <= 12) period.month = month;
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
  if (result.ec == std::errc()) return number;
  if (result.ec != std::errc::result_out_of_range) return 0;
  // Beyond the range of a double: too large reads as an infinity, too small
  // as zero, each with the number's sign. The exponent decides which.
  const std::string_view digits(begin, static_cast<std::size_t>(result.ptr - begin));
  const bool negative = !digits.empty() && digits.front() == '-';
  std::size_t mantissa_end = digits.find_first_of("eE");
  const std::string_view mantissa = digits.substr(0, mantissa_end);
  long long exponent = 0;
  if (mantissa_end != std::string_view::npos) {
    std::string_view e = digits.substr(mantissa_end + 1);
    const bool e_negative = !e.empty() && e.front() == '-';
    if (!e.empty() && (e.front() == '-' || e.front() == '+')) e.remove_prefix(1);
    for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
    if (e_negative) exponent = -exponent;
  }
  // The decimal exponent of the mantissa's first significant digit.
  long long integer_digits = 0;
  long long leading_zeros = 0;
  bool seen_point = false;
  bool significant = false;
  for (char c : mantissa) {
    if (c == '.') {
      seen_point = true;
    } else if (c >= '0' && c <= '9') {
      if (c != '0') significant = true;
      if (!seen_point && significant) ++integer_digits;
      if (seen_point && !significant) ++leading_zeros;
    }
  }
  const long long magnitude = exponent + (integer_digits > 0 ? integer_digits : -leading_zeros);
  const double limit = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -limit : limit;
}

}  // namespace vordex
