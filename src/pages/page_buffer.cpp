/*
 * Gives PageBuffer its doubling growth and a printf-style append that formats into a stack array,
 * or again into a sized string when the text needs 1024 bytes or more.
 */
#include "pages/page_buffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace vordex {

void PageBuffer::Grow(std::size_t more) {
  constexpr std::size_t kFirstCapacity = 64 * 1024;
  // Doubling keeps appends amortized; for example 65535 used plus 100 more grows to 131072.
  const std::size_t capacity = std::max({kFirstCapacity, 2 * capacity_, size_ + more + 1});
  std::unique_ptr<char[]> data(new char[capacity]);
  std::memcpy(data.get(), c_str(), size_ + 1);
  data_ = std::move(data);
  capacity_ = capacity;
}

PageBuffer& AppendFormat(PageBuffer& buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The second copy is needed because the first vsnprintf consumes args.
  va_copy(again, args);
  char text[1024];
  const int length = std::vsnprintf(text, sizeof text, format, args);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof text) {
    buffer.Append(std::string_view(text, static_cast<std::size_t>(length)));
  } else if (length > 0) {
    std::string long_text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(long_text.data(), long_text.size() + 1, format, again);
    buffer.Append(long_text);
  }
  va_end(again);
  va_end(args);
  return buffer;
}

}  // namespace vordex
