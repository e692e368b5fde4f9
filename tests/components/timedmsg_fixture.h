#pragma once
// The application object on the offscreen display, with a recorder that notes every
// message box and timed dialog as it is shown and answers each message box with Enter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headlessdisplay.h"
#include "timedmsg/Themsg.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"

namespace timedmsgtest {

// A timed dialog as it was when it appeared.
struct ShownDialog {
  platform::WindowId window = platform::kNoWindow;
  platform::WindowHints hints;
  std::string caption;
  std::string title;
  std::string titleFontName;
  int titleFontHeight = 0;
  ui::TColor titleFontColor = 0;
  ui::TFontStyles titleFontStyle;
  std::string comments;
  std::string extraComments;
  ui::TBorderStyle panelBorder = ui::bsNone;
  ui::TPanelBevel bevelInner = ui::bvNone;
  ui::TPanelBevel bevelOuter = ui::bvNone;
  int bevelWidth = 0;
  std::uint32_t interval = 0;
  bool timerRunning = false;
  bool okButtonVisible = true;
  bool isMsgbox = false;  // the global msgbox referred to it
};

class TimedmsgTest : public ::testing::Test {
 protected:
  TimedmsgTest() {
    auto display = std::make_unique<platform::HeadlessDisplay>(1024, 768);
    display_ = display.get();
    app_ = std::make_unique<ui::TApplication>(std::move(display));
    display_->OnShown([this](platform::WindowId window) { Record(window); });
  }

  platform::HeadlessDisplay& Display() { return *display_; }
  ui::TApplication& App() { return *app_; }

  // What was shown, in order: "message: <text>" or "dialog: <caption>".
  std::vector<std::string> shown;
  std::vector<ShownDialog> dialogs;

  // How long the window stayed shown, from the display's log.
  platform::Time ShownFor(platform::WindowId window) const {
    platform::Time shownAt{};
    for (const auto& entry : display_->Log()) {
      if (entry.window != window) continue;
      if (entry.action == platform::WindowLogEntry::Action::Shown) shownAt = entry.time;
      if (entry.action == platform::WindowLogEntry::Action::Hidden) return entry.time - shownAt;
    }
    ADD_FAILURE() << "window " << window << " was never hidden";
    return {};
  }

 private:
  void Record(platform::WindowId window) {
    for (ui::TForm* form : app_->Forms()) {
      if (form->WindowHandle() != window) continue;
      if (auto* box = dynamic_cast<ui::TMessageForm*>(form)) {
        shown.push_back("message: " + box->Message()->Caption());
        display_->PressKey(window, platform::kKeyReturn);
      } else if (auto* dialog = dynamic_cast<timedmsg::Tmsgbox*>(form)) {
        shown.push_back("dialog: " + dialog->Caption());
        dialogs.push_back(Snapshot(*dialog));
      }
    }
  }

  ShownDialog Snapshot(timedmsg::Tmsgbox& dialog) const {
    ShownDialog d;
    d.window = dialog.WindowHandle();
    d.hints = display_->Hints(d.window);
    d.caption = dialog.Caption();
    d.title = dialog.MsgTitle->Caption();
    const ui::TFont& font = dialog.MsgTitle->Font();
    d.titleFontName = font.Name();
    d.titleFontHeight = font.Height();
    d.titleFontColor = font.Color();
    d.titleFontStyle = font.Style();
    d.comments = dialog.Comments->Caption();
    d.extraComments = dialog.Extracomments->Caption();
    d.panelBorder = dialog.msgpanel->BorderStyle();
    d.bevelInner = dialog.msgpanel->BevelInner();
    d.bevelOuter = dialog.msgpanel->BevelOuter();
    d.bevelWidth = dialog.msgpanel->BevelWidth();
    d.interval = dialog.MsgTimer->Interval();
    d.timerRunning = dialog.MsgTimer->Running();
    d.okButtonVisible = dialog.OKButton->Visible();
    d.isMsgbox = &dialog == timedmsg::msgbox;
    return d;
  }

  platform::HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<ui::TApplication> app_;
};

}  // namespace timedmsgtest
