#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vordex {

// Conversions between the system's single-byte Windows-1252 texts and Unicode.
// Bytes 0x00-0x7F and 0xA0-0xFF are the Unicode code points of the same value;
// 0x80-0x9F map through this table. The five bytes that have no character of
// their own (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control code points of
// the same value, so every byte survives a round trip.
inline constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline constexpr char32_t Windows1252ToUnicode(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : char32_t{byte};
}

// The Windows-1252 byte of `code_point`, or '?' when it has none.
inline constexpr char UnicodeToWindows1252(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(code_point);
  }
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
    if (kWindows1252High[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Converts UTF-8 text (file-system paths on this platform) to Windows-1252 for
// showing it inside a message. A character without a Windows-1252 byte, and
// every byte of a malformed sequence, becomes '?'.
inline std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    char32_t code_point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length != 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortestForm[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code_point >= kShortestForm[length];
    if (!valid) {
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back(UnicodeToWindows1252(code_point));
    i += length;
  }
  return out;
}

}  // namespace vordex
