// formview renders embedded definitions and definition files to PNG; bad input gives one
// line on errors and exit code 2, an image it cannot write 1, and neither leaves an image.

#include "tools/formview/formview.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/streaming.h"
#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "tests/support/pixels.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using ui::testing::CountPixels;

// What one run gives back: its exit code and the text on each of its two streams.
struct Outcome {
  int code = 0;
  std::string out;
  std::string errors;
};

// The tests call RunFormView inside the test process, with string streams in place of the
// terminal. Definitions and images go to a folder of the test's own.
class FormView : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return dir_ / name; }

  std::string WriteFile(const std::string& name, const std::string& text) const {
    // Binary mode keeps the bytes as given, so the byte order mark arrives intact. The unnamed
    // stream closes at the end of the statement, before the path is handed on to be read.
    std::ofstream(PathOf(name), std::ios::binary) << text;
    return PathOf(name);
  }

  // Both streams are new for each call, so a test that runs formview twice sees no text of the
  // first run in the second.
  static Outcome RunWith(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream errors;
    Outcome run;
    run.code = formview::RunFormView(args, out, errors);
    run.out = out.str();
    run.errors = errors.str();
    return run;
  }

  // Renders and loads the image written.
  std::unique_ptr<ui::TBitmap> Render(std::vector<std::string> args) const {
    const std::string png = PathOf("out.png");
    // The output option is added here, after the caller's arguments, so callers of Render leave it
    // out; giving it themselves would name the output twice. Successive calls in one test write
    // the same file, which is why the image is loaded into memory before returning.
    args.insert(args.end(), {"-o", png});
    Outcome run = RunWith(args);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // must return an image.
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    auto image = std::make_unique<ui::TBitmap>();
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    // After a failed run the bitmap stays empty, and a caller's ASSERT on width and height then
    // ends the test before it reads any pixels.
    if (!bytes.empty()) image->LoadFromPNG(bytes);
    return image;
  }

 private:
  // The test's name makes the folder its own, so tests run side by side do not overwrite one
  // another's out.png.
  tests::TempDir dir_{"formview_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

// System colours such as clBtnFace are indexes and not colour values, so they must be resolved
// before they can equal a pixel read from an image.
ui::TColor Rgb(ui::TColor color) {
  return ui::ColorToRGB(color);
}

TEST_F(FormView, RendersTheMainFormByClassName) {
  auto image = Render({"--class", "TForm1"});
  // 435 x 300 outside a sizeable frame.
  ASSERT_EQ(image->Width(), 427);
  // The image is the client area alone: the frame takes 435 - 427 = 8 pixels across and 300 - 273
  // = 27 down.
  ASSERT_EQ(image->Height(), 273);
  EXPECT_EQ(image->Pixel(2, 2), Rgb(ui::clBtnFace));
  // Button1, focused: a black frame, lit inside.
  EXPECT_EQ(image->Pixel(232, 64), Rgb(ui::clBlack));
  // One pixel in from the corner at (232, 64). The button is 75 x 23, so its last pixel, checked
  // next, is at 232 + 74 = 306 and 64 + 22 = 86.
  EXPECT_EQ(image->Pixel(233, 65), Rgb(ui::clBtnHighlight));
  EXPECT_EQ(image->Pixel(306, 86), Rgb(ui::clBlack));
  // Label3DBorder1's raised frame.
  EXPECT_EQ(image->Pixel(232, 144), Rgb(ui::clBtnHighlight));
  // The corner opposite to the one above. Light at the top left and shadow at the bottom right
  // make a frame look raised; the other way round it would look lowered.
  EXPECT_EQ(image->Pixel(315, 164), Rgb(ui::clBtnShadow));
}

TEST_F(FormView, RendersTheTimedDialogByClassNameInAnyCase) {
  auto image = Render({"--class", "tmsgbox"});
  ASSERT_EQ(image->Width(), 269);
  ASSERT_EQ(image->Height(), 103);
  // The panel: lowered outside, raised inside.
  EXPECT_EQ(image->Pixel(0, 0), Rgb(ui::clBtnShadow));
  // The last pixel of a 269 x 103 image. Light here and shadow at (0, 0) make the outer ring
  // lowered, while the light at (2, 2) begins the raised inner one.
  EXPECT_EQ(image->Pixel(268, 102), Rgb(ui::clBtnHighlight));
  EXPECT_EQ(image->Pixel(2, 2), Rgb(ui::clBtnHighlight));
  // A count with room to spare, not an exact one, so the check does not hang on the precise shapes
  // of the letters.
  EXPECT_GT(CountPixels(*image, ui::clNavy), 50) << "the title is drawn";
}

// The dialogs as Form1's timed messages configure them: maroon title on a single-bordered
// panel, then black on a flat one.
TEST_F(FormView, RendersTheDialogATimedMessageShows) {
  // With --dialog the image is of the dialog and not of the form that holds the component, hence
  // 269 x 103 in place of 427 x 273.
  auto first = Render({"--class", "TForm1", "--dialog", "Timedmsg1"});
  ASSERT_EQ(first->Width(), 269);
  ASSERT_EQ(first->Height(), 103);
  EXPECT_GT(CountPixels(*first, ui::clMaroon), 50);
  // Navy is the title colour when the class is rendered by itself, as the test above shows. A
  // pixel of it here would mean that the component's settings were not applied before drawing.
  EXPECT_EQ(CountPixels(*first, ui::clNavy), 0) << "the definition's title colour shows";
  auto second = Render({"--class", "TForm1", "--dialog", "Timedmsg2"});
  EXPECT_EQ(CountPixels(*second, ui::clMaroon), 0);
  EXPECT_GT(CountPixels(*second, ui::clBlack), 50);
}

// A rejected delay's message box is answered; the dialog follows with its 6 seconds.
TEST_F(FormView, AnswersTheDelayMessageBoxAndRendersTheDialog) {
  // The delay of '0' is what gets rejected. BevelWidth has to be given, since without it the run
  // ends with an error about '' not being an integer, as the DialogWithoutBevelWidth case shows.
  const std::string file = WriteFile("note.dfm", R"(object F: TNoteForm
  ClientWidth = 100
  ClientHeight = 50
  object Note: TTimedmsg
    DelaySecs = '0'
    BevelWidth = '1'
  end
end
)");
  auto image = Render({file, "--dialog", "Note"});
  // Reaching the dialog's width shows that the run got past the message box, which nobody is there
  // to answer, and drew the dialog and not the 100 x 50 form.
  EXPECT_EQ(image->Width(), 269);
}

TEST_F(FormView, FileOfAnUnknownFormClassPreviewsAsAPlainFormWithEventsIgnored) {
  // None of the handlers named here exists. For a class formview does not know they are passed
  // over; in a definition of TForm1 the same OnShow line is an error, as
  // UnknownMethodOfAKnownClass shows.
  const std::string file = WriteFile("preview.dfm", R"(object Preview: TPreviewForm
  ClientWidth = 160
  ClientHeight = 90
  Color = clWhite
  OnShow = FormShow
  object Panel1: TPanel
    Left = 10
    Top = 10
    Width = 60
    Height = 40
    BevelOuter = bvNone
    Color = clRed
    OnClick = Panel1Click
    object Title: TLabelEffect
      Left = 0
      Top = 0
      Width = 60
      Height = 20
      Caption = 'Hi'
    end
  end
  object Frame: TLabel3DBorder
    Left = 80
    Top = 10
    Width = 70
    Height = 21
    BorderStyle = bsRaisedFrame
  end
  object Note: TTimedmsg
    DelaySecs = '3'
  end
  object Tick: TTimer
    OnTimer = TickTimer
  end
end
)");
  auto image = Render({file});
  // The definition gives the client size itself, so no frame is taken off as it is for a form
  // defined by Width and Height.
  ASSERT_EQ(image->Width(), 160);
  ASSERT_EQ(image->Height(), 90);
  EXPECT_EQ(image->Pixel(2, 2), Rgb(ui::clWhite));
  // On the panel, which spans 10 to 69 across and 10 to 49 down, but below the label, which covers
  // its first 20 rows and so ends at row 29.
  EXPECT_EQ(image->Pixel(40, 45), Rgb(ui::clRed));
  // The frame's bottom right pixel: 80 + 70 - 1 = 149 and 10 + 21 - 1 = 30. Shadow there belongs
  // to a raised frame.
  EXPECT_EQ(image->Pixel(149, 30), Rgb(ui::clBtnShadow));
}

TEST_F(FormView, FileOfAKnownFormClassIsReadAsItsOwnDefinition) {
  // Works on a copy of the embedded text, so the edit below cannot reach the definition itself.
  std::string text = core::FindFormDefinition("TForm1")->text;
  const std::string width = "Width = 435";
  // Must be fatal: replacing at npos would throw std::out_of_range and hide that the definition's
  // width has changed.
  ASSERT_NE(text.find(width), std::string::npos);
  text.replace(text.find(width), width.size(), "Width = 300");
  auto image = Render({WriteFile("Unit1.dfm", text)});
  // The new width less the same 8 pixels of frame, 300 - 8 = 292, shows that the file was used and
  // not the embedded text; the height stays as it was.
  EXPECT_EQ(image->Width(), 292);
  EXPECT_EQ(image->Height(), 273);
  // The embedded definition is back for the next form of the class.
  EXPECT_EQ(Render({"--class", "TForm1"})->Width(), 427);
}

// As a high-density screen shows it: every logical pixel a 2 x 2 block, or at 1.5 a block of
// one or two pixels a side, the edges of a frame on whole pixels.
TEST_F(FormView, ScaleDrawsTheFormThatMuchLarger) {
  auto image = Render({"--class", "TForm1", "--scale", "2"});
  // Both sides double: 427 * 2 = 854 and 273 * 2 = 546.
  ASSERT_EQ(image->Width(), 854);
  ASSERT_EQ(image->Height(), 546);
  // Button1's black frame, two pixels wide, lit inside.
  for (int at : {0, 1}) {
    // The button's corner (232, 64) doubles to (464, 128). Its far edges, 307 and 87, double to
    // 614 and 174, so the last pixels are 613 and 173. Steps 0 and 1 go diagonally inward from
    // each corner over the full thickness of the frame.
    EXPECT_EQ(image->Pixel(464 + at, 128 + at), Rgb(ui::clBlack));
    EXPECT_EQ(image->Pixel(613 - at, 173 - at), Rgb(ui::clBlack));
  }
  // The logical pixel (233, 65), lit at scale 1, begins here.
  EXPECT_EQ(image->Pixel(466, 130), Rgb(ui::clBtnHighlight));
  auto dialog = Render({"--class", "TForm1", "--dialog", "Timedmsg1", "--scale", "1.5"});
  // Half pixels round up: 269 * 1.5 = 403.5 gives 404, and 103 * 1.5 = 154.5 gives 155.
  ASSERT_EQ(dialog->Width(), 404);
  ASSERT_EQ(dialog->Height(), 155);
  // The panel's outer ring, one logical pixel: 0 and 1 are the edge, 2 is past it.
  EXPECT_EQ(dialog->Pixel(0, 0), Rgb(ui::clBtnShadow));
  EXPECT_EQ(dialog->Pixel(1, 1), Rgb(ui::clBtnShadow));
  // The second logical pixel starts at 1.5, rounded up to 2, so the outer ring's colour has to end
  // before this point.
  EXPECT_NE(dialog->Pixel(2, 2), Rgb(ui::clBtnShadow));
}

TEST_F(FormView, HelpNamesTheUsageAndThatHandlersAreNotBound) {
  // Neither a form nor an output is named, so help has to be answered before those are asked for.
  Outcome run = RunWith({"--help"});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find(
                "Usage: formview (--class NAME | FILE.dfm) [--dialog NAME] [--scale N] -o OUT.png"),
            std::string::npos);
  EXPECT_NE(run.out.find("handlers are not bound"), std::string::npos);
}

