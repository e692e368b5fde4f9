/*
 * Checks UTF-8 decoding, encoding and the search for the first malformed byte, with input spelled
 * as byte escapes.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace core {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  // One character each of one, two, three and four bytes.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xC0\xAF!"), U"\uFFFD\uFFFD!");          // overlong
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
  // A sequence cut short gives one replacement per byte, not one for the whole.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");
  char out[4];
  EXPECT_EQ(EncodeUtf8(U'\u20AC', out), 3);
  EXPECT_EQ(std::string(out, 3), "\xE2\x82\xAC");
}

TEST(Utf8, FindsTheFirstMalformedByte) {
  EXPECT_EQ(FindMalformedUtf8(""), std::nullopt);
  // EF BF BD is a well-formed U+FFFD, so a replacement character already in the text is not
  // reported.
  EXPECT_EQ(FindMalformedUtf8("a\xC3\xA9\n\xEF\xBF\xBD\xF0\x9F\x98\x80"), std::nullopt);
  EXPECT_EQ(FindMalformedUtf8("ab\xC3"), 2u);              // cut short at the end
  EXPECT_EQ(FindMalformedUtf8("a\xC0\xAF"), 1u);           // overlong
  EXPECT_EQ(FindMalformedUtf8("\xED\xA0\x80"), 0u);        // surrogate
  // E9 opens a three-byte sequence, but 't' cannot continue it.
  EXPECT_EQ(FindMalformedUtf8("\xE9t\xE9"), 0u);           // Latin-1
  EXPECT_EQ(FindMalformedUtf8("ok\xF4\x90\x80\x80"), 2u);  // past U+10FFFF
}

}  // namespace
}  // namespace core
