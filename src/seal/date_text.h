#pragma once

#include <functional>

namespace vordex {

// A moment of local time, as the clock gives it.
struct LocalClockReading {
  int year = 1970;        // four digits
  int month = 1;          // 1..12
  int day = 1;            // 1..31
  int hour = 0;           // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;    // 0..999
  int day_of_year = 0;    // 0 for 1 January
  int day_of_week = 4;    // 0 Sunday .. 6 Saturday
};

using LocalClock = std::function<LocalClockReading()>;

// The system's local time with milliseconds.
LocalClockReading SystemLocalClock();

// Writes the date text (at least 37 bytes) and the time text (at least 12 bytes)
// of the current moment in layout `code` (1..13, anything else: the default
// layout). Always returns 1.
int FormatDateTimeText(char* date_text, char* time_text, int code);
int FormatDateTimeText(char* date_text, char* time_text, int code, const LocalClock& clock);

}  // namespace vordex