// One row of the table below. The exit code comes last and defaults to 2, for bad input, so just
// the rows whose output cannot be written spell out their 1.
struct BadInput {
  const char* name;
  const char* definition;         // written to bad.dfm when not null
  std::vector<std::string> args;  // {file} and {out} at an argument's start stand for the paths
  // A part of the expected line, not the whole of it, which leaves out the folder that differs
  // from test to test.
  const char* error;
  int code = 2;
};

// GoogleTest finds this by the parameter's type and prints the name in a failure in place of the
// raw members.
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base beside FormView's.
class FormViewBadInput : public FormView, public ::testing::WithParamInterface<BadInput> {};

TEST_P(FormViewBadInput, GivesOneLineAndItsExitCodeAndWritesNoImage) {
  const BadInput& c = GetParam();
  // A row without a definition still gets the path, but no file is made there, which is what
  // NoSuchFile needs.
  const std::string file = c.definition ? WriteFile("bad.dfm", c.definition) : PathOf("bad.dfm");
  const std::string out = PathOf("out.png");
  std::vector<std::string> args;
  // Copied, because the row is const and the replacement below edits the argument.
  for (std::string arg : c.args) {
    for (const auto& [token, path] : {std::pair{"{file}", file}, std::pair{"{out}", out}}) {
      // Just the start is replaced, so text after the token stays: {out}/none/out.png becomes a
      // path below out.png, in a folder that does not exist.
      if (arg.starts_with(token)) arg.replace(0, std::string_view(token).size(), path);
    }
    args.push_back(arg);
  }

  Outcome run = RunWith(args);
  EXPECT_EQ(run.code, c.code);
  EXPECT_EQ(run.out, "");
  // Searching backwards from position 0 can match at the start alone, so this asks whether the
  // line begins with formview's name.
  EXPECT_EQ(run.errors.rfind("formview: ", 0), 0u) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
  // Checked for every row, those that fail while saving included: no failed run may leave an
  // out.png behind.
  EXPECT_FALSE(fs::exists(out));
}

