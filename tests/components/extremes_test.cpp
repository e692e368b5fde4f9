// Form definitions as a hostile author would write them, with values at and past the range of
// positions and sizes: each is refused with the reader's one line naming the property and the
// range, or drawn, quickly, the way a near definition with the same visible part is. What is
// drawn is written, and the written definition reads back to the same text and picture.
// Setters refuse the same values with ERangeError.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/streaming.h"
#include "core/sysutils.h"
#include "graphics/bitmap.h"
#include "graphics/font.h"
#include "labels/Label3dB.h"
#include "labels/LblEffct.h"
#include "platform/headless/headlessdisplay.h"
#include "tests/support/tempdir.h"
#include "tools/formview/formloader.h"
#include "tools/formview/formview.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

// A 200 x 100 form holding one component of the given class and lines.
std::string FormWith(const std::string& object, const std::string& lines) {
  return "object F: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n  object C: " + object +
         "\n" + lines + "  end\nend\n";
}

// A 200 x 100 form holding `count` panels aligned to `align`, each `size` pixels thick.
std::string AlignedPanels(int count, const std::string& align, int size) {
  // The alignment stretches a panel the other way, so just its thickness is given. Anything but
  // alTop takes Width, which fits alLeft, the other alignment the table uses.
  const std::string thickness = align == "alTop" ? "Height" : "Width";
  std::string text = "object F: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n";
  for (int i = 0; i < count; ++i) {
    // Numbered names, P0, P1 and so on, keep the panels distinct: a name already taken is refused,
    // as the case of the child renamed to F shows.
    text += "  object P" + std::to_string(i) + ": TPanel\n    Align = " + align + "\n    " +
            thickness + " = " + std::to_string(size) + "\n  end\n";
  }
  return text + "end\n";
}

// Two digits a byte, high half first, as the braces of a binary property expect: 0x89 becomes 89
// and 0x0A becomes 0A.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The signature and header of a PNG image claiming 16000 x 16000 pixels: the size check comes
// before any decoding, so nothing more is needed.
std::string HugeGlyph() {
  // A PNG holds its width and height as four bytes each, highest first, so 0, 0, 0x3E, 0x80 is
  // 0x3E80, or 16000, and it stands here twice. The 13 before IHDR is the length of that chunk's
  // data, which the two sizes open. No pixel data follows.
  std::vector<std::uint8_t> png = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                                   13,   'I',  'H', 'D', 'R',  0,    0,    0x3E, 0x80, 0, 0,
                                   0x3E, 0x80, 8,   6,   0,    0,    0,    0,    0,    0, 0};
  // The opening brace ends one line and the digits fill the next, yet the refusal is expected at
  // 5:5, where the name Glyph.Data begins, since it is the setting of the property that fails and
  // not the reading of its text.
  return "    Glyph.Data = {\n      " + Hex(png) + "}\n";
}

