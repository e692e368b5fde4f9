#pragma once
// TTimedmsg: a non-visual component that shows a modal, stay-on-top, screen-centred
// message dialog which closes itself when its delay runs out. A form holds it and
// configures it through published properties; Execute builds the dialog from them,
// shows it and frees it again.

#include <string>

#include "core/classes.h"
#include "core/typinfo.h"
#include "graphics/font.h"
#include "ui/extctrls.h"

namespace timedmsg {

class Tmsgbox;

class TTimedmsg : public core::TComponent {
 public:
  // Texts start empty, except in a form designer, which gets example texts.
  explicit TTimedmsg(core::TComponent* owner);
  static const core::TClassInfo& StaticClassInfo();

  // Shows the dialog modally and returns once it has closed and been freed: true when
  // it closed with mrOk, which its own ways of closing never give. Delays that are 0,
  // empty, negative or above 60 seconds are reported in a message box and replaced by
  // 6 seconds. Raises core::EConvertError when DelaySecs or BevelWidth is not an
  // integer; the dialog is then not shown.
  bool Execute();

  const std::string& About() const { return about_; }
  void SetAbout(const std::string& value) { about_ = value; }
  // The dialog's comment line.
  const std::string& Comments() const { return comments_; }
  void SetComments(const std::string& value) { comments_ = value; }
  // The dialog's window caption.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  // The dialog's bottom line.
  const std::string& Comments2() const { return comments2_; }
  void SetComments2(const std::string& value) { comments2_ = value; }
  // The dialog's title line, unless UseprogamTitle.
  const std::string& MSGTitle() const { return msgTitle_; }
  void SetMSGTitle(const std::string& value) { msgTitle_ = value; }
  // Whole seconds until the dialog closes, as text; converted by Execute.
  const std::string& DelaySecs() const { return delaySecs_; }
  void SetDelaySecs(const std::string& value) { delaySecs_ = value; }
  // The bevel width of the dialog's panel in pixels, as text; converted by Execute.
  const std::string& BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(const std::string& value) { bevelWidth_ = value; }
  // In a form designer: whether Execute applies the properties at all.
  bool Test() const { return test_; }
  void SetTest(bool value) { test_ = value; }
  ui::TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(ui::TPanelBevel value) { bevelInner_ = value; }
  ui::TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(ui::TPanelBevel value) { bevelOuter_ = value; }
  // The border of the dialog's panel: bsNone or bsSingle (any other style counts as
  // bsSingle).
  ui::TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(ui::TBorderStyle value);
  // The title line's font.
  ui::TFont& Font() { return font_; }
  const ui::TFont& Font() const { return font_; }
  // Copies the font's attributes; the caller keeps its object.
  void SetFont(const ui::TFont& font) { font_.Assign(font); }
  // The title line shows the application's title in place of MSGTitle.
  bool UseprogamTitle() const { return useProgramTitle_; }
  void SetUseprogamTitle(bool value) { useProgramTitle_ = value; }
  // The dialog grows to show the title, Comments and Comments2 whole: as wide as their widest
  // line, up to 60 % of the screen's work area, then wrapped, and as tall as the wrapped
  // comment, up to 80 %; past that the title and the comment's last line end in "…". Never
  // smaller than the stored 269 x 103. Off by default.
  bool FitToMessage() const { return fitToMessage_; }
  void SetFitToMessage(bool value) { fitToMessage_ = value; }

  // How a program shows the message, not stored in a definition. Whether the dialog
  // takes the input focus when shown (true); without it the keys the user types go on
  // to the window that has the focus.
  bool TakesFocus() const { return takesFocus_; }
  void SetTakesFocus(bool value) { takesFocus_ = value; }
  // Whether the dialog's window title counts down the seconds left, "Caption (5)", once a
  // second; without it the program does not wake until the dialog closes.
  bool Countdown() const { return countdown_; }
  void SetCountdown(bool value) { countdown_ = value; }

 protected:
  // Read from a definition, it gets its title's font ready while the program is idle.
  void Loaded() override;

 private:
  // Copies the properties into the dialog's controls and runs the delay checks.
  void Configure(Tmsgbox& dialog) const;

  std::string about_;
  std::string comments_;
  std::string caption_;
  std::string comments2_;
  std::string msgTitle_;
  std::string delaySecs_;
  std::string bevelWidth_;
  bool test_ = false;
  ui::TPanelBevel bevelInner_ = ui::bvNone;
  ui::TPanelBevel bevelOuter_ = ui::bvRaised;
  ui::TBorderStyle borderStyle_ = ui::bsNone;
  ui::TFont font_;
  bool useProgramTitle_ = false;
  bool fitToMessage_ = false;
  bool takesFocus_ = true;
  bool countdown_ = false;
};

}  // namespace timedmsg
