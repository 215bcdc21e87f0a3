/*
 * Checks the keyed hasher against published SipHash-2-4 values for the counting key, and checks
 * that a message fed in two pieces hashes like the whole message under SipHash13. It also checks
 * that flipping one key bit changes every digest, and that ProcessHashKey hands out one shared key
 * that is not all zero.
 */
#include "declaration/keyed_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vordex {
namespace {

// Key 00 01 .. 0f, as the published values use it.
constexpr SipKey kCountingKey{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};

// The message 00 01 .. (size - 1).
std::string CountingMessage(std::size_t size) {
  std::string message;
  for (std::size_t i = 0; i < size; ++i) message.push_back(static_cast<char>(i));
  return message;
}

// A new hasher is built for each call, so no state carries from one case to the next; with 2 and 4
// the rounds are those of SipHash-2-4.
std::uint64_t Hash(std::string_view bytes, int word_rounds, int final_rounds) {
  SipHasher hasher(kCountingKey, word_rounds, final_rounds);
  hasher.Add(bytes);
  return hasher.Finish();
}

TEST(KeyedHashTest, RoundsGiveThePublishedSipHash24Values) {
  const struct {
    std::size_t size;
    std::uint64_t expected;
  } cases[] = {
      {0, 0x726fdb47dd0e0e31ull},
      {1, 0x74f839c593dc67fdull},
      {8, 0x93f5f5799a932462ull},
      {15, 0xa129ca6149be45e5ull},
  };
  for (const auto& c : cases) EXPECT_EQ(Hash(CountingMessage(c.size), 2, 4), c.expected) << "size " << c.size;
}

TEST(KeyedHashTest, PiecesHashAsTheirConcatenation) {
  const std::string message = CountingMessage(37);
  const std::uint64_t whole = SipHash13(kCountingKey, message);
  // Cuts at 0 and 37 leave one piece empty. Cuts at 7, 8 and 9 fall around the 8-byte word
  // boundary, so a partial word must carry over from one Add call to the next.
  for (std::size_t cut : {0, 1, 7, 8, 9, 20, 37}) {
    SipHasher hasher(kCountingKey);
    hasher.Add(std::string_view(message).substr(0, cut));
    hasher.Add(std::string_view(message).substr(cut));
    EXPECT_EQ(hasher.Finish(), whole) << "cut at " << cut;
  }
}

TEST(KeyedHashTest, TheKeyChangesEveryValue) {
  const SipKey other{kCountingKey.k0 ^ 1, kCountingKey.k1};
  for (const char* text : {"", "CASILLA", "ID"}) EXPECT_NE(SipHash13(kCountingKey, text), SipHash13(other, text)) << text;
  const SipKey& key = ProcessHashKey();
  EXPECT_EQ(&key, &ProcessHashKey());
  EXPECT_FALSE(key.k0 == 0 && key.k1 == 0);
}

}  // namespace
}  // namespace vordex
