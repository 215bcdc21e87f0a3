/*
 * Formats the local date and time as a pair of fixed-width texts in a layout chosen by a numeric
 * code. SystemLocalClock turns the system clock into a LocalClockReading. FormatDateTimeText takes
 * such a reading from any LocalClock, so a fixed clock can be supplied, and writes both caller
 * buffers through WriteText, which cuts each text to its buffer's size. Month and day names come
 * from Spanish tables, and indexes outside the tables are clamped to the nearest entry instead of
 * read past the end.
 */
#include "seal/date_text.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace vordex {
namespace {

// Layout 9 with its longest names, " Miercoles 31 de Septiembre de 2024", takes 35 characters plus
// the terminator, so it fits within 37.
constexpr int kDateTextSize = 37;
constexpr int kTimeTextSize = 12;

const char* const kMonthNames[12] = {"Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                     "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// Index 0 is Sunday, matching tm_wday.
const char* const kDayNames[7] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};

// Index into a table of `size` names; a value out of range takes the nearest end.
int Clamp(int index, int size) { return index < 0 ? 0 : index >= size ? size - 1 : index; }

const char* MonthName(const LocalClockReading& t) { return kMonthNames[Clamp(t.month - 1, 12)]; }
const char* DayName(const LocalClockReading& t) { return kDayNames[Clamp(t.day_of_week, 7)]; }

// The year as it stands in the asctime text of the moment: its characters 21 to 24.
std::string MakeYearText(const LocalClockReading& t) {
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char asctime_text[96];
  std::snprintf(asctime_text, sizeof asctime_text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[Clamp(t.day_of_week, 7)],
                kMonths[Clamp(t.month - 1, 12)], t.day, t.hour, t.minute, t.second, t.year);
  // Characters 0 to 19 hold the day name, month, day and time; with a four-digit year, offset 20
  // starts the year and substr keeps its four characters.
  return std::string(asctime_text + 20).substr(0, 4);
}

// Formats into `out` of `size` bytes, cutting what does not fit (only a clock
// reading out of its ranges gives such long texts).
template <typename... Args>
void WriteText(char* out, std::size_t size, const char* format, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  // Capping at size - 1 leaves room for the terminator, so size must be at least 1.
  const std::size_t length = strnlen(text, size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

LocalClockReading SystemLocalClock() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The part of a second that to_time_t left out; Clamp keeps the milliseconds in 0..999 even if
  // that conversion rounded up.
  const auto since_second = now - system_clock::from_time_t(seconds);
  std::tm local{};
  // localtime_r fills a caller-owned tm, so concurrent calls don't share the static result of
  // localtime.
  localtime_r(&seconds, &local);
  LocalClockReading reading;
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.hour = local.tm_hour;
  reading.minute = local.tm_min;
  reading.second = local.tm_sec;
  reading.millisecond = Clamp(static_cast<int>(duration_cast<milliseconds>(since_second).count()), 1000);
  reading.day_of_year = local.tm_yday;
  reading.day_of_week = local.tm_wday;
  return reading;
}

int FormatDateTimeText(char* date_text, char* time_text, int code) {
  return FormatDateTimeText(date_text, time_text, code, SystemLocalClock);
}

int FormatDateTimeText(char* date_text, char* time_text, int code, const LocalClock& clock) {
  const LocalClockReading t = clock();
  const std::string year = MakeYearText(t);
  const char* const yyyy = year.c_str();
  const int dd = t.day, mm = t.month, HH = t.hour, MM = t.minute, SS = t.second;
  const unsigned mmm = static_cast<unsigned>(t.millisecond);
  // Centiseconds for the two-digit layouts, truncated: 987 ms gives 98.
  const unsigned cc = mmm / 10;
  auto date = [date_text](const char* format, auto... args) { WriteText(date_text, kDateTextSize, format, args...); };
  auto time = [time_text](const char* format, auto... args) { WriteText(time_text, kTimeTextSize, format, args...); };
  // Every layout starts from the ddmmyyyy date; cases that need another date overwrite it.
  date("%.2d%.2d%.4s", dd, mm, yyyy);
  switch (code) {
    case 1:
      time("%.2d%.2d%.2d%.2u", HH, MM, SS, cc);
      break;
    case 2:
      time("%.2d%.2d%.2d%.3u", HH, MM, SS, mmm);
      break;
    case 3:
    case 11:
      time("%.2d%.2d%.2d", HH, MM, SS);
      break;
    case 4:
      date("%.4s:%.2d:%.2d", yyyy, mm, dd);
      time("%.2d:%.2d:%.2d", HH, MM, SS);
      break;
    case 5:
      date("%.4s%.2d%.2d", yyyy, mm, dd);
      time("%.2d%.2d%.2d", HH, MM, SS);
      break;
    case 6:
      date("%.4s:%.2d:%.2d", yyyy, mm, dd);
      time("%.2d:%.2d:%.2d:%.2u", HH, MM, SS, cc);
      break;
    case 7:
      date("%.4s.%.2d.%.2d", yyyy, mm, dd);
      time("%.2d.%.2d.%.2d.%.2u", HH, MM, SS, cc);
      break;
    case 8:
      date("%.2d/%.2d/%.4s", dd, mm, yyyy);
      time("%.2d%.2d%.2d", HH, MM, SS);
      break;
    case 9:
      date(" %s %.2d de %s de %.4s", DayName(t), dd, MonthName(t), yyyy);
      time("%.2d:%.2d:%.2d", HH, MM, SS);
      break;
    case 10:
      date("%.2d/%s/%.4s", dd, MonthName(t), yyyy);
      time("%.2d:%.2d:%.2d", HH, MM, SS);
      break;
    case 12:
      date("%.4s", yyyy);
      // day_of_year counts from 0, so the first day of the year prints 000.
      time("%.3d", t.day_of_year);
      break;
    case 13:
      date("%.2d/%.2d/%.4s", dd, mm, yyyy);
      time("%.2d:%.2d:%.2d", HH, MM, SS);
      break;
    default:
      date("%.4s%.2d%.2d", yyyy, mm, dd);
      time("%.2d%.2d%.2d%.3u", HH, MM, SS, mmm);
      break;
  }
  return 1;
}

}  // namespace vordex
