#pragma once

#include <string_view>

#include "pages/page_buffer.h"

namespace vordex {

// Appends a value taken from a declaration. "&", "<", ">", '"' and "'" are
// written as character references, so a value can neither end the attribute
// it stands in nor open markup; the page still shows the value unchanged.
void AppendEscaped(PageBuffer& page, std::string_view value);

// Appends `number` in decimal.
void AppendNumber(PageBuffer& page, int number);

// Reads a text line by line; a line's end (LF or CR LF) is not part of the line.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
};

// The start of the declared period as PERIODO_DESDE holds it (yyyymmdd).
struct PeriodStart {
  std::string_view year;        // characters 1 to 4 (fewer when the text is shorter)
  std::string_view month_text;  // characters 5 and 6 (fewer when the text is shorter)
  int month = 0;                // month_text read as a decimal integer when it is 1 to 12; 0 otherwise
};
PeriodStart ReadPeriodStart(std::string_view value);

// The usual reading of a decimal integer at the start of `text`: leading
// blanks, an optional sign, digits up to the first non-digit; 0 without digits.
int ReadLeadingInteger(std::string_view text);

// The number at the start of `text` (leading blanks skipped, optional sign,
// digits, optional fraction and exponent), read the same in every locale;
// 0 when the text does not start with a number. A number too large for a
// double reads as an infinity of its sign, one too small as zero.
double ReadLeadingNumber(std::string_view text);

}  // namespace vordex
