// Any bytes as the text of a declaration file: Unseal gives a result code and
// never reads or writes out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "seal/declaration_seal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vordex::CDeclarationSeal seal;
  std::string result;
  std::uint32_t checksum = 0;
  const int code = seal.Unseal(reinterpret_cast<const char*>(data), size, result, checksum);
  if (code < vordex::kUnsealOk || code > vordex::kUnsealBadText) std::abort();
  if (code == vordex::kUnsealOk && result.size() <= 30) std::abort();
  return 0;
}
