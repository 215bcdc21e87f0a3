#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace vordex {

// The text into which a page generator writes a whole page (single-byte
// Windows-1252), always zero-terminated. It grows as needed and keeps its end
// position, so appending never rescans the text.
class PageBuffer {
 public:
  void Clear() {
    size_ = 0;
    if (data_) data_[0] = '\0';
  }

  void Append(std::string_view text) {
    if (text.empty()) return;
    if (text.size() >= capacity_ - size_) Grow(text.size());
    std::memcpy(data_.get() + size_, text.data(), text.size());
    size_ += text.size();
    data_[size_] = '\0';
  }

  const char* c_str() const { return data_ ? data_.get() : ""; }
  std::string_view view() const { return {c_str(), size_}; }
  std::size_t size() const { return size_; }

 private:
  // Makes room for `more` characters and the terminating zero.
  void Grow(std::size_t more);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // characters, terminating zero included
};

// Appends the printf-style formatted values at the end of `buffer`.
PageBuffer& AppendFormat(PageBuffer& buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace vordex
