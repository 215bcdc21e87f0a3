/*
 * Checks the declaration seal from end to end. SealWith seals a document under a clock pinned to
 * one reading, so its output can be reproduced, and UnsealText runs Unseal and keeps its result
 * code, deciphered body and checksum. The tests pin one sealed text byte for byte and check Crc32
 * and Crc32Combine against a bit-by-bit CRC. They also check the key walk of the cipher, then
 * probe round trips, tamper detection, tolerated white space, rejected texts, the exact output
 * size and the empty document. Bodies are compared from offset 30 on, because the checksum text
 * comes first.
 */
#include "seal/declaration_seal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "seal/transfer_encoding.h"

namespace vordex {
namespace {

// The 64 symbols of the sealed text in order of value: a symbol's index is its 6-bit value, which
// the tamper test uses to turn a symbol into its value and back.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+*";

// Every reading is the same except the millisecond, so two seals of one document can differ only
// through it.
LocalClock FixedClock(int millisecond) {
  return [millisecond] { return LocalClockReading{2026, 3, 5, 14, 7, 9, millisecond, 63, 4}; };
}

// Sizes the buffer with SealedTextCapacity, lets Seal write into it and trims to the length Seal
// returns; the default millisecond, 45, is the one kGoldenText was sealed with.
std::string SealWith(const std::string& document, int millisecond = 45) {
  std::string out(SealedTextCapacity(document.size()), '\0');
  const std::size_t length =
      CDeclarationSeal(FixedClock(millisecond)).Seal(document.data(), document.size(), out.data());
  out.resize(length);
  return out;
}

// Everything Unseal reports for one text; result is compared with the kUnseal constants.
struct Unsealed {
  int result;
  std::string body;  // the deciphered body: checksum text, then the document
  std::uint32_t checksum;
};

// Unseal fills body and checksum by reference; the failing-text test expects the checksum to stay
// 0 whenever the result is not kUnsealOk.
Unsealed UnsealText(const std::string& text) {
  Unsealed u;
  u.result = CDeclarationSeal().Unseal(text.data(), text.size(), u.body, u.checksum);
  return u;
}

std::uint32_t Crc(const std::string& text) {
  return CDeclarationSeal().Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A document of `len` characters, with varied text.
std::string Document(std::size_t len) {
  std::string document;
  // Appends numbered elements such as "<c0>0</c><c1>37</c>" until the text is long enough, then
  // cuts it to len, so a document may end inside a tag.
  for (std::size_t i = 0; document.size() < len; ++i)
    document += "<c" + std::to_string(i) + ">" + std::to_string(i * 37) + "</c>";
  document.resize(len);
  return document;
}

const char kGoldenDocument[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><DECLARACION><CODIGO_FORMULARIO>702</CODIGO_FORMULARIO>"
    "<NUMERO_VERSION>1</NUMERO_VERSION><NIT>1234567</NIT></DECLARACION>";

// The document sealed at 05/03/2026 14:07:09.045. Every declaration file
// depends on the keys and layout this text pins: it must never change.
const char kGoldenText[] =
    "*DoWDIqOFhg8*tNm2wj1sHTGL3oj+AgkEXt+0kViIn3Y9*jgp71le+OMYbicBI5bFn2xMcvb+MeLAfwTGZ2twi4f"
    "*GzJffLC8iocGAAQOAAmHB4S4Ob29ObEuzUwvlGaZO3fW8E2*2kpIgWNRfsZVgP8OCoC9YrF5XGfMzI7ae0m90nr"
    "855CX77ey6XK*ubU8tbG6MbE8Pz+FgoULvDO+rMXPJ5hbLjN003PxBlLNxTddYsF85j9DDwa*gNa5xuxnys6PVXF"
    "OtVB3*dg"
    "\r\n";

// Seal must reproduce kGoldenText exactly, and unsealing it must give back the document and the
// checksum of the document alone, without the 30 leading characters.
TEST(DeclarationSealTest, SealedTextOfAFixedMomentNeverChanges) {
  EXPECT_EQ(SealWith(kGoldenDocument), kGoldenText);
  const Unsealed u = UnsealText(kGoldenText);
  ASSERT_EQ(u.result, kUnsealOk);
  EXPECT_EQ(u.body.substr(30), kGoldenDocument);
  EXPECT_EQ(u.checksum, Crc(kGoldenDocument));
}

TEST(DeclarationSealTest, Crc32IsTheBzip2Checksum) {
  // 0xFC891918 is the standard check value of this CRC variant for "123456789"; the empty input
  // gives 0 because the start value 0xFFFFFFFF is inverted at the end.
  EXPECT_EQ(Crc("123456789"), 0xFC891918u);
  EXPECT_EQ(Crc(""), 0u);
  // Every length and alignment against the bit-by-bit definition.
  const std::string bytes = Document(100) + "\xFF\x80\x01";
  // Eight start offsets times every length, so the checksum is compared for each alignment of the
  // first byte and each tail size.
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t len = 0; start + len <= bytes.size(); ++len) {
      // Reference CRC: MSB first with polynomial 0x04C11DB7, each byte xored into the top 8 bits,
      // start 0xFFFFFFFF and the result inverted.
      std::uint32_t crc = 0xFFFFFFFF;
      for (std::size_t i = start; i < start + len; ++i) {
        crc ^= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
      }
      EXPECT_EQ(Crc(bytes.substr(start, len)), ~crc) << start << " " << len;
    }
  }
  // The combined checksums of two parts, given the length of the second part, must equal the
  // checksum of the whole; the split moves in steps of 7, starting with an empty first part.
  for (std::size_t split = 0; split <= bytes.size(); split += 7) {
    const std::string first = bytes.substr(0, split), second = bytes.substr(split);
    EXPECT_EQ(CDeclarationSeal::Crc32Combine(Crc(first), Crc(second), second.size()), Crc(bytes)) << split;
  }
  // A 300000-byte second part behind a 17-digit prefix checks Combine with a long length.
  const std::string big = Document(300000);
  EXPECT_EQ(CDeclarationSeal::Crc32Combine(Crc("05032026140709045"), Crc(big), big.size()),
            Crc("05032026140709045" + big));
}

TEST(DeclarationSealTest, CipherWalksTheKeyForwardThenBackward) {
  // Key "ABCDE": byte sum 335, rotation 335 mod 8 = 7.
  const char key[] = "ABCDE";
  // The key index runs 0 to 4, repeats the last index, runs back to 0, repeats it and starts
  // forward again.
  const int walk[] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2};
  // Enciphering zeros exposes the key stream: each output byte is the key byte rotated left by
  // seven. For 'A' = 0x41, (0x41 << 7) as a byte is 0x80 and 0x41 >> 1 is 0x20, giving 0xA0.
  const std::vector<std::uint8_t> zeros(std::size(walk), 0);
  // One byte longer and filled with 0xEE, so the test can see Encipher write a 0 right after the
  // count bytes.
  std::vector<std::uint8_t> enciphered(zeros.size() + 1, 0xEE);
  CDeclarationSeal::Encipher(zeros.data(), enciphered.data(), key, zeros.size());
  for (std::size_t i = 0; i < zeros.size(); ++i) {
    const auto k = static_cast<std::uint8_t>(key[walk[i]]);
    EXPECT_EQ(enciphered[i], static_cast<std::uint8_t>((k << 7) | (k >> 1))) << i;
  }
  EXPECT_EQ(enciphered.back(), 0);

