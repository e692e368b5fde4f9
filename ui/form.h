#pragma once
// TForm: a top-level window with a frame, a caption and the controls on it: its published
// state and events, showing and closing, activation. Its working parts sit in its host
// (formhost), which is what its controls and its application talk to: the form keeps its
// title, size and hints and hands them to its window when it is shown (formwindow); it
// paints into its own image and presents that (paintcycle); it routes the display's input
// to its controls (forminput) and keeps the keyboard focus in tab order (formfocus).
// ShowModal runs a nested message loop until ModalResult is set (modalloop). A form belongs
// to the application object that exists when it is made (its site there, formsite).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/set.h"
#include "graphics/graphics.h"
#include "platform/display.h"
#include "ui/wincontrol.h"

namespace ui {

class FormHost;
class ModalLoop;

enum class TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
using enum TFormStyle;

enum class TPosition : std::uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
using enum TPosition;

enum class TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = core::Set<TBorderIcon>;

enum class TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

inline constexpr auto kFormStyleNames = core::MakeEnumTable<TFormStyle>(
    "TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
inline constexpr auto kPositionNames = core::MakeEnumTable<TPosition>(
    "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                  "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
inline constexpr auto kBorderIconNames = core::MakeEnumTable<TBorderIcon>(
    "TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
inline constexpr auto kFormBorderStyleNames = core::MakeEnumTable<TFormBorderStyle>(
    "TFormBorderStyle",
    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});

// The classic desktop's frame around a form's client area, per border style: the
// outer Width and Height are the client size plus these.
struct TFrameMetrics {
  int left = 0;
  int top = 0;  // the caption included
  int right = 0;
  int bottom = 0;
  int Width() const { return left + right; }
  int Height() const { return top + bottom; }
};
TFrameMetrics FrameMetrics(TFormBorderStyle style);

class TForm : public TWinControl {
 public:
  // An empty form. A form class with a definition reads it in its own constructor
  // (ReadDefinition), once its members exist.
  explicit TForm(core::TComponent* owner);
  ~TForm() override;

  static const core::TClassInfo& StaticClassInfo();

  // Width and Height are the outer size; the client area lies inside the frame.
  TRect ClientRect() const override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetClientWidth(int value) override;
  void SetClientHeight(int value) override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  // Recorded by the form designer; this library draws at 96 pixels per inch.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int value) { textHeight_ = value; }
  bool OldCreateOrder() const { return oldCreateOrder_; }
  void SetOldCreateOrder(bool value) { oldCreateOrder_ = value; }

  // Whether showing the form gives it the input focus (the default). A form shown without
  // it, a notification, leaves the user's typing going where it went.
  bool TakesFocus() const { return takesFocus_; }
  void SetTakesFocus(bool value);
  // The title the window shows in place of the caption (the caption with a countdown
  // after it), nullopt for the caption itself. Screen readers still read the caption.
  const std::optional<std::string>& WindowTitle() const { return windowTitle_; }
  void SetWindowTitle(std::optional<std::string> title);

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  // Shown by ShowModal, and not yet hiding.
  bool Modal() const;

  // The control that has the keyboard focus while the form is active.
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* control);
  // Moves the focus to the next (or previous) focusable control in tab order.
  void SelectNext(bool forward);

  void SetVisible(bool visible) override;
  bool Showing() const override;
  // Shows the form, runs a nested message loop until ModalResult is not 0 (or the
  // application terminates: mrCancel), hides the form and returns the result.
  TModalResult ShowModal();
  // A modal form: ModalResult becomes mrCancel. Otherwise OnCloseQuery and OnClose
  // decide; closing the main form terminates the application.
  void Close();
  bool CloseQuery();
  // Frees the form once the event being handled is over.
  void Release();
  // Makes the form's window the active one and tells the form so, as the display's
  // focus would (a form shown modally above it has closed).
  void Activate();

  TCanvas& Canvas() { return ControlCanvas(); }
  // The form's client area as its window shows it after the paints marked so far: painted
  // whole when asked (the form keeps no image while it runs), at the size and scale it was
  // last shown at; empty before it was.
  const TBitmap& Image() const;
  platform::WindowId WindowHandle() const;
  // The window's hints as the display gets them.
  platform::WindowHints Hints() const;

  const TNotifyEvent& OnShow() const { return onShow_; }
  void SetOnShow(TNotifyEvent handler) { onShow_ = std::move(handler); }
  const TNotifyEvent& OnHide() const { return onHide_; }
  void SetOnHide(TNotifyEvent handler) { onHide_ = std::move(handler); }
  const TNotifyEvent& OnCreate() const { return onCreate_; }
  void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
  const TNotifyEvent& OnDestroy() const { return onDestroy_; }
  void SetOnDestroy(TNotifyEvent handler) { onDestroy_ = std::move(handler); }
  const TNotifyEvent& OnActivate() const { return onActivate_; }
  void SetOnActivate(TNotifyEvent handler) { onActivate_ = std::move(handler); }
  const TNotifyEvent& OnDeactivate() const { return onDeactivate_; }
  void SetOnDeactivate(TNotifyEvent handler) { onDeactivate_ = std::move(handler); }
  const TNotifyEvent& OnPaint() const { return onPaint_; }
  void SetOnPaint(TNotifyEvent handler) { onPaint_ = std::move(handler); }
  const TCloseEvent& OnClose() const { return onClose_; }
  void SetOnClose(TCloseEvent handler) { onClose_ = std::move(handler); }
  const TCloseQueryEvent& OnCloseQuery() const { return onCloseQuery_; }
  void SetOnCloseQuery(TCloseQueryEvent handler) { onCloseQuery_ = std::move(handler); }

  // A window of the program, a dialog while shown modally; named by its caption.
  TAccessibleDescription AccessibleDescription() const override;

  void Loaded() override;
  // The writer nests the controls, then the owned components without a parent.
  void GetChildren(const std::function<void(core::TComponent*)>& proc,
                   const core::TComponent* root) const override;

  // The library's own protocol (LibraryKey): the form as its controls, its application
  // and the modal loop see it (ui/formhost.h).
  FormHost& Host(LibraryKey);

 protected:
  // Reads the form definition embedded for this form's class. A derived form calls it
  // in its constructor, after its members exist; its published fields are bound (a
  // definition that leaves one unset is an EReadError) and OnCreate runs.
  void ReadDefinition();

  void Paint() override;
  void TextChanged() override;
  void BoundsChanged(const TRect& old) override;

 private:
  void ShowWindow();
  void HideWindow();
  void DoClose(TCloseAction& action);

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
  bool oldCreateOrder_ = false;
  TModalResult modalResult_ = mrNone;
  bool takesFocus_ = true;
  std::optional<std::string> windowTitle_;
  // While loading: whether the client size was set after the outer size, so that it
  // holds for the border style read later.
  bool clientWidthLast_ = false;
  bool clientHeightLast_ = false;
  int loadedClientWidth_ = 0;
  int loadedClientHeight_ = 0;

  bool showWhenLoaded_ = false;  // the definition said Visible = True
  // The form's working parts and its application's site (internal, hence held apart).
  std::unique_ptr<FormHost> host_;
  ModalLoop* modalLoop_ = nullptr;  // the loop ShowModal runs, on its stack

  TNotifyEvent onShow_;
  TNotifyEvent onHide_;
  TNotifyEvent onCreate_;
  TNotifyEvent onDestroy_;
  TNotifyEvent onActivate_;
  TNotifyEvent onDeactivate_;
  TNotifyEvent onPaint_;
  TCloseEvent onClose_;
  TCloseQueryEvent onCloseQuery_;
};

}  // namespace ui
