#include "seal/declaration_seal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "seal/transfer_encoding.h"

namespace vordex {
namespace {

constexpr int kLineLength = 360;
constexpr std::size_t kStampChecksumDigits = 10;
constexpr std::size_t kDocumentChecksumDigits = 30;
// Enciphered stamp checksum and document checksum stand before the document.
constexpr std::size_t kBlockHeader = kStampChecksumDigits + kDocumentChecksumDigits;

// The key texts are kept masked in the program and built when needed. Their
// values must never change: every declaration file depends on them.
constexpr std::uint8_t kMaskedStampKey[5] = {0x15, 0xBB, 0xEE, 0x22, 0x3F};
constexpr std::uint8_t kMaskedChecksumKey[10] = {0xAC, 0xB7, 0x02, 0xA8, 0x08, 0xC8, 0xE8, 0x9F, 0x5F, 0x27};
constexpr std::uint8_t kMaskedBodyKeySuffix[25] = {0xC6, 0x4E, 0x85, 0x01, 0xA8, 0xF8, 0xC6, 0xB0, 0xE2,
                                                   0x96, 0x15, 0xA5, 0x86, 0x98, 0x62, 0xB3, 0xFA, 0xEC,
                                                   0x53, 0x50, 0xD3, 0x22, 0x50, 0xE4, 0x30};

template <std::size_t N>
std::string UnmaskKey(const std::uint8_t (&masked)[N]) {
  std::string key(N, '\0');
  for (std::size_t i = 0; i < N; ++i)
    key[i] = static_cast<char>(masked[i] ^ static_cast<std::uint8_t>(0x5A + 0x3D * i));
  return key;
}

constexpr std::uint32_t kPolynomial = 0x04C11DB7;

// Rotates each of the eight bytes of `value` left by `bits` (1..7).
std::uint64_t RotateBytesLeft(std::uint64_t value, unsigned bits) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
  const std::uint64_t high = kEveryByte * ((0xFFu << bits) & 0xFFu);
  return ((value << bits) & high) | ((value >> (8 - bits)) & ~high);
}

// One run of the cipher. The key is walked forward and then backward, so the
// key byte of position i is pattern[i mod 2n] with the pattern K0..Kn-1 Kn-1..K0.
// The pattern is repeated into a key stream of whole periods, which is applied
// eight bytes at a time.
template <bool kEncipher>
void CipherRun(const std::uint8_t* input, std::uint8_t* output, const char* key, std::size_t count) {
  const std::size_t n = std::strlen(key);
  if (n == 0) {
    std::memmove(output, input, count);
    output[count] = 0;
    return;
  }
  unsigned sum = 0;
  for (std::size_t k = 0; k < n; ++k) sum += static_cast<std::uint8_t>(key[k]);
  const unsigned rotation = sum % 8 == 0 ? 7 : sum % 8;
  const std::size_t period = 2 * n;
  std::vector<std::uint8_t> stream(period * ((1024 + period - 1) / period));
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const std::size_t k = i % period;
    stream[i] = static_cast<std::uint8_t>(key[k < n ? k : period - 1 - k]);
  }
  const unsigned rotate_by = kEncipher ? rotation : 8 - rotation;
  auto cipher = [rotate_by](std::uint64_t in, std::uint64_t key_bytes) {
    return kEncipher ? RotateBytesLeft(in ^ key_bytes, rotate_by) : key_bytes ^ RotateBytesLeft(in, rotate_by);
  };
  for (std::size_t start = 0; start < count; start += stream.size()) {
    const std::size_t chunk = std::min(stream.size(), count - start);
    std::size_t j = 0;
    for (; j + 8 <= chunk; j += 8) {
      std::uint64_t in, key_bytes;
      std::memcpy(&in, input + start + j, 8);
      std::memcpy(&key_bytes, stream.data() + j, 8);
      const std::uint64_t out = cipher(in, key_bytes);
      std::memcpy(output + start + j, &out, 8);
    }
    for (; j < chunk; ++j) output[start + j] = static_cast<std::uint8_t>(cipher(input[start + j], stream[j]));
  }
  output[count] = 0;
}

// The checksum as zero-padded decimal digits ("%.*lu").
void ChecksumDigits(std::uint32_t checksum, std::size_t digits, char* text) {
  std::snprintf(text, digits + 1, "%.*lu", static_cast<int>(digits), static_cast<unsigned long>(checksum));
}

