/*
 * Checks how ChooseScale picks a window scale from an environment value and the X resource string,
 * and when it adds a warning. A table drives one parameterised test over pairs of inputs; a
 * separate test feeds huge values to check that the warning stays short. Both inputs are passed in
 * as plain strings, so no X server or real environment is involved.
 */
#include "platform/x11/scalesetting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::x11::ChooseScale;

struct ScaleCase {
  const char* environment;  // nullptr: unset
  const char* resources;    // nullptr: no RESOURCE_MANAGER
  double scale;
  // True when a value was present but unusable. A setting that is simply absent falls through
  // silently, and so does an empty environment value.
  bool warns;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case. The
// null checks are needed because streaming a null char pointer is undefined behaviour.
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << "TIMEDMSG_SCALE=" << (c.environment ? c.environment : "(unset)")
      << " resources=" << (c.resources ? c.resources : "(none)");
}

class ScaleChoice : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleChoice, ComesFromTheEnvironmentThenXftDpiThenOne) {
  const ScaleCase& c = GetParam();
  const platform::x11::ScaleSetting setting =
      ChooseScale("TIMEDMSG_SCALE", c.environment, c.resources);
  EXPECT_DOUBLE_EQ(setting.scale, c.scale);
  // Compared both ways: a missing warning fails the case, and so does one that was not expected.
  EXPECT_EQ(!setting.warning.empty(), c.warns) << setting.warning;
  EXPECT_EQ(setting.warning.find('\n'), std::string::npos) << "one line";
}

// A value quoted in the warning is cut to 80 characters: a 16 MB resource costs one short line.
TEST(ScaleChoice, QuotesAtMost80CharactersOfABadValue) {
  const std::string dpi = "Xft.dpi: " + std::string(16 * 1024 * 1024, '9') + "\n";
  const std::string expected = std::string(80, '9') + "\u2026'";
  EXPECT_NE(ChooseScale("TIMEDMSG_SCALE", nullptr, dpi.c_str()).warning.find(expected),
            std::string::npos);
  const std::string scale(100000, '2');
  const platform::x11::ScaleSetting setting = ChooseScale("TIMEDMSG_SCALE", scale.c_str(), nullptr);
  // The search text includes the opening quote, so it matches only if exactly 80 digits stand
  // between the quote and the ellipsis.
  EXPECT_NE(setting.warning.find("='" + std::string(80, '2') + "\u2026'"), std::string::npos);
  // Counted in bytes: 80 digits and the 3-byte ellipsis leave at most 116 for the rest of the
  // message.
  EXPECT_LT(setting.warning.size(), 200u);
}

// The dpi entry sits between two others and uses a tab, so it must be found by name on its own
// line; 192 / 96 gives scale 2.
constexpr const char* kDesktop = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";

// Accepted scales run from 1 to 4, and values outside are refused, not clamped: "4.5" gives 1, not
// 4. For Xft.dpi, 110 / 96 is about 1.146, or 4.58 quarters, which rounds to 5 and gives 1.25. 90
// / 96 is 3.75 quarters and rounds up to 1 without a warning, while 72 / 96 is 0.75 and is refused
// with one.
INSTANTIATE_TEST_SUITE_P(
    Table, ScaleChoice,
    ::testing::Values(
        ScaleCase{nullptr, nullptr, 1.0, false}, ScaleCase{"", nullptr, 1.0, false},
        ScaleCase{"2", nullptr, 2.0, false}, ScaleCase{"1.5", kDesktop, 1.5, false},
        ScaleCase{" 1.25 ", nullptr, 1.25, false}, ScaleCase{"4", nullptr, 4.0, false},
        ScaleCase{"1", kDesktop, 1.0, false},
        // Malformed or out of range: passed over for Xft.dpi, with a line.
        ScaleCase{"abc", kDesktop, 2.0, true}, ScaleCase{"0.5", nullptr, 1.0, true},
        ScaleCase{"4.5", nullptr, 1.0, true}, ScaleCase{"-2", nullptr, 1.0, true},
        ScaleCase{"2x", nullptr, 1.0, true}, ScaleCase{"inf", nullptr, 1.0, true},
        ScaleCase{"nan", nullptr, 1.0, true}, ScaleCase{"1e0", nullptr, 1.0, true},
        ScaleCase{"0x2", nullptr, 1.0, true},
        // Xft.dpi / 96 to the nearest quarter.
        ScaleCase{nullptr, kDesktop, 2.0, false}, ScaleCase{nullptr, "Xft.dpi: 144", 1.5, false},
        ScaleCase{nullptr, "Xft.dpi:\t120", 1.25, false},
        ScaleCase{nullptr, "Xft.dpi: 110", 1.25, false},
        ScaleCase{nullptr, "Xft.dpi: 96.0", 1.0, false},
        ScaleCase{nullptr, "Xft.dpi: 90", 1.0, false},
        ScaleCase{nullptr, "Xft.dpi: 384", 4.0, false},
        ScaleCase{nullptr, "Xft.dpi: 192\r\n", 2.0, false},
        // The last of several counts; other resources and lookalike names do not.
        ScaleCase{nullptr, "Xft.dpi: 96\nXft.dpi: 144\n", 1.5, false},
        ScaleCase{nullptr, "Xft.dpix: 192\nxterm*dpi: 192\n!Xft.dpi: 192", 1.0, false},
        ScaleCase{nullptr, "Xft.hinting: 1", 1.0, false}, ScaleCase{nullptr, "", 1.0, false},
        ScaleCase{nullptr, "Xft.dpi: 72", 1.0, true}, ScaleCase{nullptr, "Xft.dpi: 960", 1.0, true},
        ScaleCase{nullptr, "Xft.dpi: big", 1.0, true}, ScaleCase{nullptr, "Xft.dpi:", 1.0, true},
        // Both wrong: still one line, about the environment.
        ScaleCase{"9", "Xft.dpi: 9000", 1.0, true}));

}  // namespace
