/*
 * Computes keyed 64-bit SipHash values. SipHasher takes bytes in any number of Add calls: it packs
 * them into little-endian 64-bit words, mixes each full word into four state words, and keeps up
 * to seven leftover bytes as a tail. Finish folds that tail and the length into one last word,
 * then runs the final rounds. SipHash13 computes the same value as a default SipHasher in a single
 * pass. ProcessHashKey draws the key once per process and caches it in a function-local static.
 */
#include "declaration/keyed_hash.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace vordex {
namespace {

// Valid only for b from 1 to 63, since a shift by 64 is undefined; every caller passes 13, 16, 17,
// 21 or 32.
constexpr std::uint64_t Rotate(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

void SipRound(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
  v0 += v1;
  v1 = Rotate(v1, 13);
  v1 ^= v0;
  v0 = Rotate(v0, 32);
  v2 += v3;
  v3 = Rotate(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = Rotate(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = Rotate(v1, 17);
  v1 ^= v2;
  v2 = Rotate(v2, 32);
}

// getrandom may return fewer bytes than asked for, so the loop runs until all 16 are filled. An
// interrupted call is retried, and any other error ends the loop early.
SipKey DrawKey() {
  std::uint64_t words[2] = {0, 0};
  char* out = reinterpret_cast<char*>(words);
  std::size_t done = 0;
  while (done < sizeof words) {
    const ssize_t n = ::getrandom(out + done, sizeof words - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (done < sizeof words) {
    // No getrandom (a very old kernel): the library's random device.
    std::random_device device;
    // Each word combines two draws. All words are redrawn, including bytes getrandom had already
    // filled.
    for (std::uint64_t& word : words) word = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  return {words[0], words[1]};
}

}  // namespace

SipHasher::SipHasher(const SipKey& key, int word_rounds, int final_rounds)
    : v0_(key.k0 ^ 0x736f6d6570736575ull),
      v1_(key.k1 ^ 0x646f72616e646f6dull),
      v2_(key.k0 ^ 0x6c7967656e657261ull),
      v3_(key.k1 ^ 0x7465646279746573ull),
      word_rounds_(word_rounds),
      final_rounds_(final_rounds) {}

void SipHasher::Compress(std::uint64_t word) {
  v3_ ^= word;
  for (int r = 0; r < word_rounds_; ++r) SipRound(v0_, v1_, v2_, v3_);
  v0_ ^= word;
}

// Bytes first complete the pending tail, then go in as whole words, then start a new tail. For
// example, with 5 bytes pending and 12 added, 3 complete the tail and are compressed, 8 form one
// word, and 1 stays pending.
void SipHasher::Add(std::string_view bytes) {
  total_size_ += bytes.size();
  std::size_t i = 0;
  // Fill the pending word first.
  while (tail_size_ != 0 && i < bytes.size()) {
    tail_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i++])) << (8 * tail_size_);
    if (++tail_size_ == 8) {
      Compress(tail_);
      tail_ = 0;
      tail_size_ = 0;
    }
  }
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 7; b >= 0; --b) word = (word << 8) | static_cast<unsigned char>(bytes[i + b]);
    Compress(word);
  }
  for (; i < bytes.size(); ++i) {
    tail_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * tail_size_);
    ++tail_size_;
  }
}

// Works on copies of the state, so Finish can be called more than once and Add can follow it. The
// shift keeps only the low eight bits of the length. For "abc", the last word is 0x03 in the top
// byte above the bytes 0x636261.
std::uint64_t SipHasher::Finish() const {
  std::uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
  const std::uint64_t last = tail_ | (total_size_ << 56);
  v3 ^= last;
  for (int r = 0; r < word_rounds_; ++r) SipRound(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xff;
  for (int r = 0; r < final_rounds_; ++r) SipRound(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

// The same value as a SipHasher with one and three rounds, in one pass over
// whole words (the reader hashes every name it meets).
std::uint64_t SipHash13(const SipKey& key, std::string_view bytes) {
  std::uint64_t v0 = key.k0 ^ 0x736f6d6570736575ull, v1 = key.k1 ^ 0x646f72616e646f6dull,
                v2 = key.k0 ^ 0x6c7967656e657261ull, v3 = key.k1 ^ 0x7465646279746573ull;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    for (int b = 7; b >= 0; --b) word = (word << 8) | data[i + b];  // little-endian; compiles to one load
    v3 ^= word;
    SipRound(v0, v1, v2, v3);
    v0 ^= word;
  }
  std::uint64_t last = static_cast<std::uint64_t>(size) << 56;
  for (std::size_t b = 0; i + b < size; ++b) last |= static_cast<std::uint64_t>(data[i + b]) << (8 * b);
  v3 ^= last;
  SipRound(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xff;
  for (int r = 0; r < 3; ++r) SipRound(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

const SipKey& ProcessHashKey() {
  static const SipKey key = DrawKey();
  return key;
}

}  // namespace vordex
