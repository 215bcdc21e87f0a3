#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vordex {

// The text into which a page generator writes a whole page (single-byte
// Windows-1252). It grows as needed and keeps its end position, so appending
// never rescans the text.
class PageBuffer {
 public:
  void Clear();
  void Append(std::string_view text);
  const char* c_str() const { return text_.c_str(); }
  std::string_view view() const { return text_; }
  std::size_t size() const { return text_.size(); }
  std::string& str() { return text_; }

 private:
  std::string text_;
};

// Appends the printf-style formatted values at the end of `buffer`.
PageBuffer& AppendFormat(PageBuffer& buffer, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace vordex
