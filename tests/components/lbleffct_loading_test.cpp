// The effect label's constructor font (Times New Roman, 20 points) is measured only when
// nothing replaces it: read from a definition, the label is fitted once, in its final font.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/classbuilder.h"
#include "core/streaming.h"
#include "labels/LblEffct.h"
#include "tests/support/facerequests.h"
#include "tests/support/ui_fixture.h"

namespace {

using labels::TLabelEffect;
using LabelLoading = uitest::UiTest;

// A component whose constructor makes an effect label of its owner's, as a helper of a
// form would: made while that owner is loading, the label has no Loaded of its own.
class TTitleMaker : public core::TComponent {
 public:
  explicit TTitleMaker(core::TComponent* owner)
      : TComponent(owner), title(new TLabelEffect(owner)) {
    title->SetCaption("Made");
  }
  static const core::TClassInfo& StaticClassInfo() {
    static const core::TClassInfo& info =
        core::ClassBuilder<TTitleMaker, core::TComponent>("TTitleMaker").Build();
    return info;
  }
  TLabelEffect* title;
};
const bool kRegistered = core::RegisterClass<TTitleMaker>();

std::unique_ptr<core::TComponent> Read(ui::TApplication& app, const std::string& label) {
  return core::ReadNewComponent(
      "object Probe: TForm\n  object Title: TLabelEffect\n" + label + "  end\nend\n", "probe.dfm",
      &app);
}

ui::TRect BoundsOf(core::TComponent& form) {
  return static_cast<TLabelEffect*>(form.FindComponent("Title"))->BoundsRect();
}

// A label made in code at (4, 8) with this caption and, unless empty, this font.
ui::TRect CodeMade(const std::string& caption, const std::string& font = "", int height = 0) {
  TLabelEffect label(nullptr);
  label.SetLeft(4);
  label.SetTop(8);
  label.SetCaption(caption);
  if (!font.empty()) {
    label.Font().SetName(font);
    label.Font().SetHeight(height);
  }
  return label.BoundsRect();
}

TEST_F(LabelLoading, ACodeMadeLabelHasTheSizeOfItsCaptionInItsOwnFont) {
  TLabelEffect label(nullptr);
  EXPECT_EQ(label.Width(), 0);
  EXPECT_EQ(label.Height(), 30);
  label.SetCaption("Effect");
  EXPECT_EQ(label.Width(), 67);
  EXPECT_EQ(label.Height(), 30);
}

TEST_F(LabelLoading, ReadFromADefinitionOnlyTheFontItEndsWithIsEverMeasured) {
  struct Case {
    const char* name;
    const char* values;
    const char* measured;  // the one font measured, or nullptr for none
    ui::TRect bounds;
  };
  const Case cases[] = {
      // The size stored with it is kept, as the writer always stores one: nothing to measure.
      {"stored size",
       "    Left = 4\n    Top = 8\n    Width = 120\n    Height = 20\n    Caption = 'Effect'\n"
       "    Font.Height = -16\n    Font.Name = 'Arial'\n",
       nullptr, ui::Rect(4, 8, 124, 28)},
      {"no size",
       "    Left = 4\n    Top = 8\n    Caption = 'Effect'\n    Font.Height = -16\n"
       "    Font.Name = 'Arial'\n",
       "Arial -16 400", CodeMade("Effect", "Arial", -16)},
      // Only the width stored: the height is fitted.
      {"width only",
       "    Left = 4\n    Top = 8\n    Width = 120\n    Caption = 'Effect'\n"
       "    Font.Height = -16\n    Font.Name = 'Arial'\n",
       "Arial -16 400", ui::Rect(4, 8, 124, CodeMade("Effect", "Arial", -16).Bottom)},
      {"constructor font kept", "    Left = 4\n    Top = 8\n    Caption = 'Effect'\n",
       "Times New Roman -27 400", CodeMade("Effect")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<core::TComponent> form;
    uitest::FaceRequests requests;
    form = Read(App(), c.values);
    if (c.measured != nullptr) {
      ASSERT_FALSE(requests.List().empty());
      for (const std::string& r : requests.List())
        EXPECT_EQ(r, c.measured);
    } else {
      EXPECT_TRUE(requests.List().empty()) << requests.List().front();
    }
    EXPECT_EQ(BoundsOf(*form), c.bounds);
  }
}

TEST_F(LabelLoading, ALabelMadeByAComponentBeingReadIsFittedAsInCode) {
  auto form = core::ReadNewComponent(
      "object Probe: TForm\n  object Maker: TTitleMaker\n  end\nend\n", "probe.dfm", &App());
  auto* maker = static_cast<TTitleMaker*>(form->FindComponent("Maker"));
  ASSERT_NE(maker, nullptr);
  TLabelEffect label(nullptr);
  label.SetCaption("Made");
  EXPECT_EQ(maker->title->BoundsRect(), label.BoundsRect());
  EXPECT_FALSE(maker->title->IsLoading());
}

}  // namespace
