// A form repaints what was marked, and only that, into the window: each pixel as a paint
// of the whole form has it, at every scale, with or without a display that takes parts.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/devicepixels.h"
#include "platform/headless/headlessdisplay.h"
#include "tests/support/protocol.h"
#include "tests/support/ui_fixture.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

using uitest::UiTest;

// Diagonal stripes whose phase changes without repainting, as a control that forgets to
// say it changed would: what shows of the change is what the form repainted.
class Stripes : public ui::TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int phase = 0;

 protected:
  void Paint() override {
    Canvas().Pen().SetColor(ui::clMaroon);
    for (int d = phase % 7; d < Width() + Height(); d += 7) {
      Canvas().MoveTo(d, 0);
      Canvas().LineTo(d - Height(), Height());
    }
  }
};

std::uint32_t At(const platform::ImageView& image, int x, int y) {
  return image.pixels[static_cast<std::ptrdiff_t>(y) * image.stride / 4 + x] & 0xFFFFFFu;
}

// The first pixel inside (or outside) `area` where the two images differ, or "".
std::string FirstDifference(const platform::ImageView& a, const platform::ImageView& b,
                            const platform::Rect& area, bool inside) {
  if (a.width != b.width || a.height != b.height) return "the sizes differ";
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const bool in =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (in == inside && At(a, x, y) != At(b, x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return "";
}

platform::Rect DeviceArea(const ui::TRect& area, double scale) {
  const int left = ui::DeviceEdge(area.Left, scale);
  const int top = ui::DeviceEdge(area.Top, scale);
  return {left, top, ui::DeviceEdge(area.Right, scale) - left,
          ui::DeviceEdge(area.Bottom, scale) - top};
}

// A form with a bit of everything, stripes beneath.
ui::TForm* Populate(ui::TForm* form, Stripes*& stripes) {
  stripes = new Stripes(form);
  stripes->SetParent(form);
  stripes->SetBounds(0, 0, form->ClientWidth(), form->ClientHeight());
  auto* panel = new ui::TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 140, 50);
  panel->SetBevelOuter(ui::TPanelBevel::bvLowered);
  panel->SetCaption("Panel Wq");
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetBounds(20, 80, 90, 16);
  label->SetCaption("A label, jagged");
  auto* button = new ui::TButton(form);
  button->SetParent(form);
  button->SetBounds(130, 100, 75, 23);
  button->SetCaption("&Press");
  return form;
}

class Repaint : public UiTest, public ::testing::WithParamInterface<double> {
 protected:
  Repaint() : UiTest(GetParam()) {}
};

TEST_P(Repaint, ShowsExactlyTheMarkedAreaAsTheWholeFormPaintsIt) {
  const double scale = GetParam();
  Stripes* stripes = nullptr;
  ui::TForm* form = Populate(ShownForm(240, 140), stripes);
  App().ProcessMessages();
  const platform::WindowId window = form->WindowHandle();
  ASSERT_EQ(FirstDifference(Display().Image(window), form->Image().View(), {}, false), "");
  EXPECT_EQ(Display().LastPresented(window), DeviceArea(ui::Rect(0, 0, 240, 140), scale));

  // Areas with edges through text, bevels and stripes, at odd places.
  const ui::TRect areas[] = {ui::Rect(0, 0, 1, 1),       ui::Rect(3, 5, 50, 17),
                             ui::Rect(11, 11, 149, 59),  ui::Rect(99, 40, 173, 101),
                             ui::Rect(0, 139, 240, 140), ui::Rect(237, 0, 240, 140),
                             ui::Rect(21, 81, 22, 95),   ui::Rect(131, 101, 204, 122)};
  for (const ui::TRect& area : areas) {
    SCOPED_TRACE("area " + std::to_string(area.Left) + ", " + std::to_string(area.Top) + ", " +
                 std::to_string(area.Right) + ", " + std::to_string(area.Bottom));
    const platform::WindowImage before(Display().Image(window));
    ++stripes->phase;
    uitest::HostOf(*form).InvalidateArea(area);
    App().ProcessMessages();
    const platform::Rect device = DeviceArea(area, scale);
    EXPECT_EQ(Display().LastPresented(window), device);
    const platform::ImageView shown = Display().Image(window);
    EXPECT_EQ(FirstDifference(shown, form->Image().View(), device, true), "");
    // Outside, the window keeps its old pixels; the whole form shows the change there.
    EXPECT_EQ(FirstDifference(shown, before.View(), device, false), "");
    EXPECT_NE(FirstDifference(shown, form->Image().View(), device, false), "");
  }

  // A new size repaints and presents the whole.
  Display().Resize(window, ui::DeviceEdge(250, scale), ui::DeviceEdge(150, scale));
  App().ProcessMessages();
  EXPECT_EQ(Display().LastPresented(window), DeviceArea(ui::Rect(0, 0, 250, 150), scale));
  EXPECT_EQ(FirstDifference(Display().Image(window), form->Image().View(), {}, false), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, Repaint, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                           return "At" + std::to_string(static_cast<int>(info.param * 100));
                         });

// An offscreen display that, like one of another maker, takes only whole images.
class WholeImagesOnly : public platform::HeadlessDisplay {
 public:
  using HeadlessDisplay::HeadlessDisplay;
  bool PresentPart(platform::WindowId, const platform::ImageView&, platform::Point) override {
    ++refused;
    return false;
  }
  int refused = 0;
};

TEST(RepaintOnWholeImages, PresentsTheWholeImageSayingWhatChanged) {
  auto owned = std::make_unique<WholeImagesOnly>(1024, 768, 1.5);
  WholeImagesOnly& display = *owned;
  ui::TApplication app(std::move(owned));
  auto* form = new ui::TForm(&app);
  form->SetClientWidth(200);
  form->SetClientHeight(100);
  Stripes* stripes = nullptr;
  Populate(form, stripes);
  form->Show();
  app.ProcessMessages();
  const platform::WindowId window = form->WindowHandle();
  ++stripes->phase;
  uitest::HostOf(*form).InvalidateArea(ui::Rect(15, 7, 61, 33));
  app.ProcessMessages();
  EXPECT_EQ(display.refused, 1);
  const platform::Rect device = DeviceArea(ui::Rect(15, 7, 61, 33), 1.5);
  EXPECT_EQ(display.LastPresented(window), device);
  EXPECT_EQ(FirstDifference(display.Image(window), form->Image().View(), device, true), "");
}

}  // namespace
