/*
 * Checks the number, case and excerpt helpers of core/sysutils against fixed expectations. Integer
 * conversion is table-driven: an IntCase pairs a text with its number or with a refusal, and the
 * same case supplies the test's generated name, so the texts in the table must differ. The
 * remaining tests call their helper directly, and the last one also checks that a conversion error
 * quotes a long text in its cut form.
 */
#include "core/sysutils.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct IntCase {
  std::string text;
  std::optional<std::int32_t> value;  // nullopt: a conversion error
};

// The text spelt out in a test name's letters: "Minus5Is", "Dollar1F", "SpaceTab".
std::string Spelt(const std::string& text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char c : text) {
    // isalnum is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be. The 0x80 bound keeps out bytes a locale might count as letters, since GoogleTest wants
    // ASCII names.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 && u < 0x80) {
      name += c;
    } else {
      switch (c) {
        case ' ':
          name += "Space";
          break;
        case '\t':
          name += "Tab";
          break;
        case '-':
          name += "Minus";
          break;
        case '+':
          name += "Plus";
          break;
        case '$':
          name += "Dollar";
          break;
        case '\0':
          name += "Nul";
          break;
        default:
          // The byte's decimal value keeps different bytes apart: "\xC3\xA9" becomes
          // "Byte195Byte169".
          name += "Byte" + std::to_string(u);
          break;
      }
    }
  }
  return name;
}

std::string NameOf(const IntCase& c) {
  // The text comes first, so "0", "00" and "-0" get different names though all convert to 0; "-5"
  // gives "Minus5IsMinus5".
  return Spelt(c.text) + (c.value ? "Is" + Spelt(std::to_string(*c.value)) : "IsRefused");
}

void PrintTo(const IntCase& c, std::ostream* out) {
  *out << NameOf(c);
}

class StrToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ConvertsOrNamesTheWholeText) {
  const IntCase& c = GetParam();
  if (c.value) {
    EXPECT_EQ(core::StrToInt(c.text), *c.value);
  } else {
    try {
      core::StrToInt(c.text);
      // FAIL returns from the test body and throws nothing, so the handler below sees only the
      // converter's own error.
      FAIL() << "no error for '" << c.text << "'";
    } catch (const core::EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + c.text + "' is not a valid integer value");
    }
  }
}

// The NUL case passes its length, as a plain literal would end at the NUL. "\xFF" and "1" are
// separate literals because a hex escape would take the 1 as another digit.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntTest,
    testing::Values(
        IntCase{"6", 6}, IntCase{"0", 0}, IntCase{"-5", -5}, IntCase{"60", 60}, IntCase{"61", 61},
        IntCase{"   7", 7}, IntCase{"+7", 7}, IntCase{"$7", 7}, IntCase{"$1F", 31},
        IntCase{"$ff", 255}, IntCase{"00", 0}, IntCase{"-0", 0}, IntCase{" 0", 0}, IntCase{"+0", 0},
        IntCase{"$0", 0}, IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
        IntCase{"$7FFFFFFF", 2147483647}, IntCase{"0000000000000000000042", 42},
        IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
        IntCase{"$80000000", std::nullopt}, IntCase{"99999999999999999999999999", std::nullopt},
        IntCase{"", std::nullopt}, IntCase{"   ", std::nullopt}, IntCase{"7 ", std::nullopt},
        IntCase{"abc", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"+", std::nullopt},
        IntCase{"$", std::nullopt}, IntCase{"-$7", std::nullopt}, IntCase{"$-7", std::nullopt},
        IntCase{"$G", std::nullopt}, IntCase{"\t7", std::nullopt}, IntCase{"1e3", std::nullopt},
        IntCase{"0x10", std::nullopt}, IntCase{"--1", std::nullopt},
        IntCase{std::string("7\0", 2), std::nullopt}, IntCase{"\xC3\xA9", std::nullopt},
        IntCase{"\xFF"
                "1",
                std::nullopt}),
    [](const auto& info) { return NameOf(info.param); });

TEST(IntToStr, WritesDecimal) {
  EXPECT_EQ(core::IntToStr(0), "0");
  // LL makes the literal 64-bit before the minus applies.
  EXPECT_EQ(core::IntToStr(-2147483648LL), "-2147483648");
}

TEST(LowerCase, LowersAsciiLettersOnly) {
  // '@' and '[' are the ASCII neighbours of 'A' and 'Z', so a range one too wide fails here.
  EXPECT_EQ(core::LowerCase("MS Sans Serif_09@[Z]"), "ms sans serif_09@[z]");
  // Bytes of UTF-8 characters pass through untouched.
  EXPECT_EQ(core::LowerCase("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9");
}

// Outside input in a message: whole up to 80 characters, else cut at a character's start.
TEST(Excerpt, KeepsEightyCharactersOfALongText) {
  const std::string e = "\xC3\xA9";  // é, two bytes
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"short", "short"},
      {std::string(80, 'x'), std::string(80, 'x')},
      {std::string(81, 'x'), std::string(80, 'x') + "\u2026"},
      {std::string(16 * 1024 * 1024, 'x'), std::string(80, 'x') + "\u2026"},
  };
  for (const auto& [text, excerpt] : cases)
    EXPECT_EQ(core::Excerpt(text), excerpt) << text.size() << " bytes";
  std::string accents;
  for (int i = 0; i < 81; ++i)
    accents += e;
  // 81 accents are 162 bytes; keeping 80 characters leaves 160, whereas a limit counted in bytes
  // would leave 40 accents.
  EXPECT_EQ(core::Excerpt(accents), accents.substr(0, 160) + "\u2026");
  try {
    core::StrToInt(std::string(1000, '1'));
    ADD_FAILURE() << "a thousand digits read";
  } catch (const core::EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + std::string(80, '1') + "\u2026' is not a valid integer value");
  }
}

}  // namespace
