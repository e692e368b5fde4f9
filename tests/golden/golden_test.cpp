// Snapshots of the demo's main form, of its two timed dialogs and of timed messages in Arabic,
// Devanagari, Chinese, Japanese and Korean on the offscreen display,
// as a 96 dpi screen and a high-density one at twice the scale show them, compared with the
// PNGs checked in beside this file. After a deliberate change of the
// look, run the test with TIMEDMSG_UPDATE_GOLDEN=1 to write new ones, and look at them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "graphics/bitmap.h"
#include "platform/headless/headlessdisplay.h"
#include "tests/support/tempdir.h"
#include "timedmsg/Themsg.h"
#include "timedmsg/Timedmsg.h"
#include "ui/forms.h"

namespace {

namespace fs = std::filesystem;

// A pixel counts as changed when a channel moves by more than this; a snapshot fails when
// more than one pixel in a thousand changed (glyph edges may shift with the font library).
constexpr int kChannelTolerance = 32;
constexpr double kChangedPixelBudget = 0.001;

bool Updating() {
  const char* value = std::getenv("TIMEDMSG_UPDATE_GOLDEN");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

fs::path GoldenPath(const std::string& name) {
  return fs::path(TIMEDMSG_GOLDEN_DIR) / (name + ".png");
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int ChannelDifference(ui::TColor a, ui::TColor b) {
  return std::max({std::abs(ui::GetRValue(a) - ui::GetRValue(b)),
                   std::abs(ui::GetGValue(a) - ui::GetGValue(b)),
                   std::abs(ui::GetBValue(a) - ui::GetBValue(b))});
}

// Compares the window's image with its golden PNG, or writes the PNG when updating. On a
// mismatch the snapshot and a map of the changed pixels (red) stay in a temporary folder
// of the run's own.
void ExpectMatchesGolden(const platform::HeadlessDisplay& display, platform::WindowId window,
                         const std::string& name) {
  const fs::path golden = GoldenPath(name);
  if (Updating()) {
    display.SavePNG(window, golden.string());
    std::cout << "wrote " << golden.string() << "\n";
    return;
  }
  tests::TempDir dir("golden_" + name);
  const fs::path actualPath = dir / (name + ".actual.png");
  display.SavePNG(window, actualPath.string());
  dir.Keep();  // until the images match
  ui::TBitmap actual;
  actual.LoadFromPNG(ReadFile(actualPath));

  ASSERT_TRUE(fs::exists(golden)) << golden.string()
                                  << " is missing; run with TIMEDMSG_UPDATE_GOLDEN=1 to write it";
  ui::TBitmap expected;
  expected.LoadFromPNG(ReadFile(golden));
  ASSERT_EQ(actual.Width(), expected.Width()) << name << ": snapshot in " << actualPath.string();
  ASSERT_EQ(actual.Height(), expected.Height()) << name << ": snapshot in " << actualPath.string();

  ui::TBitmap changes(actual.Width(), actual.Height());
  changes.Canvas().Draw(0, 0, expected);
  int changed = 0;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (ChannelDifference(actual.Pixel(x, y), expected.Pixel(x, y)) <= kChannelTolerance)
        continue;
      ++changed;
      changes.Canvas().SetPixel(x, y, ui::clRed);
    }
  }
  const int budget = static_cast<int>(actual.Width() * actual.Height() * kChangedPixelBudget);
  dir.Keep(changed > budget);
  if (changed > budget) {
    const fs::path changesPath = dir / (name + ".changes.png");
    changes.SaveToPNG(changesPath.string());
    ADD_FAILURE() << name << ": " << changed << " pixels changed, " << budget
                  << " allowed. Snapshot in " << actualPath.string() << ", changed pixels in "
                  << changesPath.string()
                  << ". If the change is meant, run with TIMEDMSG_UPDATE_GOLDEN=1.";
  }
}

class Golden : public ::testing::Test {
 protected:
  // scale: the display's; its images are named with the suffix.
  explicit Golden(double scale = 1.0, std::string suffix = "") : suffix_(std::move(suffix)) {
    auto display = std::make_unique<platform::HeadlessDisplay>(
        static_cast<int>(1024 * scale), static_cast<int>(768 * scale), scale);
    display_ = display.get();
    app_ = std::make_unique<ui::TApplication>(std::move(display));
    app_->CreateForm(app::Form1);
    app::Form1->Show();
    app_->ProcessMessages();
  }

