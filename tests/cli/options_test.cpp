#include "cli/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using cli::OptionId;
using ::testing::HasSubstr;

// IdsOf and ValuesOf split the settings into two lists of equal length and order, so that entry i
// of both belongs to the same setting and a failure prints plainly.
std::vector<OptionId> IdsOf(const cli::Options& options) {
  std::vector<OptionId> ids;
  for (const cli::Setting& s : options.settings)
    ids.push_back(s.id);
  return ids;
}

std::vector<std::string> ValuesOf(const cli::Options& options) {
  std::vector<std::string> values;
  for (const cli::Setting& s : options.settings)
    values.push_back(s.value);
  return values;
}

TEST(Options, KeepTheOrderGivenAndLeaveTheTextWhereverItStands) {
  const cli::Options o = cli::ParseOptions(std::vector<std::string>{
      "Saved", "-d", "3", "--caption=Backup", "--delay", "", "-tAll done", "--del", "-5", "it",
      "--font", "Arial", "--program-title", "--", "--not-an-option"});
  EXPECT_EQ(IdsOf(o),
            (std::vector{OptionId::Delay, OptionId::Caption, OptionId::Delay, OptionId::Caption,
                         OptionId::Delay, OptionId::Font, OptionId::ProgramHeading}));
  EXPECT_EQ(ValuesOf(o),
            (std::vector<std::string>{"3", "Backup", "", "All done", "-5", "Arial", ""}));
  EXPECT_EQ(o.text, (std::vector<std::string>{"Saved", "it", "--not-an-option"}));
  EXPECT_FALSE(o.help || o.version || o.printDefinition || o.parent.has_value());
  EXPECT_FALSE(o.focus || o.countdown || o.fixedSize);
  EXPECT_FALSE(o.textFromInput());
}

// zenity's and xmessage's habits: the title is the window's; the old spellings stay.
TEST(Options, SynonymsDoWhatTheirPartnerDoesUnderTheNameGiven) {
  const cli::Options o = cli::ParseOptions(std::vector<std::string>{
      "--title", "A", "-c", "B", "-t", "C", "--caption=D", "--timeout", "4", "-d", "5", "--heading",
      "H", "--program-title", "--program-heading", "--text", "T", "--focus", "--countdown"});
  EXPECT_EQ(IdsOf(o),
            (std::vector{OptionId::Caption, OptionId::Caption, OptionId::Caption, OptionId::Caption,
                         OptionId::Delay, OptionId::Delay, OptionId::Heading,
                         OptionId::ProgramHeading, OptionId::ProgramHeading, OptionId::Text}));
  std::vector<std::string> names;
  for (const cli::Setting& s : o.settings)
    names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"--title", "--caption", "--title", "--caption",
                                             "--timeout", "--delay", "--heading", "--program-title",
                                             "--program-heading", "--text"}));
  EXPECT_TRUE(o.focus && o.countdown);
  EXPECT_TRUE(o.text.empty());
}

TEST(Options, TakeTheTextFromInputOnlyWhenDashIsAllThatIsLeft) {
  EXPECT_TRUE(cli::ParseOptions(std::vector<std::string>{"-d", "2", "-"}).textFromInput());
  EXPECT_TRUE(cli::ParseOptions(std::vector<std::string>{"--", "-"}).textFromInput());
  EXPECT_FALSE(cli::ParseOptions(std::vector<std::string>{"-", "now"}).textFromInput());
  const cli::Options flags = cli::ParseOptions(
      std::vector<std::string>{"--print-definition", "-h", "-V", "--fixed-size", "x"});
  EXPECT_TRUE(flags.printDefinition && flags.help && flags.version && flags.fixedSize);
  EXPECT_TRUE(flags.settings.empty());
}

TEST(Options, ReadWindowIdsAsXdotoolAndXwininfoPrintThem) {
  // 0x4600001 is 73400321, the same window in the other notation. 4294967295 is the largest value
  // of 32 bits; 4294967296, one more, is among the refused ones below, as is 0.
  const std::pair<const char*, platform::WindowId> good[] = {
      {"73400321", 73400321}, {"0x4600001", 0x4600001}, {"0X1a", 26}, {"4294967295", 4294967295}};
  for (const auto& [text, id] : good) {
    EXPECT_EQ(cli::ParseOptions(std::vector<std::string>{"--parent", text, "x"}).parent, id)
        << text;
  }
  for (const char* bad : {"abc", "0x", "-5", "+5", "12abc", "0", "4294967296", "", " 7", "0x1g"}) {
    try {
      // Given as -p, yet the message must say --parent: errors name an option by its long form.
      cli::ParseOptions(std::vector<std::string>{"-p", bad, "x"});
      ADD_FAILURE() << "took '" << bad << "'";
    } catch (const cli::EUsage& e) {
      EXPECT_THAT(e.what(), HasSubstr("--parent: '" + std::string(bad) + "' is not a window id"));
    }
  }
}

struct BadCommandLine {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

void PrintTo(const BadCommandLine& bad, std::ostream* out) {
  *out << bad.name;
}

// Each entry of the table below runs as a test of its own, so one failure does not hide the
// others.
class OptionsRefuse : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(OptionsRefuse, WithALineThatNamesTheOption) {
  try {
    cli::ParseOptions(GetParam().args);
    FAIL() << "parsed";
  } catch (const cli::EUsage& e) {
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("\n")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefuse,
    ::testing::Values(
        BadCommandLine{"UnknownLongOption", {"--bogus", "x"}, "unknown option '--bogus'"},
        BadCommandLine{
            "UnknownLongOptionWithValue", {"--bogus=3", "x"}, "unknown option '--bogus'"},
        BadCommandLine{"UnknownShortOption", {"-q", "x"}, "unknown option '-q'"},
        BadCommandLine{
            "LongOptionWithoutValue", {"x", "--delay"}, "option '--delay' needs a value"},
        BadCommandLine{"ShortOptionWithoutValue", {"x", "-d"}, "option '--delay' needs a value"},
        BadCommandLine{"FlagWithValue",
                       {"--program-title=yes", "x"},
                       "option '--program-title' takes no value"},
        BadCommandLine{"AmbiguousPrefix",
                       {"--b", "1", "x"},
                       "option '--b' is ambiguous: it may be --bevel-width, --bevel-inner, "
                       "--bevel-outer, --border"},
        BadCommandLine{
            "FixedSizeWithValue", {"--fixed-size=no", "x"}, "option '--fixed-size' takes no value"},
        BadCommandLine{"TextTwice",
                       {"--text", "a", "b"},
                       "the text comes from --text or from the arguments, not both"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Options, HelpHasOneLineForEveryOptionWithAnExample) {
  const std::string help = cli::HelpText();
  for (const cli::OptionInfo& option : cli::AllOptions()) {
    // The "=" or the space after the name keeps an option from being found inside a longer one
    // that begins the same way.
    const std::string name =
        std::string("--") + option.name + (option.valueName != nullptr ? "=" : " ");
    const std::size_t at = help.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    const std::string line = help.substr(at, help.find('\n', at) - at);
    // Help and version need no example; every other line must hold one after ": ".
    if (option.id != OptionId::Help && option.id != OptionId::Version) {
      EXPECT_THAT(line, HasSubstr(": ")) << "no example: " << line;
    }
  }
  std::size_t start = 0;
  // Measures each line up to its newline, which is not counted, so a line of exactly 80 bytes
  // still passes.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

}  // namespace
