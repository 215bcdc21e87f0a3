/*
 * Checks the transfer encoder and decoder on their own. It covers 3-byte groups becoming 4 symbols
 * with '=' fill, line breaks and the final break, and EncodedLength agreeing with EncodeInto. It
 * also covers what DecodeTransferText skips, stops at or rejects.
 */
#include "seal/transfer_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vordex {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The line length is 360 unless one is given.
std::string Encode(const std::vector<std::uint8_t>& bytes, bool final_break, int line_length = 360) {
  return TransferEncoder(line_length).EncodeTransferText(bytes.data(), bytes.size(), final_break);
}

TEST(TransferEncodingTest, EncodesGroupsPaddingAndBreaks) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool final_break;
    std::string expected;
  };
  // A padded last group goes after the final break, a text of whole groups ends with the break,
  // and no bytes give either the break alone or nothing.
  const Case cases[] = {
      {Bytes("abc"), false, "YWJj"},
      {Bytes("abc"), true, "YWJj\r\n"},
      {{255, 255, 255}, false, "****"},
      {{0}, true, "\r\nAA=="},
      {Bytes("ab"), true, "\r\nYWI="},
      {Bytes("abcd"), true, "YWJj\r\nZA=="},
      {{}, true, "\r\n"},
      {{}, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.bytes, c.final_break), c.expected);
}

TEST(TransferEncodingTest, FullLineIsFollowedByItsBreakAndTheFinalBreak) {
  // 270 of the 271 bytes fill one 360-symbol line exactly; the remaining byte becomes *w== after
  // the line's own break and the final break.
  const std::vector<std::uint8_t> bytes(271, 0xFF);
  const std::string text = Encode(bytes, true);
  EXPECT_EQ(text, std::string(360, '*') + "\r\n\r\n*w==");
}

TEST(TransferEncodingTest, EncodedLengthMatchesTheText) {
  std::vector<std::uint8_t> bytes(1200);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  for (int line_length : {0, 4, 7, 8, 360}) {
    const TransferEncoder encoder(line_length);
    // The step 1 + count / 50 covers small counts one by one and large ones sparsely; each encoded
    // text must decode back to its bytes.
    for (std::size_t count = 0; count <= bytes.size(); count += 1 + count / 50) {
      for (bool final_break : {false, true}) {
        std::string out(encoder.EncodedLength(count, final_break), '#');
        EXPECT_EQ(encoder.EncodeInto(bytes.data(), count, final_break, out.data()), out.size())
            << "line " << line_length << " count " << count;
        const DecodeResult back = DecodeTransferText(out);
        EXPECT_EQ(back.bytes, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + count));
      }
    }
  }
}

TEST(TransferEncodingTest, DecodesSkippingWhiteSpaceUpToTheEnd) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Blanks, tabs, CR and LF are skipped; '=' and NUL end the text and what follows is never read;
  // a trailing group of 3 symbols gives 2 bytes, a single symbol none.
  const Case cases[] = {
      {"YWJj", "abc"},
      {"YW Jj", "abc"},
      {"\tY\r\nW J\nj\r", "abc"},
      {"YWJj=XYZ", "abc"},
      {"YWJj=/", "abc"},
      {std::string("YW\0Jj", 5), "a"},
      {"YWI=", "ab"},
      {"YWJ", "ab"},
      {"Y", ""},
      {"", ""},
      {"****", "\xFF\xFF\xFF"},
  };
  for (const Case& c : cases) {
    const DecodeResult result = DecodeTransferText(c.text);
    EXPECT_FALSE(result.error) << c.text;
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), c.expected) << c.text;
  }
}

TEST(TransferEncodingTest, RejectsCharactersOutsideTheAlphabet) {
  // Vertical tab is rejected, unlike the white space above, and any error returns no bytes.
  for (std::string text : {"YW/j", "YWJj/", "YW-j", "YWJj\xE9", "\x80", "YW\vJj"}) {
    const DecodeResult result = DecodeTransferText(text);
    EXPECT_EQ(result.error, DecodeError::kInvalidCharacter) << text;
    EXPECT_TRUE(result.bytes.empty());
  }
}

}  // namespace
}  // namespace vordex