  const std::string text = Document(200);
  std::vector<std::uint8_t> sealed(text.size() + 1), back(text.size() + 1);
  // Round trips with a one-byte key, keys of 5 and 20 bytes and a key of high byte values; the
  // terminating byte is left out of the comparison.
  for (const char* k : {"k", "ABCDE", "0123456789abcdefghij", "\xFF\x01\x80"}) {
    CDeclarationSeal::Encipher(reinterpret_cast<const std::uint8_t*>(text.data()), sealed.data(), k, text.size());
    CDeclarationSeal::Decipher(sealed.data(), back.data(), k, text.size());
    EXPECT_EQ(std::string(back.begin(), back.end() - 1), text) << k;
  }
}

TEST(DeclarationSealTest, SealedDocumentsUnsealIntact) {
  // Each length must come back unchanged with its checksum, from a single character to several
  // lines of sealed text.
  for (std::size_t len : {1, 2, 3, 100, 229, 230, 231, 270, 1000, 5000}) {
    const std::string document = Document(len);
    const Unsealed u = UnsealText(SealWith(document));
    ASSERT_EQ(u.result, kUnsealOk) << len;
    EXPECT_EQ(u.body.substr(30), document);
    EXPECT_EQ(u.checksum, Crc(document));
    EXPECT_EQ(u.body.c_str()[u.body.size()], '\0');
  }
}

TEST(DeclarationSealTest, SealsOfTwoMomentsDifferButUnsealAlike) {
  const std::string document = Document(500);
  const std::string first = SealWith(document, 45);
  const std::string second = SealWith(document, 46);
  // Only the millisecond differs, yet the first 14 symbols must differ, while both texts unseal to
  // the same document and checksum.
  EXPECT_NE(first.substr(0, 14), second.substr(0, 14));
  const Unsealed a = UnsealText(first);
  const Unsealed b = UnsealText(second);
  ASSERT_EQ(a.result, kUnsealOk);
  ASSERT_EQ(b.result, kUnsealOk);
  EXPECT_EQ(a.body.substr(30), b.body.substr(30));
  EXPECT_EQ(a.checksum, b.checksum);
}

TEST(DeclarationSealTest, AnyChangedSymbolOfTheDocumentIsDetected) {
  // 50 characters make a block of 90 bytes: 120 symbols and no fill. Symbol 54
  // on carries the document (block offset 40 on).
  const std::string sealed = SealWith(Document(50));
  // Positions of symbols only, with line breaks skipped, so s counts symbols as the block layout
  // does.
  std::vector<std::size_t> symbols;
  for (std::size_t i = 0; i < sealed.size(); ++i)
    if (sealed[i] != '\r' && sealed[i] != '\n') symbols.push_back(i);
  ASSERT_EQ(symbols.size(), 120u);
  // Symbol 54 is the first wholly inside the document: 40 bytes are 320 bits, and symbol 53 covers
  // bits 318 to 323, so it straddles bytes 39 and 40.
  for (std::size_t s = 54; s < symbols.size(); ++s) {
    const int value = static_cast<int>(std::string_view(kAlphabet).find(sealed[symbols[s]]));
    // Two changes per symbol, the next value with 63 wrapping to 0 and the value with bit 5
    // flipped; both must fail the checksum.
    for (int changed : {(value + 1) % 64, value ^ 32}) {
      std::string text = sealed;
      text[symbols[s]] = kAlphabet[changed];
      EXPECT_EQ(UnsealText(text).result, kUnsealChecksumMismatch) << "symbol " << s;
    }
  }
}

TEST(DeclarationSealTest, WhiteSpaceAndTextAfterTheFillDoNotMatter) {
  const std::string document = Document(1000);  // several lines and a padded last group
  const std::string sealed = SealWith(document);
  // Rebuilds the sealed text with every CRLF replaced by `by`.
  auto replace_breaks = [&](const std::string& by) {
    std::string text;
    for (std::size_t i = 0; i < sealed.size(); ++i) {
      if (sealed.compare(i, 2, "\r\n") == 0) {
        text += by;
        ++i;
      } else {
        text += sealed[i];
      }
    }
    return text;
  };
  std::string spaced;
  // Puts a blank and a tab after each character except '=', so the fill stays together.
  for (char c : sealed) (spaced += c) += (c == '=' ? "" : " \t");
  // No breaks, doubled breaks, LF only, blanks everywhere, text after the fill and extra trailing
  // breaks must all unseal to the same document.
  const std::string variants[] = {replace_breaks(""),
                                  replace_breaks("\r\n\r\n"),
                                  replace_breaks("\n"),
                                  spaced,
                                  sealed + "trailing text after the fill /!",
                                  sealed + "\r\n\r\n"};
  for (const std::string& text : variants) {
    const Unsealed u = UnsealText(text);
    ASSERT_EQ(u.result, kUnsealOk) << text;
    EXPECT_EQ(u.body.substr(30), document);
  }
}

TEST(DeclarationSealTest, TextsThatAreNoSealedDeclaration) {
  // Forty bytes encoded on their own decode without error but are too short to hold any document.
  const std::vector<std::uint8_t> forty(40, 'x');
  const std::string forty_bytes = TransferEncoder().EncodeTransferText(forty.data(), forty.size(), true);
  std::string with_slash = SealWith(Document(300));
  // '/' is outside the alphabet, so a sealed text that contains one is bad text.
  with_slash[100] = '/';
  struct Case {
    std::string text;
    int result;
  };
  // Decoding stops at '=' or NUL, so "====", a lone break and a text starting with NUL decode to
  // nothing and are too short, while the empty text counts as bad text; 200 'A's decode to 150
  // zero bytes, long enough but with a wrong checksum.
  const Case cases[] = {
      {forty_bytes, kUnsealTooShort}, {"====", kUnsealTooShort},
      {"\r\n", kUnsealTooShort},      {std::string("\0\0abc", 5), kUnsealTooShort},
      {with_slash, kUnsealBadText},   {"<?xml version=\"1.0\"?>", kUnsealBadText},
      {"", kUnsealBadText},           {std::string(200, 'A'), kUnsealChecksumMismatch},
  };
  for (const Case& c : cases) {
    const Unsealed u = UnsealText(c.text);
    EXPECT_EQ(u.result, c.result) << c.text;
    // Every failure leaves the checksum at 0 and has a result text other than the success one.
    EXPECT_EQ(u.checksum, 0u);
    EXPECT_STRNE(UnsealResultText(u.result), UnsealResultText(kUnsealOk));
  }
}

TEST(DeclarationSealTest, OneCharacterDocumentGivesFiftyEightCharacters) {
  // One character plus the 40 leading bytes make 41 bytes: 13 full groups give 52 symbols, the
  // final break follows, and the last 2 bytes form one padded group, so 52 + 2 + 4 = 58.
  const std::string sealed = SealWith("x");
  ASSERT_EQ(sealed.size(), 58u);
  EXPECT_EQ(sealed.substr(52, 2), "\r\n");
  EXPECT_EQ(sealed.back(), '=');
  EXPECT_EQ(sealed.find_first_not_of(kAlphabet), 52u);
}

TEST(DeclarationSealTest, SealDeclarationFitsTheCapacityForEveryLength) {
  for (std::size_t len : {1, 2, 3, 100, 362, 363, 364, 365, 383, 384, 1000, 20000}) {
    const std::string document = Document(len);
    const std::size_t capacity = SealedTextCapacity(len);
    // Exactly the capacity, so that a sanitizer sees any write past it.
    const auto output = std::make_unique<char[]>(capacity);
    ASSERT_EQ(SealDeclaration(document.c_str(), output.get()), 0) << len;
    // The sealed text and its terminator fill the buffer exactly, so the capacity is one more than
    // the text.
    EXPECT_EQ(std::char_traits<char>::length(output.get()) + 1, capacity) << len;
    EXPECT_EQ(UnsealText(output.get()).body.substr(30), document);

    std::string text;
    // The string overload must give the same length.
    ASSERT_EQ(SealDeclaration(std::string_view(document), text), 0);
    EXPECT_EQ(text.size() + 1, capacity);
  }
}

TEST(DeclarationSealTest, EmptyDocumentIsNotSealed) {
  char output[] = "untouched";
  // An empty document returns 1 and leaves both kinds of output untouched.
  EXPECT_EQ(SealDeclaration("", output), 1);
  EXPECT_STREQ(output, "untouched");
  std::string text = "untouched";
  EXPECT_EQ(SealDeclaration(std::string_view(), text), 1);
  EXPECT_EQ(text, "untouched");

  char seal_output[16] = {};
  // Seal itself returns length 0 for no input and writes "no encrypt", which fits the 16-byte
  // buffer with its terminator.
  EXPECT_EQ(CDeclarationSeal().Seal("", 0, seal_output), 0u);
  EXPECT_STREQ(seal_output, "no encrypt");
}

}  // namespace
}  // namespace vordex
