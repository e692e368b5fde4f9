/*
 * Turns argument lists into message components through ParseOptions and BuildMessage, without a
 * display, and checks the resulting properties or the exact wording of the refusal. Build and
 * Refusal carry nearly all the tests, and definitions reach the code as files that TempFile writes
 * for --definition. Much of what is pinned down concerns order: the last of repeated options wins,
 * and a definition replaces what came before it, with --fixed-size as the exception. Numbers are
 * kept in the spelling they were given, so tests compare them as text.
 */
#include "cli/message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/streaming.h"
#include "core/sysutils.h"
#include "graphics/font.h"
#include "tests/support/memfile.h"

namespace {

using ::testing::HasSubstr;
using timedmsg::TTimedmsg;

// The input matters when the arguments contain "-", which stands for standard input. The stream
// ends with this function, so the text has to be in the component by then.
std::unique_ptr<TTimedmsg> Build(const std::vector<std::string>& args,
                                 const std::string& input = {}) {
  const tests::InputFile in(input);
  return cli::BuildMessage(cli::ParseOptions(args), in.File());
}

// The message of what building raises, or "" when it builds.
std::string Refusal(const std::vector<std::string>& args, const std::string& input = {}) {
  // Exceptions outside core::Exception are not caught and fail the calling test. The empty result
  // for success lets tables of accepted values use this helper too.
  try {
    Build(args, input);
  } catch (const core::Exception& e) {
    return e.what();
  }
  return "";
}

// Binary mode keeps the bytes exactly as given, and the temporary stream has closed the file
// before the path is returned. A file of the same name is overwritten, so a test may reuse a name
// once it is done with the earlier content.
std::string TempFile(const std::string& name, const std::string& text) {
  const std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// These defaults are what later tests rely on when an option or a font field is left out, for
// example the height of -11 and the family "MS Sans Serif".
TEST(Message, StartsAsADesignerHoldsTheComponentWithoutItsSampleTexts) {
  const auto m = Build({});
  EXPECT_EQ(m->Caption(), "Message");
  // Delay and bevel width are strings in the component, so the default is the text "6" and not a
  // number.
  EXPECT_EQ(m->DelaySecs(), "6");
  EXPECT_EQ(m->BevelWidth(), "1");
  for (const std::string& text : {m->Comments(), m->Comments2(), m->MSGTitle(), m->About()})
    EXPECT_EQ(text, "");
  EXPECT_EQ(m->BevelInner(), ui::bvNone);
  EXPECT_EQ(m->BevelOuter(), ui::bvRaised);
  EXPECT_EQ(m->BorderStyle(), ui::bsNone);
  EXPECT_FALSE(m->UseprogamTitle() || m->Test());
  EXPECT_EQ(m->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(m->Font().Height(), -11);
  EXPECT_EQ(m->Font().Color(), ui::clWindowText);
  EXPECT_EQ(m->Font().Style(), ui::TFontStyles{});
}

// One long command line covers several rules at once: -d appears twice, --program-heading takes no
// value, and the three arguments left over form the text.
TEST(Message, TakesEachOptionInTurnAndTheTextFromTheRest) {
  const auto m = Build({"-c",
                        "Backup",
                        "--heading",
                        "All done",
                        "-e",
                        "See the log",
                        "-d",
                        "$3C",
                        "--bevel-width",
                        " 4",
                        "--bevel-inner",
                        "bvlowered",
                        "--bevel-outer",
                        "bvNone",
                        "--border",
                        "bsSingle",
                        "--program-heading",
                        "-d",
                        "+7",
                        "Your",
                        "files  are",
                        "saved."});
  EXPECT_EQ(m->Caption(), "Backup");
  EXPECT_EQ(m->MSGTitle(), "All done");
  EXPECT_EQ(m->Comments2(), "See the log");
  EXPECT_EQ(m->DelaySecs(), "+7");  // the last one wins, passed as given
  // The leading blank survives because the value is stored as typed.
  EXPECT_EQ(m->BevelWidth(), " 4");
  // Given as "bvlowered": identifiers are matched without regard to case.
  EXPECT_EQ(m->BevelInner(), ui::bvLowered);
  EXPECT_EQ(m->BevelOuter(), ui::bvNone);
  EXPECT_EQ(m->BorderStyle(), ui::bsSingle);
  EXPECT_TRUE(m->UseprogamTitle());
  // The arguments are joined with one space each, while the two spaces inside "files  are" stay as
  // they were.
  EXPECT_EQ(m->Comments(), "Your files  are saved.");
  EXPECT_FALSE(m->TakesFocus());
  EXPECT_FALSE(m->Countdown());
  EXPECT_EQ(Build({"--text", "Saved", "--title", "Backup"})->Comments(), "Saved");
  // A repeated --text replaces the earlier one and is not joined to it as plain arguments are.
  EXPECT_EQ(Build({"--text", "a", "--text", "b"})->Comments(), "b");
  // Of synonyms the last given wins, whichever name it has; the old spelling still works.
  EXPECT_EQ(Build({"-t", "A", "--caption", "B"})->Caption(), "B");
  // The names of the previous check in the opposite order, so that a fixed preference for one of
  // them cannot pass both.
  EXPECT_EQ(Build({"-c", "B", "--title", "A"})->Caption(), "A");
  EXPECT_EQ(Build({"--delay", "5", "--timeout", "4"})->DelaySecs(), "4");
  EXPECT_TRUE(Build({"--program-title"})->UseprogamTitle());
}

// Typing goes on where it went, unless the message is asked for the focus or shows
// modally for a window of another program.
TEST(Message, TakesTheFocusOnlyWithFocusOrParent) {
  EXPECT_FALSE(Build({"x"})->TakesFocus());
  EXPECT_TRUE(Build({"--focus", "x"})->TakesFocus());
  // The window id is not looked up here, as no display takes part in building the message.
  EXPECT_TRUE(Build({"--parent", "0x400001", "x"})->TakesFocus());
  EXPECT_TRUE(Build({"--countdown", "x"})->Countdown());
}

// A script's text is whatever length it is: the dialog fits it, whatever a definition
// stores, unless the script asks for the component's fixed size.
TEST(Message, FitsTheDialogToItsTextsUnlessFixedSizeEvenOverADefinition) {
  // Left without its closing "end" so that the two files can differ in one property: the first
  // says nothing of FitToMessage, the second stores it as True.
  const std::string stored = "object Note: TTimedmsg\n  DelaySecs = '3'\n  BevelWidth = '1'\n";
  const std::string off = TempFile("fixed.dfm", stored + "end\n");
  const std::string on = TempFile("fitted.dfm", stored + "  FitToMessage = True\nend\n");
  // The expected value follows --fixed-size alone. The last two cases give it before and after the
  // definition with the same result, although a definition replaces other options that precede it.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"x"}, true},
      {{"--fixed-size", "x"}, false},
      {{"--definition", off, "x"}, true},
      {{"--definition", on, "x"}, true},
      {{"--fixed-size", "--definition", on, "x"}, false},
      {{"--definition", on, "--fixed-size", "x"}, false},
  };
  for (const auto& [args, fits] : cases)
    EXPECT_EQ(Build(args)->FitToMessage(), fits) << testing::PrintToString(args);
  // A printed definition says which.
  EXPECT_THAT(core::WriteComponent(*Build({"x"})), HasSubstr("FitToMessage = True"));
  // A fixed size is told by the property's absence from the printed text, not by a False.
  EXPECT_THAT(core::WriteComponent(*Build({"--fixed-size", "x"})),
              ::testing::Not(HasSubstr("FitToMessage")));
}

// The heading and the width of 5 come before the definition and are lost to it, while the delay of
// 3 comes after and overrides the stored 9.
TEST(Message, DefinitionReplacesWhatCameBeforeItAndLaterOptionsChangeIt) {
  const std::string file = TempFile("message-definition.dfm",
                                    "object Note: TTimedmsg\n"
                                    "  Comments = 'From the file'\n"
                                    "  Caption = 'Stored'\n"
                                    "  DelaySecs = '9'\n"
                                    "  BevelWidth = '2'\n"
                                    "  BevelInner = bvRaised\n"
                                    "  Font.Name = 'Arial'\n"
                                    "  Font.Height = -12\n"
                                    "end\n");
  const auto m =
      Build({"--heading", "Before", "--bevel-width", "5", "--definition", file, "--delay", "3"});
  EXPECT_EQ(m->Name(), "Note");
  EXPECT_EQ(m->Caption(), "Stored");
  EXPECT_EQ(m->Comments(), "From the file");  // no text given: the definition's stays
  EXPECT_EQ(m->MSGTitle(), "");               // what the definition does not store is empty
  EXPECT_EQ(m->BevelWidth(), "2");
  EXPECT_EQ(m->DelaySecs(), "3");
  EXPECT_EQ(m->BevelInner(), ui::bvRaised);
  EXPECT_EQ(m->Font().Name(), "Arial");
  // Words on the command line take the place of the stored comments; they are not added to them.
  EXPECT_EQ(Build({"--definition", file, "New", "text"})->Comments(), "New text");
}

// The values are chosen to be awkward to write and read back: quotes and non-ASCII letters in the
// caption, a hexadecimal delay, two font styles, and a text with an empty line and a tab.
TEST(Message, PrintedDefinitionReadsBackAsTheSameComponent) {
  const auto m = Build(
      {"-c", "Grüße 'quoted'", "--heading", "Title", "-d", "$3C", "--bevel-width", "0", "--border",
       "bsSingle", "-f", "Times New Roman,12,italic+underline,$00FF00", "--program-title", "-"},
      "line one\n\n\tline three\n");
  const std::string text = core::WriteComponent(*m);
  const auto back = Build({"--definition", TempFile("printed.dfm", text)});
  // Equal texts alone would not show a property that is dropped in writing, since it would be
  // missing from both. The checks that follow therefore look at values one by one.
  EXPECT_EQ(core::WriteComponent(*back), text);
  // Reading the input took off the final newline before the definition was printed; the newlines
  // inside stay.
  EXPECT_EQ(back->Comments(), "line one\n\n\tline three");
  EXPECT_EQ(back->Caption(), "Grüße 'quoted'");
  EXPECT_EQ(back->DelaySecs(), "$3C");
  // Given as a positive 12, which is a size in points; a height in pixels is given as a negative
  // number.
  EXPECT_EQ(back->Font().Size(), 12);
  EXPECT_EQ(back->Font().Color(), 0x00FF00);
}

// A position is line and column, both counted from 1. In "object B: TButton" the class name starts
// at column 11, and in "  BevelInner = bvDeep" the value starts at column 16. For the string
// without a closing quote just the line is checked.
TEST(Message, DefinitionOfAnythingButOneTimedMessageIsRefusedWithItsPosition) {
  const std::pair<const char*, const char*> cases[] = {
      {"object B: TButton\nend\n",
       ":1:11: the definition is of a TButton; timedmsg shows one "
       "TTimedmsg object"},
      {"object T: TTimedmsg\n  object X: TTimer\n  end\nend\n",
       ":2:3: a TTimedmsg holds no other objects"},
      {"object T: TTimedmsg\n  Delay = '3'\nend\n", ":2:3: unknown property 'Delay' of TTimedmsg"},
      {"object T: TTimedmsg\n  BevelInner = bvDeep\nend\n",
       ":2:16: 'bvDeep' is not a value of TPanelBevel"},
      {"object T: TTimedmsg\n  Caption = 'open\nend\n", ":2:"},
  };
  for (const auto& [text, message] : cases) {
    const std::string file = TempFile("bad.dfm", text);
    const std::string refusal = Refusal({"--definition", file, "x"});
    EXPECT_FALSE(refusal.empty()) << text;
    // The position follows the file's path directly, so the expected text is the path and the
    // message put together.
    EXPECT_THAT(refusal, HasSubstr(file + message)) << text;
  }
  // A file that cannot be opened has no position to report, so the path is quoted in the message
  // instead.
  EXPECT_THAT(Refusal({"--definition", "/no/such.dfm"}), HasSubstr("cannot open '/no/such.dfm'"));
}

// The refusal lists the accepted names of the enumeration, so a value added to either one changes
// the expected text here.
TEST(Message, IdentifiersAreThoseOfTheirEnumeration) {
  EXPECT_EQ(
      Refusal({"--bevel-inner", "bvSunken"}),
      "--bevel-inner: 'bvSunken' is not a value of TPanelBevel (bvNone, bvLowered, bvRaised)");
  EXPECT_EQ(Refusal({"--border", "bsDialog"}),
            "--border: 'bsDialog' is not a value of TBorderStyle (bsNone, bsSingle)");
}

// One value of the font option and the font it has to give. The expected height is in the font's
// own form, negative for pixels, even where the text gives points.
struct FontCase {
  const char* text;
  const char* name;
  int height;
  ui::TFontStyles style;
  ui::TColor color;
};

TEST(Message, FontOptionGivesFamilyHeightOrSizeStyleAndColour) {
  using enum ui::TFontStyle;
  // A field that is empty or left off keeps the default, as in ",,,255", which sets the colour
  // alone. A negative number is taken as a height, a positive one as points: 10 * 96 / 72 is
  // 13.33, giving -13. Style names work with or without the "fs" prefix, in either case, and
  // "$0000FF" and "255" are the same colour.
  const FontCase cases[] = {
      {"Arial,-13,bold,clMaroon", "Arial", -13, {fsBold}, ui::clMaroon},
      {"Arial", "Arial", -11, {}, ui::clWindowText},
      {",10", "MS Sans Serif", -13, {}, ui::clWindowText},  // 10 points at 96 pixels per inch
      {",,bold+Italic+fsStrikeOut",
       "MS Sans Serif",
       -11,
       {fsBold, fsItalic, fsStrikeOut},
       ui::clWindowText},
      {",,,$0000FF", "MS Sans Serif", -11, {}, 0x0000FF},
      {",,,255", "MS Sans Serif", -11, {}, 255},
      {"", "MS Sans Serif", -11, {}, ui::clWindowText},
  };
  for (const FontCase& c : cases) {
    const auto message = Build({"-f", c.text});
    const ui::TFont& font = message->Font();
    EXPECT_EQ(font.Name(), c.name) << c.text;
    EXPECT_EQ(font.Height(), c.height) << c.text;
    EXPECT_EQ(font.Style(), c.style) << c.text;
    EXPECT_EQ(font.Color(), c.color) << c.text;
  }
  // "regular" clears the bold set by the option before it, which an empty style field would leave
  // open.
  EXPECT_EQ(Build({"-f", ",,bold", "-f", ",,regular"})->Font().Style(), ui::TFontStyles{});
}

TEST(Message, FontOptionThatCannotBeReadSaysWhichField) {
  // The expected text quotes the piece that failed, so "bold+" reports an empty style after the
  // plus. The last two pass the field syntax and fail on range: 2000000000 points at 96 pixels per
  // inch would be about 2.67 billion pixels, more than a 32-bit int holds.
  const std::pair<const char*, const char*> cases[] = {
      {"Arial,0", "'0' is not a height"},
      {"Arial,big", "'big' is not a height"},
      {"Arial,-13,heavy", "'heavy' is not a style"},
      {"Arial,-13,bold+", "'' is not a style"},
      {"Arial,-13,bold,clPink", "'clPink' is not a colour"},
      {"a,1,bold,clRed,more", "more than FAMILY,HEIGHT,STYLE,COLOUR"},
      // What the font itself refuses.
      {"Arial,-2000000", "Height must lie in -1000000..1000000"},
      {"Arial,2000000000", "Size 2000000000 at 96 pixels per inch"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_THAT(Refusal({"--font", text}),
                HasSubstr("--font '" + std::string(text) + "': " + message))
        << text;
}

// Newlines at the end are taken off however many there are, and a carriage return before one goes
// with it. Empty input is accepted and gives an empty text.
TEST(Message, InputGivesTheTextWithItsNewlinesButNotTheFinalOnes) {
  EXPECT_EQ(Build({"-"}, "two\nlines\n\n")->Comments(), "two\nlines");
  EXPECT_EQ(Build({"-"}, "dos\r\n")->Comments(), "dos");
  EXPECT_EQ(Build({"-"}, "")->Comments(), "");
  // The limit itself is still accepted; one byte more is refused in the next test.
  const std::string full(cli::kMaxInputBytes, 'a');
  EXPECT_EQ(Build({"-"}, full)->Comments(), full);
}

// Byte numbers in these messages count from 1, and what failed is named first: standard input, the
// text, or the option.
TEST(Message, InputThatIsNotUtf8TextOrTooLongIsRefused) {
  EXPECT_EQ(Refusal({"-"}, std::string(cli::kMaxInputBytes + 1, 'a')),
            "standard input holds more than 64 KiB, more than a message can show");
  // The byte E9 opens a three-byte character in UTF-8, and the newline after it cannot continue
  // one.
  EXPECT_EQ(Refusal({"-"}, "caf\xE9\n"),
            "standard input is not UTF-8 text (byte 4 starts no character)");
  // The explicit length of 3 is needed, as a string made from the literal alone would stop at the
  // NUL.
  EXPECT_EQ(Refusal({"-"}, std::string("a\0b", 3)), "standard input is not text (byte 2 is NUL)");
  EXPECT_EQ(Refusal({"caf\xE9"}), "the text is not UTF-8 text (byte 4 starts no character)");
  // FF occurs nowhere in UTF-8, so the very first byte is reported.
  EXPECT_EQ(Refusal({"--caption", "\xFF"}),
            "--caption is not UTF-8 text (byte 1 starts no character)");
}

TEST(Message, InputThatCannotBeReadIsRefused) {
  // Reading from a stream opened for writing fails with an error instead of reaching the end. The
  // code has to tell this from empty input, which is valid.
  std::FILE* writeOnly = std::fopen("/dev/null", "w");
  ASSERT_NE(writeOnly, nullptr);
  const std::vector<std::string> args = {"-"};
  // Refusal cannot be used here, because it supplies a readable stream of its own. Catching EUsage
  // also fixes the type of the error.
  try {
    cli::BuildMessage(cli::ParseOptions(args), writeOnly);
    // ADD_FAILURE notes the failure and goes on, so the stream is still closed below.
    ADD_FAILURE() << "a stream open only for writing gave a text";
  } catch (const cli::EUsage& e) {
    EXPECT_STREQ(e.what(), "cannot read the text from standard input");
  }
  std::fclose(writeOnly);
}

// The command refuses what the component would answer with a message box, or fail on
// once the display is open, naming the option or the definition's line and column.
TEST(Message, DelayOutsideOneToSixtyAndBevelWidthsThatAreNoNumbersAreRefusedWhereTheyWereSet) {
  // Both numbers are bad, so a case can replace one of them and show that the other is then
  // reported, with its own line and column.
  const std::string stored = TempFile("numbers.dfm",
                                      "object Note: TTimedmsg\n"
                                      "  DelaySecs = '0'\n"
                                      "  BevelWidth = 'wide'\n"
                                      "end\n");
  // With no DelaySecs stored there is no value to point at, and the refusal gives the start of the
  // object, 1:1.
  const std::string bare = TempFile("bare.dfm", "object Note: TTimedmsg\nend\n");
  // The source named is the one that set the value last: an option by its name, a definition by
  // file, line and column. Column 15 of "  DelaySecs = '0'" is the opening quote. A blank after
  // the number is refused, as in '7 '.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-d", "abc"}, "--delay: 'abc' is not a whole number of seconds from 1 to 60"},
      {{"--delay", "0"}, "--delay: '0' is not a whole number of seconds from 1 to 60"},
      {{"--delay", ""}, "--delay: '' is not a whole number of seconds from 1 to 60"},
      {{"--delay", "-5"}, "--delay: '-5' is not a whole number of seconds from 1 to 60"},
      {{"--delay", "61"}, "--delay: '61' is not a whole number of seconds from 1 to 60"},
      {{"--delay", "7 "}, "--delay: '7 ' is not a whole number of seconds from 1 to 60"},
      {{"--timeout", "90"}, "--timeout: '90' is not a whole number of seconds from 1 to 60"},
      {{"--bevel-width", "x"}, "--bevel-width: 'x' is not a whole number of pixels"},
      {{"--bevel-width", ""}, "--bevel-width: '' is not a whole number of pixels"},
      // Outside input is quoted up to 80 characters.
      {{"--delay", std::string(100000, '7')},
       "--delay: '" + std::string(80, '7') +
           "\u2026' is not a whole number of seconds from 1 to 60"},
      // The delay is checked before the bevel width, as Execute converts them.
      {{"-d", "x", "--bevel-width", "y"},
       "--delay: 'x' is not a whole number of seconds from 1 to 60"},
      {{"--definition", stored},
       stored + ":2:15: DelaySecs '0' is not a whole number of seconds from 1 to 60"},
      {{"--definition", stored, "-d", "3"},
       stored + ":3:16: BevelWidth 'wide' is not a whole number of pixels"},
      {{"--definition", bare, "--bevel-width", "1"},
       bare + ":1:1: the definition stores no DelaySecs, a whole number of seconds from 1 to 60"},
      // What comes after a definition replaces what it said, and the other way round.
      {{"--delay", "0", "--definition", stored, "--delay", "5"},
       stored + ":3:16: BevelWidth 'wide' is not a whole number of pixels"},
  };
  // The failure text reads args[0] and args[1], so a new case needs at least two arguments.
  for (const auto& [args, message] : cases)
    EXPECT_EQ(Refusal(args), message) << args[0] << " " << args[1];
  // The bounds 1 and 60 belong to the range. $3C is 60 in hexadecimal, and a leading blank, a plus
  // sign and leading zeros are accepted.
  for (const char* delay : {"1", "60", "$3C", " 7", "+7", "0060"})
    EXPECT_EQ(Refusal({"-d", delay}), "") << delay;
  // Later options replace both bad values of the file and nothing is refused, so the numbers are
  // judged after the last option has been applied and not while the definition is read.
  EXPECT_EQ(Refusal({"--definition", stored, "-d", "3", "--bevel-width", "2"}), "");
}

}  // namespace