  platform::HeadlessDisplay& Display() { return *display_; }
  const std::string& Suffix() const { return suffix_; }

  // The dialog windows as they first stood painted, in the order they were shown.
  const std::vector<platform::WindowId>& ShowBothDialogs() {
    // Idle comes after the paint cycle, while the dialog waits for its timer.
    Display().OnIdle([this] {
      for (ui::TForm* form : app_->Forms()) {
        if (dynamic_cast<timedmsg::Tmsgbox*>(form) == nullptr) continue;
        platform::WindowId window = form->WindowHandle();
        if (std::find(dialogs.begin(), dialogs.end(), window) != dialogs.end()) continue;
        dialogs.push_back(window);
        ExpectMatchesGolden(Display(), window, "dialog" + std::to_string(dialogs.size()) + suffix_);
      }
    });
    app::Form1->Timedmsg1->Execute();
    app::Form1->Timedmsg2->Execute();
    return dialogs;
  }

  // A timed message that fits its texts, as the command shows one, in another script.
  void ExpectMessageMatches(const std::string& name, const std::string& title,
                            const std::string& comments) {
    timedmsg::TTimedmsg message(nullptr);
    message.SetCaption("Message");
    message.SetMSGTitle(title);
    message.SetComments(comments);
    message.SetComments2("Extended Message");
    message.SetDelaySecs("6");
    message.SetBevelWidth("2");
    message.SetFitToMessage(true);
    pending_ = name + suffix_;
    message.Execute();
    EXPECT_TRUE(pending_.empty()) << name << " was not seen";
  }

  void ExpectScriptsMatch() {
    Display().OnIdle([this] {
      for (ui::TForm* form : app_->Forms()) {
        if (pending_.empty() || dynamic_cast<timedmsg::Tmsgbox*>(form) == nullptr) continue;
        ExpectMatchesGolden(Display(), form->WindowHandle(), pending_);
        pending_.clear();
      }
    });
    ExpectMessageMatches("message-arabic", "تم النسخ الاحتياطي",
                         "مرحبا بالعالم\nBuild 42 — تم بنجاح، والملفات محفوظة في المجلد");
    ExpectMessageMatches("message-devanagari", "बैकअप पूरा हुआ", "नमस्ते दुनिया\nआपकी फ़ाइलें सुरक्षित हैं।");
    ExpectMessageMatches(
        "message-cjk", "你好，世界",
        "こんにちは世界。ファイルを保存しました。\n안녕하세요, 파일이 저장되었습니다.");
  }

 private:
  std::string suffix_;
  std::string pending_;  // the name of the message dialog to compare when it shows
  std::vector<platform::WindowId> dialogs;
  platform::HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<ui::TApplication> app_;
};

TEST_F(Golden, MainForm) {
  ExpectMatchesGolden(Display(), app::Form1->WindowHandle(), "mainform");
}

TEST_F(Golden, FirstAndSecondDialog) {
  EXPECT_EQ(ShowBothDialogs().size(), 2u);
}

TEST_F(Golden, MessagesInOtherScripts) {
  ExpectScriptsMatch();
}

class GoldenAtScale2 : public Golden {
 protected:
  GoldenAtScale2() : Golden(2.0, "-scale2") {}
};

TEST_F(GoldenAtScale2, MainForm) {
  ExpectMatchesGolden(Display(), app::Form1->WindowHandle(), "mainform" + Suffix());
}

TEST_F(GoldenAtScale2, FirstAndSecondDialog) {
  EXPECT_EQ(ShowBothDialogs().size(), 2u);
}

TEST_F(GoldenAtScale2, MessagesInOtherScripts) {
  ExpectScriptsMatch();
}

}  // namespace
