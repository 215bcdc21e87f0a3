#pragma once

#include <cstdint>
#include <string_view>

namespace vordex {

// SipHash: a keyed 64-bit hash. Without the key, nobody can choose texts that
// fall on the same value, so tables indexed by it stay fast whatever a
// document holds. The program uses SipHash-1-3 (one round per word, three at
// the end); the round counts are parameters so that the published SipHash-2-4
// values can check the rounds.
struct SipKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};

class SipHasher {
 public:
  explicit SipHasher(const SipKey& key, int word_rounds = 1, int final_rounds = 3);
  void Add(std::string_view bytes);
  void Add(unsigned char byte) { Add(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }
  std::uint64_t Finish() const;

 private:
  void Compress(std::uint64_t word);

  std::uint64_t v0_, v1_, v2_, v3_;
  int word_rounds_;
  int final_rounds_;
  std::uint64_t tail_ = 0;        // pending bytes, least significant first
  unsigned tail_size_ = 0;        // 0..7
  std::uint64_t total_size_ = 0;  // bytes added
};

// The hash of `bytes` under `key`.
std::uint64_t SipHash13(const SipKey& key, std::string_view bytes);

// The key of this process: drawn once from the system's random source on
// first use.
const SipKey& ProcessHashKey();

}  // namespace vordex
