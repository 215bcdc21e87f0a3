#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vordex {

// The 64-symbol transfer text of declaration files: Base64 bit layout with
// "*" for value 63, "=" as fill, lines of `line_length` symbols ended by CR LF.
class TransferEncoder {
 public:
  explicit TransferEncoder(int line_length = 360);

  int line_length() const { return line_length_; }

  // Encodes `count` bytes. With `final_break` a CR LF follows the last full
  // group, and the padded last group (if any) stands after it.
  std::string EncodeTransferText(const std::uint8_t* bytes, std::size_t count, bool final_break) const;

  // Characters EncodeTransferText gives for `count` bytes (no terminator).
  std::size_t EncodedLength(std::size_t count, bool final_break) const;
  // Writes the EncodedLength(count, final_break) characters of the text to
  // `out`, without a terminator; returns that length.
  std::size_t EncodeInto(const std::uint8_t* bytes, std::size_t count, bool final_break, char* out) const;

 private:
  // Full groups of three bytes that fill one line.
  std::size_t GroupsPerLine() const;

  int line_length_;
};

enum class DecodeError { kInvalidCharacter, kOutOfMemory };

struct DecodeResult {
  std::vector<std::uint8_t> bytes;
  std::optional<DecodeError> error;  // set on failure; bytes is then empty
};

// Decodes a transfer text: TAB, LF, CR and blank are skipped, "=" or a zero
// byte ends the text, any other character outside the alphabet is an error.
DecodeResult DecodeTransferText(std::string_view text);

}  // namespace vordex
