#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "seal/date_text.h"

namespace vordex {

// Result codes of CDeclarationSeal::Unseal.
enum UnsealResult : int {
  kUnsealOk = 0,  // checksum verified, document at offset 30 of the result
  kUnsealChecksumMismatch = 1,
  kUnsealTooShort = 2,  // decoded block of 40 bytes or fewer
  kUnsealNoMemory = 3,
  kUnsealBadText = 4,  // not widenable, a character outside the alphabet, or no memory
};

// A short sentence naming an Unseal result, for messages and the command-line tool.
const char* UnsealResultText(int result);

// Seals declaration documents into declaration-file text and back.
class CDeclarationSeal {
 public:
  CDeclarationSeal();
  // The clock gives the stamp of Seal (tests inject a fixed one).
  explicit CDeclarationSeal(LocalClock clock);

  // Seals `len` bytes of `document` into `output` (ASCII, NUL-terminated).
  // Returns the length of the sealed text, or 0 when nothing was sealed.
  // `output` must have room for SealedTextCapacity(len) bytes.
  std::size_t Seal(const char* document, std::size_t len, char* output);

  // Unseals `length` bytes of `file_text`. On kUnsealOk `checksum` holds the
  // document checksum and the document stands at offset 30 of `result`,
  // NUL-terminated. `result` is filled whenever the block could be deciphered.
  int Unseal(const char* file_text, std::size_t length, std::string& result, std::uint32_t& checksum);

  // CRC-32/BZIP2 of `count` bytes (0 for no bytes).
  std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count) const;
  // The checksum of the bytes of A followed by the `second_length` bytes of B,
  // from the checksums of A and of B alone.
  static std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::size_t second_length);
  // The two directions of the byte cipher keyed by the text `key` (walked
  // forward, then backward, then forward again). Both write a terminating zero
  // after `count` bytes of output; `output` may be `input`. An empty key leaves
  // the bytes as they are.
  static void Encipher(const std::uint8_t* input, std::uint8_t* output, const char* key, std::size_t count);
  static void Decipher(const std::uint8_t* input, std::uint8_t* output, const char* key, std::size_t count);

 private:
  // The CRC register after `count` more bytes, without the final complement.
  std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) const;

  // table_[0] is the byte-wise table; table_[k] advances a byte k more places,
  // so that eight bytes are taken per step.
  std::uint32_t table_[8][256];
  std::string body_key_suffix_;
  std::string checksum_key_;
  LocalClock clock_;
};

// Bytes needed to hold the sealed text of a document of `len` bytes,
// terminator included.
std::size_t SealedTextCapacity(std::size_t len);

// Seals `document` into `output` (which must hold SealedTextCapacity(strlen(document))
// bytes). Returns 0 when output holds the sealed text, 1 when the document cannot
// be sealed (output unchanged).
int SealDeclaration(const char* document, char* output);
// Convenience form for callers with strings: 0 and the text, or 1 and `output` untouched.
int SealDeclaration(std::string_view document, std::string& output);

}  // namespace vordex