// Reads a number the way atol does: leading white space, an optional sign,
// then digits accumulated in wrapping 32-bit arithmetic.
std::uint32_t ReadDecimal(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<std::uint32_t>(*text - '0');
  return negative ? 0u - value : value;
}

std::string BodyKey(const char* stamp_checksum_text, const std::string& suffix) {
  return std::string(stamp_checksum_text) + suffix;
}

const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

// The work buffer of SealDeclaration: half again the document, and never less
// than the whole sealed text (which short documents need).
std::size_t WorkBufferSize(std::size_t len) { return std::max(len + len / 2, SealedTextCapacity(len)); }

// Seals into a work buffer; empty when nothing was sealed.
std::string SealToText(const char* document, std::size_t len) {
  std::string work;
  try {
    work.resize(WorkBufferSize(len));
  } catch (const std::bad_alloc&) {
    return {};
  }
  CDeclarationSeal seal;
  work.resize(seal.Seal(document, len, work.data()));
  return work;
}

}  // namespace

const char* UnsealResultText(int result) {
  switch (result) {
    case kUnsealOk:
      return "the declaration is intact";
    case kUnsealChecksumMismatch:
      return "the document checksum does not match (the file was altered or is not a declaration file)";
    case kUnsealTooShort:
      return "the sealed text is too short to hold a declaration";
    case kUnsealNoMemory:
      return "not enough memory to unseal the file";
    case kUnsealBadText:
      return "the file is not a sealed text (empty, or a character outside the transfer alphabet)";
    default:
      return "unknown unsealing result";
  }
}

CDeclarationSeal::CDeclarationSeal() : CDeclarationSeal(SystemLocalClock) {}

CDeclarationSeal::CDeclarationSeal(LocalClock clock)
    : body_key_suffix_(UnmaskKey(kMaskedBodyKeySuffix)),
      checksum_key_(UnmaskKey(kMaskedChecksumKey)),
      clock_(std::move(clock)) {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t entry = i << 24;
    for (int bit = 0; bit < 8; ++bit) entry = (entry & 0x80000000u) ? (entry << 1) ^ kPolynomial : entry << 1;
    table_[0][i] = entry;
  }
  for (int k = 1; k < 8; ++k) {
    for (int i = 0; i < 256; ++i) table_[k][i] = (table_[k - 1][i] << 8) ^ table_[0][table_[k - 1][i] >> 24];
  }
}

std::uint32_t CDeclarationSeal::Crc32Update(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) const {
  auto big_endian = [](const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  for (; count >= 8; count -= 8, bytes += 8) {
    const std::uint32_t high = crc ^ big_endian(bytes);
    const std::uint32_t low = big_endian(bytes + 4);
    crc = table_[7][high >> 24] ^ table_[6][(high >> 16) & 0xFF] ^ table_[5][(high >> 8) & 0xFF] ^
          table_[4][high & 0xFF] ^ table_[3][low >> 24] ^ table_[2][(low >> 16) & 0xFF] ^ table_[1][(low >> 8) & 0xFF] ^
          table_[0][low & 0xFF];
  }
  for (; count > 0; --count, ++bytes) crc = (crc << 8) ^ table_[0][(crc >> 24) ^ *bytes];
  return crc;
}

std::uint32_t CDeclarationSeal::Crc32(const std::uint8_t* bytes, std::size_t count) const {
  return ~Crc32Update(0xFFFFFFFFu, bytes, count);
}

std::uint32_t CDeclarationSeal::Crc32Combine(std::uint32_t first, std::uint32_t second, std::size_t second_length) {
  // The register is a polynomial over GF(2) modulo the generator, and a byte
  // shifts it by x^8. The initial and final complements cancel out, so
  // crc(A B) = crc(B) + crc(A) * x^(8 |B|).
  auto multiply = [](std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (int bit = 31; bit >= 0; --bit) {
      product = (product & 0x80000000u) ? (product << 1) ^ kPolynomial : product << 1;
      if ((a >> bit) & 1) product ^= b;
    }
    return product;
  };
  std::uint32_t shift = 1;        // x^0
  std::uint32_t power = 1u << 8;  // x^8, squared for each bit of the length
  for (std::size_t n = second_length; n != 0; n >>= 1) {
    if (n & 1) shift = multiply(shift, power);
    power = multiply(power, power);
  }
  return second ^ multiply(first, shift);
}

void CDeclarationSeal::Encipher(const std::uint8_t* input, std::uint8_t* output, const char* key, std::size_t count) {
  CipherRun<true>(input, output, key, count);
}

void CDeclarationSeal::Decipher(const std::uint8_t* input, std::uint8_t* output, const char* key, std::size_t count) {
  CipherRun<false>(input, output, key, count);
}

std::size_t CDeclarationSeal::Seal(const char* document, std::size_t len, char* output) {
  if (len < 1) {
    std::strcpy(output, "no encrypt");
    return 0;
  }
  // Block: enciphered stamp checksum, then the body run over the enciphered
  // document checksum and the document; one more byte for the terminator.
  std::vector<std::uint8_t> block;
  try {
    block.resize(kBlockHeader + len + 1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  char date_text[37];
  char time_text[12];
  FormatDateTimeText(date_text, time_text, 2, clock_);
  const std::string stamp = std::string(date_text) + time_text;
  // The stamped text is the stamp followed by the document; its checksum is
  // combined from the two parts, so the document is read once.
  const std::uint32_t document_checksum = Crc32(Bytes(document), len);
  const std::uint32_t stamp_checksum = Crc32Combine(Crc32(Bytes(stamp.c_str()), stamp.size()), document_checksum, len);

  char stamp_digits[kStampChecksumDigits + 1];
  ChecksumDigits(stamp_checksum, kStampChecksumDigits, stamp_digits);
  const std::string stamp_key = UnmaskKey(kMaskedStampKey);
  Encipher(Bytes(stamp_digits), block.data(), stamp_key.c_str(), kStampChecksumDigits);

  char document_digits[kDocumentChecksumDigits + 1];
  ChecksumDigits(document_checksum, kDocumentChecksumDigits, document_digits);
  std::uint8_t* const body = block.data() + kStampChecksumDigits;
  Encipher(Bytes(document_digits), body, checksum_key_.c_str(), kDocumentChecksumDigits);
  std::memcpy(block.data() + kBlockHeader, document, len);
  Encipher(body, body, BodyKey(stamp_digits, body_key_suffix_).c_str(), kDocumentChecksumDigits + len);

  const TransferEncoder encoder(kLineLength);
  const std::size_t length = encoder.EncodeInto(block.data(), kBlockHeader + len, true, output);
  output[length] = '\0';
  return length;
}

int CDeclarationSeal::Unseal(const char* file_text, std::size_t length, std::string& result, std::uint32_t& checksum) {
  checksum = 0;
  result.clear();
  if (file_text == nullptr || length == 0) return kUnsealBadText;
  const DecodeResult decoded = DecodeTransferText(std::string_view(file_text, length));
  if (decoded.error) return kUnsealBadText;
  const std::vector<std::uint8_t>& block = decoded.bytes;
  const std::size_t m = block.size();
  if (m <= kBlockHeader) return kUnsealTooShort;
  try {
    result.resize(m - kStampChecksumDigits);
  } catch (const std::bad_alloc&) {
    return kUnsealNoMemory;
  }

  char stamp_digits[kStampChecksumDigits + 1];
  Decipher(block.data(), reinterpret_cast<std::uint8_t*>(stamp_digits), UnmaskKey(kMaskedStampKey).c_str(),
           kStampChecksumDigits);
  auto* const body = reinterpret_cast<std::uint8_t*>(result.data());
  Decipher(block.data() + kStampChecksumDigits, body, BodyKey(stamp_digits, body_key_suffix_).c_str(),
           m - kStampChecksumDigits);

  char document_digits[kDocumentChecksumDigits + 1];
  Decipher(body, reinterpret_cast<std::uint8_t*>(document_digits), checksum_key_.c_str(), kDocumentChecksumDigits);
  const std::uint32_t document_checksum = Crc32(body + kDocumentChecksumDigits, m - kBlockHeader);
  if (ReadDecimal(document_digits) != document_checksum) return kUnsealChecksumMismatch;
  checksum = document_checksum;
  return kUnsealOk;
}

std::size_t SealedTextCapacity(std::size_t len) {
  return TransferEncoder(kLineLength).EncodedLength(kBlockHeader + len, true) + 1;
}

int SealDeclaration(const char* document, char* output) {
  const std::string text = SealToText(document, std::strlen(document));
  if (text.empty()) return 1;
  std::memcpy(output, text.c_str(), text.size() + 1);
  return 0;
}

int SealDeclaration(std::string_view document, std::string& output) {
  std::string text = SealToText(document.data(), document.size());
  if (text.empty()) return 1;
  output = std::move(text);
  return 0;
}

}  // namespace vordex
