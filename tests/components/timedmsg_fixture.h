#pragma once
// Timed dialogs and message boxes on the offscreen display, noted as they are shown.

#include <gtest/gtest.h>

#include <map>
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
  int clientWidth = 0;
  int clientHeight = 0;
  // The labels' places on the panel, in the dialog's client coordinates.
  ui::TRect titleBounds, commentsBounds, extraBounds;
};

// The dialog as it is now, shown on display.
inline ShownDialog Snapshot(const timedmsg::Tmsgbox& dialog,
                            const platform::HeadlessDisplay& display) {
  ShownDialog d;
  d.window = dialog.WindowHandle();
  d.hints = display.Hints(d.window);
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
  d.clientWidth = dialog.ClientWidth();
  d.clientHeight = dialog.ClientHeight();
  const ui::TRect panel = dialog.msgpanel->BoundsRect();
  auto onDialog = [&panel](const ui::TControl& c) {
    ui::TRect r = c.BoundsRect();
    ui::OffsetRect(r, panel.Left, panel.Top);
    return r;
  };
  d.titleBounds = onDialog(*dialog.MsgTitle);
  d.commentsBounds = onDialog(*dialog.Comments);
  d.extraBounds = onDialog(*dialog.Extracomments);
  return d;
}

// Notes every message box and timed dialog a display shows, as it is shown and hidden,
// and answers each message box with Enter. It looks among the forms of the application
// object of the moment, so it may be attached before there is one; what it noted stays
// when the display is gone. It must outlive the forms the display shows.
class ShownRecorder {
 public:
  explicit ShownRecorder(platform::HeadlessDisplay& display) : display_(display) {
    display.OnShown([this](platform::WindowId window) { Record(window); });
    display.OnHidden([this](platform::WindowId window) { hiddenAt_[window] = display_.Now(); });
  }
  ShownRecorder(const ShownRecorder&) = delete;
  ShownRecorder& operator=(const ShownRecorder&) = delete;

  // What was shown, in order: "message: <text>" or "dialog: <caption>".
  std::vector<std::string> shown;
  std::vector<ShownDialog> dialogs;

  // How long the window stayed shown.
  platform::Time ShownFor(platform::WindowId window) const {
    const auto shownAt = shownAt_.find(window);
    const auto hiddenAt = hiddenAt_.find(window);
    if (shownAt == shownAt_.end() || hiddenAt == hiddenAt_.end()) {
      ADD_FAILURE() << "window " << window << " was never shown and hidden";
      return {};
    }
    return hiddenAt->second - shownAt->second;
  }

 private:
  void Record(platform::WindowId window) {
    shownAt_[window] = display_.Now();
    if (ui::Application == nullptr) return;
    for (ui::TForm* form : ui::Application->Forms()) {
      if (form->WindowHandle() != window) continue;
      if (auto* box = dynamic_cast<ui::TMessageForm*>(form)) {
        shown.push_back("message: " + box->Message()->Caption());
        display_.PressKey(window, platform::kKeyReturn);
      } else if (auto* dialog = dynamic_cast<timedmsg::Tmsgbox*>(form)) {
        shown.push_back("dialog: " + dialog->Caption());
        dialogs.push_back(Snapshot(*dialog, display_));
      }
    }
  }

  platform::HeadlessDisplay& display_;
  std::map<platform::WindowId, platform::Time> shownAt_;
  std::map<platform::WindowId, platform::Time> hiddenAt_;
};

// The application object on the offscreen display, with a recorder of what it shows.
class TimedmsgTest : public ::testing::Test {
 protected:
  platform::HeadlessDisplay& Display() { return *display_; }
  ui::TApplication& App() { return *app_; }
  platform::Time ShownFor(platform::WindowId window) const { return recorder_.ShownFor(window); }

 private:
  std::unique_ptr<platform::HeadlessDisplay> owned_ =
      std::make_unique<platform::HeadlessDisplay>(1024, 768);
  platform::HeadlessDisplay* display_ = owned_.get();
  // Before the application, whose forms are hidden as it goes.
  ShownRecorder recorder_{*display_};
  std::unique_ptr<ui::TApplication> app_ = std::make_unique<ui::TApplication>(std::move(owned_));

 protected:
  std::vector<std::string>& shown = recorder_.shown;
  std::vector<ShownDialog>& dialogs = recorder_.dialogs;
};

}  // namespace timedmsgtest