// One row of the table. A non-empty error means the text must be refused, and alike and written
// then go unused. An empty error means it must be drawn; an empty alike skips the comparison with
// a near definition, and an empty written passes trivially, since an empty string is found in any
// text.
struct Definition {
  const char* name;
  std::string text;
  // Refused: the end of the one error line (after formview's name and the file's name).
  std::string error;
  // Drawn: a definition that draws the same picture, if any.
  std::string alike = {};
  // Drawn: a line its written definition holds, if any.
  std::string written = {};
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's short name and
// not its members, one of which holds 100,000 letters.
std::ostream& operator<<(std::ostream& out, const Definition& d) {
  return out << d.name;
}

// A value the reader refuses is reported at the value, and one a setter refuses at the property's
// name, column 5. Drawn rows rely on clipping: a button 1000 wide leaves the 200-pixel form just
// as one 1000000 wide does, so both show the same part. Font.Size 900000 at 96 pixels per inch is
// 900000 * 96 / 72 = 1200000, past the range though the size itself is within it. Of the aligned
// panels the first fills the form, and later ones start at 1000000, where no pixel shows them.
const Definition kDefinitions[] = {
    {"the button that never finished painting", FormWith("TButton", "    Width = 2147483647\n"),
     ":5:13: value 2147483647 is out of range for Width (-1000000..1000000)"},
    {"a button a billion pixels wide", FormWith("TButton", "    Width = 1000000000\n"),
     ":5:13: value 1000000000 is out of range for Width (-1000000..1000000)"},
    {"a button as wide as the range", FormWith("TButton", "    Width = 1000000\n"), "",
     FormWith("TButton", "    Width = 1000\n")},
    {"a bitmap button at the height of the range",
     FormWith("TBitBtn", "    Caption = 'Go'\n    Height = 1000000\n"), "",
     FormWith("TBitBtn", "    Caption = 'Go'\n    Height = 1000\n")},
    {"a bitmap button of the tallest height", FormWith("TBitBtn", "    Height = 2147483647\n"),
     ":5:14: value 2147483647 is out of range for Height (-1000000..1000000)"},
    {"a panel of the widest width", FormWith("TPanel", "    Width = 2147483647\n"),
     ":5:13: value 2147483647 is out of range for Width (-1000000..1000000)"},
    {"a panel as wide as the range",
     FormWith("TPanel", "    Caption = 'Panel'\n    Width = 1000000\n    BevelWidth = 3\n"), "",
     FormWith("TPanel", "    Caption = 'Panel'\n    Width = 1000\n    BevelWidth = 3\n")},
    {"a control at the farthest left", FormWith("TButton", "    Left = 2147483647\n"),
     ":5:12: value 2147483647 is out of range for Left (-1000000..1000000)"},
    {"a control at the farthest top", FormWith("TLabel", "    Top = -2147483648\n"),
     ":5:11: value -2147483648 is out of range for Top (-1000000..1000000)"},
    {"a control at the end of the range", FormWith("TButton", "    Left = 1000000\n"), "",
     FormWith("TButton", "    Left = 1000\n")},
    {"the widest client width",
     "object F: TForm\n  ClientWidth = 2147483647\n  ClientHeight = 100\nend\n",
     ":2:17: value 2147483647 is out of range for ClientWidth (-1000000..1000000)"},
    {"the tallest client height",
     "object F: TForm\n  ClientWidth = 200\n  ClientHeight = 2147483647\nend\n",
     ":3:18: value 2147483647 is out of range for ClientHeight (-1000000..1000000)"},
    {"a bitmap button's widest margin", FormWith("TBitBtn", "    Margin = 2147483647\n"),
     ":5:14: value 2147483647 is out of range for Margin (-1..1000000)"},
    {"a bitmap button's lowest spacing", FormWith("TBitBtn", "    Spacing = -2147483648\n"),
     ":5:15: value -2147483648 is out of range for Spacing (-1000000..1000000)"},
    {"a bitmap button's margin at the end of the range",
     FormWith("TBitBtn", "    Caption = 'Go'\n    Margin = 1000000\n"), "",
     FormWith("TBitBtn", "    Caption = 'Go'\n    Margin = 1000\n")},
    {"an effect label of the widest width",
     FormWith("TLabelEffect", "    AutoSize = False\n    Caption = 'x'\n    Width = 2147483647\n"),
     ":7:13: value 2147483647 is out of range for Width (-1000000..1000000)"},
    {"an effect label as wide as the range",
     FormWith("TLabelEffect", "    AutoSize = False\n    Caption = 'Wide'\n    Width = 1000000\n"),
     "",
     FormWith("TLabelEffect", "    AutoSize = False\n    Caption = 'Wide'\n    Width = 1000\n")},
    {"a bordered label's tallest font",
     FormWith("TLabel3DBorder", "    Caption = 'x'\n    Font.Height = 2147483647\n"),
     ":6:19: value 2147483647 is out of range for Font.Height (-1000000..1000000)"},
    {"a bordered label's font at the end of the range",
     FormWith("TLabel3DBorder",
              "    BorderStyle = bsRaisedFrame\n    Caption = 'x'\n    Font.Height = 1000000\n"),
     "",
     FormWith("TLabel3DBorder",
              "    BorderStyle = bsRaisedFrame\n    Caption = 'x'\n    Font.Height = 100000\n")},
    {"a font size past the range of heights", FormWith("TLabel", "    Font.Size = 900000\n"),
     ":5:5: cannot set Font.Size: Size 900000 at 96 pixels per inch is a Height of -1200000, "
     "outside -1000000..1000000"},
    {"a glyph of 16000 x 16000 pixels", FormWith("TBitBtn", HugeGlyph()),
     ":5:5: cannot set Glyph.Data: The PNG image is 16000 x 16000 pixels; a bitmap reads at "
     "most 16777216 pixels (4096 x 4096) and 32767 on a side"},
    {"a child renamed to its form's name", FormWith("TButton", "    Name = 'F'\n"),
     ":5:5: cannot set Name: A component named F already exists"},
    {"a font of no name", FormWith("TLabel", "    Caption = 'Face'\n    Font.Name = ''\n"), "", "",
     "    Font.Name = ''\n"},
    {"an identifier of 100,000 letters",
     FormWith("TPanel", "    Align = " + std::string(100000, 'a') + "\n"),
     ":5:13: '" + std::string(80, 'a') +
         "\u2026' is not a value of TAlign (alNone, alTop, alBottom, alLeft, alRight, alClient)"},
    // Aligned one after another, controls end at the end of the range, not past it.
    {"three top-aligned panels as tall as the range", AlignedPanels(3, "alTop", 1000000), "",
     AlignedPanels(1, "alTop", 1000), "    Top = 1000000\n"},
    {"2,148 top-aligned panels as tall as the range", AlignedPanels(2148, "alTop", 1000000), "",
     AlignedPanels(1, "alTop", 1000), "    Top = 1000000\n"},
    {"2,148 left-aligned panels as wide as the range", AlignedPanels(2148, "alLeft", 1000000), "",
     AlignedPanels(1, "alLeft", 1000), "    Left = 1000000\n"},
};

// Each definition goes two ways: through RunFormView, as the command would take it, for the exit
// code, the error line and the image, and through CreateFormFromText and WriteComponent for the
// text the writer gives.
class ExtremeDefinition : public ::testing::TestWithParam<Definition> {
 protected:
  // A folder of each case's own: ctest runs the cases side by side, and other runs too.
  ExtremeDefinition()
      : dir_("extremes_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) {}

  // The bytes in png are empty when the run left no image, because reading a file that did not
  // open yields nothing.
  struct Outcome {
    int code;
    std::string errors;
    std::vector<std::uint8_t> png;
  };

  // The name picks both files, so the runs of one case, extreme, near and written, stay apart in
  // the shared folder and no run can pick up another's image.
  Outcome Render(const std::string& name, const std::string& text) const {
    const std::string file = dir_ / (name + ".dfm");
    const std::string image = dir_ / (name + ".png");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before RunFormView reads it. A named stream would need closing first.
    std::ofstream(file, std::ios::binary) << text;
    std::vector<std::string> args{file, "-o", image};
    std::ostringstream out, errors;
    // Braces evaluate their items from left to right, so the run is over before errors.str() is
    // taken. Passed as function arguments, the two would have no such order and the text could be
    // empty.
    Outcome outcome{formview::RunFormView(args, out, errors), errors.str(), {}};
    std::ifstream in(image, std::ios::binary);
    outcome.png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
  }

  // The definition the writer gives for the form the text reads to.
  static std::string Written(const std::string& text) {
    // Each call gets an application and display of its own, so no form of an earlier call can
    // affect names or layout. The application lives until the text has been made, as the form is
    // created with it.
    ui::TApplication application(std::make_unique<platform::HeadlessDisplay>());
    return core::WriteComponent(formview::CreateFormFromText(text, "extreme.dfm", &application));
  }

  // Gives the number of pixels that differ, or -1 for images of different sizes; callers compare
  // with 0, so either result fails the test.
  static int DifferingPixels(const Outcome& a, const Outcome& b) {
    ui::TBitmap first, second;
    first.LoadFromPNG(a.png);
    second.LoadFromPNG(b.png);
    // The loops run over the first image's size, so this return also keeps them from asking the
    // second for pixels it lacks.
    if (first.Width() != second.Width() || first.Height() != second.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < first.Height(); ++y) {
      for (int x = 0; x < first.Width(); ++x)
        differing += first.Pixel(x, y) != second.Pixel(x, y) ? 1 : 0;
    }
    return differing;
  }

  tests::TempDir dir_;
};

// A refused row ends after its error is checked. A drawn one is compared with its near definition,
// then written, read, written again and drawn from the written text.
TEST_P(ExtremeDefinition, IsRefusedByNameAndRangeOrDrawnAsANearOne) {
  const Definition& d = GetParam();
  Outcome run = Render("extreme", d.text);
  if (!d.error.empty()) {
    EXPECT_EQ(run.code, 2);
    // The division binds tighter than the plus, so the file's path is built first and then joined
    // to the prefix.
    const std::string prefix = "formview: " + dir_ / "extreme.dfm";
    // The whole output is compared, so a second line, or a word more on the first, fails as well.
    EXPECT_EQ(run.errors, prefix + d.error + "\n");
    return;
  }
  // Stops the test here, since the comparisons below would otherwise load an image that was not
  // written.
  ASSERT_EQ(run.code, 0) << run.errors;
  if (!d.alike.empty()) {
    Outcome near = Render("near", d.alike);
    ASSERT_EQ(near.code, 0) << near.errors;
    EXPECT_EQ(DifferingPixels(run, near), 0) << "unlike the near definition";
  }
  const std::string written = Written(d.text);
  EXPECT_NE(written.find(d.written), std::string::npos) << written;
  // The written text must be a fixed point: reading it and writing it once more changes nothing. A
  // property lost or altered on the way would show as a difference in the text even where no pixel
  // shows it.
  EXPECT_EQ(Written(written), written);
  Outcome again = Render("written", written);
  ASSERT_EQ(again.code, 0) << again.errors;
  EXPECT_EQ(DifferingPixels(run, again), 0) << "unlike its written definition";
}

// With no name generator the cases are numbered from 0 in table order, so a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ExtremeDefinition, ::testing::ValuesIn(kDefinitions));

// The setters refuse what the reader refuses, with ERangeError naming the property and the
// range, and leave the value as it was.
TEST(ExtremeSetters, RefuseValuesPastTheRangeByName) {
  // No application is needed for the setters. The button and label are created with the form as
  // owner, so nothing here deletes them.
  ui::TForm form(nullptr);
  auto* button = new ui::TBitBtn(&form);
  button->SetParent(&form);
  auto* label = new labels::TLabel3DBorder(&form);
  label->SetParent(&form);
  struct Case {
    const char* message;
    std::function<void()> set;
  };
  // The functions capture by reference and run in the loop below, while the form and its controls
  // still exist. Besides the ends of int, -1000001 and 1000001 lie one step outside the range. The
  // font's setter says Height, where the reader says Font.Height for the same property.
  const Case cases[] = {
      {"Left must lie in -1000000..1000000, not 2147483647", [&] { button->SetLeft(INT32_MAX); }},
      {"Top must lie in -1000000..1000000, not -1000001", [&] { button->SetTop(-1000001); }},
      {"Width must lie in -1000000..1000000, not 2147483647", [&] { button->SetWidth(INT32_MAX); }},
      {"Height must lie in -1000000..1000000, not -2147483648",
       [&] { label->SetHeight(INT32_MIN); }},
      {"Width must lie in -1000000..1000000, not 1000001",
       [&] { button->SetBounds(0, 0, 1000001, 10); }},
      {"ClientWidth must lie in -1000000..1000000, not 2147483647",
       [&] { form.SetClientWidth(INT32_MAX); }},
      {"ClientHeight must lie in -1000000..1000000, not 2147483647",
       [&] { form.SetClientHeight(INT32_MAX); }},
      {"Margin must lie in -1..1000000, not 2147483647", [&] { button->SetMargin(INT32_MAX); }},
      {"Spacing must lie in -1000000..1000000, not -2147483648",
       [&] { button->SetSpacing(INT32_MIN); }},
      {"Height must lie in -1000000..1000000, not 2147483647",
       [&] { label->Font().SetHeight(INT32_MAX); }},
  };
  // Taken before the first refusal and compared after the last. A SetBounds refused for its width
  // must not have applied its height of 10 either.
  const ui::TRect bounds = button->BoundsRect();
  for (const Case& c : cases) {
    try {
      c.set();
      // Reached just when the setter returns. An exception of another type is not caught here, and
      // GoogleTest reports it as a failure.
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const core::ERangeError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_EQ(button->BoundsRect(), bounds);
  // These are the values a new TBitBtn starts with; the refused 2147483647 and the lowest int have
  // left no trace.
  EXPECT_EQ(button->Margin(), -1);
  EXPECT_EQ(button->Spacing(), 4);

  // The ends of the range are values like any other.
  button->SetBounds(-1000000, 1000000, 1000000, 1000000);
  // Range limits apply to the position and size, not to the far edges: -1000000 + 1000000 puts the
  // right edge at 0, and 1000000 + 1000000 puts the bottom at 2000000, twice the limit.
  EXPECT_EQ(button->BoundsRect(), ui::Rect(-1000000, 1000000, 0, 2000000));
  form.SetClientWidth(1000000);
  // A frame would add to the client width, so a client at the very end of the range must still
  // leave the outer width within it.
  EXPECT_LE(form.Width(), 1000000);
}

}  // namespace
