// Writes a document of self-closing elements whose names all fell on the same
// place of the reader's name table under the unkeyed hash it once used
// (FNV-1a over the name and a zero byte, then a 64-bit mix): every name
// lengthened the same probe run, so reading took time in the square of the
// name count. Kept as the generator of fuzz/seeds/*/colliding_names.xml;
// with the keyed hash these names are ordinary ones.
//   c++ -O2 -std=c++20 colliding_names.cpp -o colliding_names && ./colliding_names 100000 > colliding_names.xml
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint64_t kPrime = 1099511628211ull;
constexpr int kLowBits = 18;  // table positions for up to 131,072 names

std::uint64_t Mix(std::uint64_t hash) {
  hash ^= hash >> 32;
  hash *= 0xd6e8feb86659fd93ull;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  const long wanted = argc > 1 ? std::atol(argv[1]) : 100000;
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr int kLetters = 52;
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kLowBits) - 1;
  long found = 0;
  std::string out;
  char name[8] = {};
  // Seven letters; the state after the first six is computed once for the last.
  for (long prefix = 0; found < wanted; ++prefix) {
    long rest = prefix;
    std::uint64_t state = 14695981039346656037ull;
    for (int i = 0; i < 6; ++i) {
      name[i] = letters[rest % kLetters];
      rest /= kLetters;
      state = (state ^ static_cast<unsigned char>(name[i])) * kPrime;
    }
    for (int last = 0; last < kLetters && found < wanted; ++last) {
      const std::uint64_t hash = ((state ^ static_cast<unsigned char>(letters[last])) * kPrime) * kPrime;
      if ((Mix(hash) & kMask) != 0) continue;
      name[6] = letters[last];
      out += '<';
      out.append(name, 7);
      out += "/>";
      ++found;
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
