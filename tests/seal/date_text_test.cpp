/*
 * Checks FormatDateTimeText, which fills a caller's date buffer and time buffer in the layout
 * chosen by an integer code and returns 1. FixedClock replaces the clock with a lambda that always
 * returns one LocalClockReading, so the output is fixed. Format wraps a call with 37- and 12-byte
 * buffers, checks the return value and copies both texts out. The tests cover every code's layout,
 * year edges, readings with fields far out of range, and one call on the real clock.
 */
#include "seal/date_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vordex {
namespace {

LocalClock FixedClock(LocalClockReading reading) {
  return [reading] { return reading; };
}

// Thursday 5 March 2026, 14:07:09.045.
constexpr LocalClockReading kThursday{2026, 3, 5, 14, 7, 9, 45, 63, 4};

struct Texts {
  std::string date;
  std::string time;
};

Texts Format(int code, const LocalClockReading& reading) {
  char date[37];
  char time[12];
  EXPECT_EQ(FormatDateTimeText(date, time, code, FixedClock(reading)), 1);
  return {date, time};
}

TEST(DateTextTest, EveryCodeHasItsLayout) {
  struct Case {
    int code;
    const char* date;
    const char* time;
  };
  // Code 1 prints hundredths, so 45 ms becomes "04", while code 2 prints all three millisecond
  // digits. Code 12 prints the year and the three-digit day of year. Codes 0, 14 and -1 give the
  // same compact layout.
  const Case cases[] = {
      {1, "05032026", "14070904"},
      {2, "05032026", "140709045"},
      {3, "05032026", "140709"},
      {4, "2026:03:05", "14:07:09"},
      {5, "20260305", "140709"},
      {6, "2026:03:05", "14:07:09:04"},
      {7, "2026.03.05", "14.07.09.04"},
      {8, "05/03/2026", "140709"},
      {9, " Jueves 05 de Marzo de 2026", "14:07:09"},
      {10, "05/Marzo/2026", "14:07:09"},
      {11, "05032026", "140709"},
      {12, "2026", "063"},
      {13, "05/03/2026", "14:07:09"},
      {0, "20260305", "140709045"},
      {14, "20260305", "140709045"},
      {-1, "20260305", "140709045"},
  };
  for (const Case& c : cases) {
    const Texts texts = Format(c.code, kThursday);
    EXPECT_EQ(texts.date, c.date) << "code " << c.code;
    EXPECT_EQ(texts.time, c.time) << "code " << c.code;
  }
}

TEST(DateTextTest, EdgesOfTheYear) {
  struct Case {
    LocalClockReading reading;
    int code;
    const char* date;
    const char* time;
  };
  const LocalClockReading new_year{2026, 1, 1, 0, 0, 0, 7, 0, 4};
  // At 7 ms code 1 shows "00" hundredths. 2024 is a leap year, so 31 December is day 365 counted
  // from zero.
  const Case cases[] = {
      {new_year, 2, "01012026", "000000007"},
      {new_year, 1, "01012026", "00000000"},
      {new_year, 12, "2026", "000"},
      {{2024, 12, 31, 23, 59, 59, 999, 365, 2}, 12, "2024", "365"},
      {{2024, 12, 31, 23, 59, 59, 999, 365, 2}, 9, " Martes 31 de Diciembre de 2024", "23:59:59"},
      {{2024, 9, 25, 1, 2, 3, 4, 268, 3}, 9, " Miercoles 25 de Septiembre de 2024", "01:02:03"},
  };
  for (const Case& c : cases) {
    const Texts texts = Format(c.code, c.reading);
    EXPECT_EQ(texts.date, c.date) << "code " << c.code;
    EXPECT_EQ(texts.time, c.time) << "code " << c.code;
  }
}

TEST(DateTextTest, ReadingOutOfRangeStaysInsideTheTexts) {
  // The fields are far out of range and some are negative. Only the lengths are checked: at most
  // 36 and 11 characters, which leaves room for the terminator in each buffer.
  const LocalClockReading readings[] = {
      {99999, 13, 1234, 99999, 0, 0, 5000, 0, -3},
      {-5, 0, -1, 1234567, -1, -1, 99999, -9, 9},
  };
  for (const LocalClockReading& reading : readings) {
    for (int code = 0; code <= 14; ++code) {
      const Texts texts = Format(code, reading);
      EXPECT_LE(texts.date.size(), 36u);
      EXPECT_LE(texts.time.size(), 11u);
    }
  }
}

TEST(DateTextTest, SystemClockGivesAPlausibleStamp) {
  char date[37];
  char time[12];
  // Uses the real clock, so only the lengths of the code 2 layout are checked: 8 date characters
  // and 9 time characters.
  FormatDateTimeText(date, time, 2);
  EXPECT_EQ(std::string(date).size(), 8u);
  EXPECT_EQ(std::string(time).size(), 9u);
}

}  // namespace
}  // namespace vordex