// A FIFO with no writer would block the read forever: it is refused before it is opened
// for reading in earnest.
TEST_F(FormView, RefusesAFifoAsItsDefinition) {
  const std::string fifo = PathOf("pipe.dfm");
  // Fatal, because without the pipe the run would fail for a missing file and the test would say
  // nothing about pipes.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Outcome run = RunWith({fifo, "-o", PathOf("out.png")});
  EXPECT_EQ(run.code, 2);
  // The refusal names the kind of file, and the exact comparison also rules out a second line.
  EXPECT_EQ(run.errors, "formview: '" + fifo + "' is a FIFO (named pipe), not a regular file\n");
  EXPECT_FALSE(fs::exists(PathOf("out.png")));
}

const char* const kMissingEnd = "object Form2: TForm2\n  Width = 200\n";

// HugeClientArea uses 1000000, which the reader accepts as the end of the property's range, so the
// refusal is formview's own limit on what it draws. ByteOrderMarkSkipped expects the complaint
// about the client area: the reader can get that far just by passing over the three leading bytes.
// Writes to /dev/full fail with no space left, which tests an error after the output has opened.
// The names become test names, so they must be unique and hold letters, digits or underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormViewBadInput,
    ::testing::Values(
        BadInput{"UnknownEmbeddedClass",
                 nullptr,
                 {"--class", "TNoSuchForm", "-o", "{out}"},
                 "embeds no form definition for class 'TNoSuchForm'"},
        BadInput{"ClassWithoutDefinition",
                 nullptr,
                 {"--class", "TForm", "-o", "{out}"},
                 "embeds no form definition for class 'TForm'"},
        BadInput{"NoSuchFile", nullptr, {"{file}", "-o", "{out}"}, "No such file or directory"},
        BadInput{"WrongValueType",
                 "object Form2: TForm2\n  Width = 'wide'\nend\n",
                 {"{file}", "-o", "{out}"},
                 "bad.dfm:2:11: Width expects an integer"},
        BadInput{"UnknownComponentClass",
                 "object Form2: TForm2\n  object X: TNoSuch\n  end\nend\n",
                 {"{file}", "-o", "{out}"},
                 "bad.dfm:2:13: unknown class 'TNoSuch'"},
        BadInput{
            "MissingEnd", kMissingEnd, {"{file}", "-o", "{out}"}, "bad.dfm:3:1: missing 'end'"},
        BadInput{"RootNotAForm",
                 "object B: TButton\nend\n",
                 {"{file}", "-o", "{out}"},
                 "bad.dfm:1:11: TButton is not a form"},
        BadInput{"UnknownMethodOfAKnownClass",
                 "object Form1: TForm1\n  OnShow = FormShow\nend\n",
                 {"{file}", "-o", "{out}"},
                 "bad.dfm:2:12: event OnShow: TForm1 has no published method 'FormShow'"},
        // Its handlers would use the timer and panel it lacks, once it is shown.
        BadInput{"KnownFormWithoutItsComponents",
                 "object msgbox: Tmsgbox\n  Visible = True\nend\n",
                 {"{file}", "-o", "{out}"},
                 "bad.dfm: the definition of Tmsgbox makes no msgpanel (a TPanel)"},
        BadInput{"EmptyClientArea",
                 "object F: TForm\n  ClientWidth = 0\nend\n",
                 {"{file}", "-o", "{out}"},
                 "client area is 0 x"},
        BadInput{"HugeClientArea",
                 "object F: TForm\n  ClientWidth = 1000000\nend\n",
                 {"{file}", "-o", "{out}"},
                 "more than the 8192 x 8192 formview draws"},
        BadInput{"NoOutput", nullptr, {"--class", "TForm1"}, "no output file given"},
        BadInput{"NoForm", nullptr, {"-o", "{out}"}, "no form given"},
        BadInput{"ClassAndFile",
                 nullptr,
                 {"--class", "TForm1", "{file}", "-o", "{out}"},
                 "either --class NAME or a definition file"},
        BadInput{
            "UnknownOption", nullptr, {"--size", "3", "-o", "{out}"}, "unknown option '--size'"},
        BadInput{"OptionWithoutValue", nullptr, {"--class", "TForm1", "-o"}, "-o needs a value"},
        BadInput{"ScaleBelowOne",
                 nullptr,
                 {"--class", "TForm1", "--scale", "0.5", "-o", "{out}"},
                 "--scale '0.5' is not a number from 1 to 4"},
        BadInput{"ScaleNotANumber",
                 nullptr,
                 {"--class", "TForm1", "--scale", "2x", "-o", "{out}"},
                 "--scale '2x' is not a number from 1 to 4"},
        BadInput{"ScaleTwice",
                 nullptr,
                 {"--class", "TForm1", "--scale", "2", "--scale", "2", "-o", "{out}"},
                 "the scale is given twice"},
        BadInput{"DirectoryAsFile", nullptr, {".", "-o", "{out}"}, "is a directory"},
        BadInput{"DialogOfNoTimedMessage",
                 nullptr,
                 {"--class", "TForm1", "--dialog", "Button1", "-o", "{out}"},
                 "the form holds no timed message 'Button1'"},
        BadInput{"DialogWithoutBevelWidth",
                 "object F: TNoteForm\n  object Note: TTimedmsg\n    DelaySecs = '2'\n  "
                 "end\nend\n",
                 {"{file}", "--dialog", "Note", "-o", "{out}"},
                 "Note: '' is not a valid integer value"},
        BadInput{"OutputNotWritable",
                 nullptr,
                 {"--class", "TForm1", "-o", "{out}/none/out.png"},
                 "out.png' as PNG: No such file or directory",
                 1},
        BadInput{"OutputDeviceFull",
                 nullptr,
                 {"--class", "TForm1", "-o", "/dev/full"},
                 "Cannot save '/dev/full' as PNG: No space left on device",
                 1},
        BadInput{"ByteOrderMarkSkipped",
                 "\xEF\xBB\xBFobject F: TForm\n  ClientWidth = 0\nend\n",
                 {"{file}", "-o", "{out}"},
                 "client area is 0 x"},
        BadInput{"DeviceAsFile",
                 nullptr,
                 {"/dev/zero", "-o", "{out}"},
                 "'/dev/zero' is a character device, not a regular file"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace
