/*
 * Converts bytes to and from the 64-symbol transfer text of declaration files. Encoding works in
 * groups of three bytes, each turned into four symbols through two lookups in a table of 12-bit
 * symbol pairs. A CR LF follows each full line of groups, and a padded last group goes at the very
 * end. Decoding has a fast path for four valid symbols on a byte boundary and a bit-at-a-time path
 * for everything else. The output buffer is sized to the input length up front, which is enough
 * because every four symbols yield at most three bytes.
 */
#include "seal/transfer_encoding.h"

#include <array>
#include <new>

namespace vordex {
namespace {

// The index of each character is its symbol value, 0..63.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+*";

// What a text character means to the decoder: a symbol value 0..63 or one of these.
enum : std::uint8_t { kSkip = 64, kEnd = 65, kInvalid = 66 };

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  // Every byte starts out invalid; then the alphabet, the skipped whitespace and the two end
  // markers are written over it.
  for (auto& entry : table) entry = kInvalid;
  for (int value = 0; value < 64; ++value)
    table[static_cast<unsigned char>(kAlphabet[value])] = static_cast<std::uint8_t>(value);
  table['\t'] = table['\n'] = table['\r'] = table[' '] = kSkip;
  // A zero byte ends the text just as "=" does, so a C string's terminator stops decoding.
  table['='] = table[0] = kEnd;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

// The two symbols of every 12-bit value, so that a group of three bytes takes
// two lookups.
struct SymbolPair {
  char first;
  char second;
};

constexpr std::array<SymbolPair, 4096> MakePairTable() {
  std::array<SymbolPair, 4096> table{};
  // Each of the 4096 values maps to the symbols of its high six bits and its low six bits.
  for (int value = 0; value < 4096; ++value) table[value] = {kAlphabet[value >> 6], kAlphabet[value & 63]};
  return table;
}

constexpr std::array<SymbolPair, 4096> kPairTable = MakePairTable();

// Writes the four symbols of each of `groups` full groups.
char* EncodeGroups(const std::uint8_t* bytes, std::size_t groups, char* out) {
  for (std::size_t g = 0; g < groups; ++g, bytes += 3, out += 4) {
    const std::uint32_t group = (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
    // Splits the 24-bit group into two 12-bit halves, each giving two symbols from the pair table.
    const SymbolPair high = kPairTable[group >> 12], low = kPairTable[group & 0xFFF];
    out[0] = high.first;
    out[1] = high.second;
    out[2] = low.first;
    out[3] = low.second;
  }
  return out;
}

char* PutBreak(char* out) {
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

}  // namespace

TransferEncoder::TransferEncoder(int line_length) : line_length_(line_length) {}

std::size_t TransferEncoder::GroupsPerLine() const {
  // A line ends once its column has reached the line length; every line holds
  // at least one group.
  return line_length_ <= 4 ? 1 : (static_cast<std::size_t>(line_length_) + 3) / 4;
}

std::size_t TransferEncoder::EncodedLength(std::size_t count, bool final_break) const {
  const std::size_t groups = count / 3;
  // Example at the default line length: count 10 gives 3 groups, so 12 + 2*(3/90 = 0) + 0 + 4 = 16
  // characters.
  return 4 * groups + 2 * (groups / GroupsPerLine()) + (final_break ? 2 : 0) + (count % 3 != 0 ? 4 : 0);
}

std::size_t TransferEncoder::EncodeInto(const std::uint8_t* bytes, std::size_t count, bool final_break,
                                        char* out) const {
  char* const start = out;
  const std::size_t per_line = GroupsPerLine();
  std::size_t groups = count / 3;
  // Each full line gets its CR LF, including a last line filled exactly. That CR LF then comes
  // before the final_break one, as EncodedLength also counts.
  for (; groups >= per_line; groups -= per_line, bytes += 3 * per_line) {
    out = PutBreak(EncodeGroups(bytes, per_line, out));
  }
  out = EncodeGroups(bytes, groups, out);
  bytes += 3 * groups;
  if (final_break) out = PutBreak(out);
  const std::size_t left = count % 3;
  if (left != 0) {
    // With one leftover byte, b1 is 0 and only two symbols carry data, followed by "=="; with two,
    // three symbols are followed by "=".
    const unsigned b0 = bytes[0], b1 = left == 2 ? bytes[1] : 0;
    out[0] = kAlphabet[b0 >> 2];
    out[1] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    out[2] = left == 2 ? kAlphabet[(b1 & 15) << 2] : '=';
    out[3] = '=';
    out += 4;
  }
  return static_cast<std::size_t>(out - start);
}

std::string TransferEncoder::EncodeTransferText(const std::uint8_t* bytes, std::size_t count, bool final_break) const {
  std::string text(EncodedLength(count, final_break), '\0');
  EncodeInto(bytes, count, final_break, text.data());
  return text;
}

DecodeResult DecodeTransferText(std::string_view text) {
  DecodeResult result;
  try {
    // The decoded bytes can never outnumber the text characters, so this size is enough and the
    // vector is only shrunk afterwards.
    result.bytes.resize(text.size());
  } catch (const std::bad_alloc&) {
    result.error = DecodeError::kOutOfMemory;
    return result;
  }
  std::uint8_t* const start = result.bytes.data();
  std::uint8_t* out = start;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = in + text.size();
  std::uint32_t bits = 0;  // only the `pending` low bits are kept
  int pending = 0;
  while (in != end) {
    // Common case: four symbols in a row on a byte boundary give three bytes.
    if (pending == 0 && end - in >= 4) {
      const std::uint32_t v0 = kDecodeTable[in[0]], v1 = kDecodeTable[in[1]], v2 = kDecodeTable[in[2]],
                          v3 = kDecodeTable[in[3]];
      // Every value of 64 or more has bit 6 set, so the OR stays below 64 only when all four are
      // real symbols.
      if ((v0 | v1 | v2 | v3) < 64) {
        const std::uint32_t group = (v0 << 18) | (v1 << 12) | (v2 << 6) | v3;
        out[0] = static_cast<std::uint8_t>(group >> 16);
        out[1] = static_cast<std::uint8_t>(group >> 8);
        out[2] = static_cast<std::uint8_t>(group);
        out += 3;
        in += 4;
        continue;
      }
    }
    const std::uint8_t value = kDecodeTable[*in++];
    if (value == kSkip) continue;
    // Bits still pending at the end are dropped. Example: "AB=" pushes 12 bits, emits one byte
    // (0), and the last 4 bits are lost.
    if (value == kEnd) break;
    if (value == kInvalid) {
      result.bytes.clear();
      result.bytes.shrink_to_fit();
      result.error = DecodeError::kInvalidCharacter;
      return result;
    }
    bits = (bits << 6) | value;
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      *out++ = static_cast<std::uint8_t>(bits >> pending);
      bits &= (1u << pending) - 1;
    }
  }
  result.bytes.resize(static_cast<std::size_t>(out - start));
  return result;
}

}  // namespace vordex
