#include "ui/form.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/componenttracker.h"
#include "core/identtables.h"
#include "core/scopedflag.h"
#include "core/streaming.h"
#include "ui/application.h"
#include "ui/formfocus.h"
#include "ui/forminput.h"
#include "ui/formwindow.h"
#include "ui/modalloop.h"
#include "ui/paintcycle.h"

namespace ui {

TFrameMetrics FrameMetrics(TFormBorderStyle style) {
  // The classic scheme: a fixed frame of 3 pixels, a sizing frame of 4, a caption bar
  // of 18 pixels with its 1-pixel line below (15 for tool windows).
  switch (style) {
    case bsNone:
      return {0, 0, 0, 0};
    case bsSingle:
    case bsDialog:
      return {3, 22, 3, 3};
    case bsSizeable:
      return {4, 23, 4, 4};
    case bsToolWindow:
      return {3, 19, 3, 3};
    case bsSizeToolWin:
      return {4, 20, 4, 4};
  }
  return {};
}

const core::TClassInfo& TForm::StaticClassInfo() {
  using T = TForm;
  auto sizeable = [](const T& f) {
    return f.BorderStyle() == bsSizeable || f.BorderStyle() == bsSizeToolWin;
  };
  // A fixed frame keeps its client size, unless the form is smaller than its frame and
  // has no client area to keep: then its outer size is what reads back the same.
  auto clientWide = [](const T& f) { return f.Width() >= FrameMetrics(f.BorderStyle()).Width(); };
  auto clientHigh = [](const T& f) { return f.Height() >= FrameMetrics(f.BorderStyle()).Height(); };
  auto fixedWidth = [=](const T& f) { return !sizeable(f) && clientWide(f); };
  auto fixedHeight = [=](const T& f) { return !sizeable(f) && clientHigh(f); };
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TWinControl>("TForm")
          .Publish("Width")
          .StoredWhen([=](const T& f) { return !fixedWidth(f); })
          .Publish("Height")
          .StoredWhen([=](const T& f) { return !fixedHeight(f); })
          .Component("ActiveControl", &T::ActiveControl, &T::SetActiveControl)
          .Set("BorderIcons", &T::BorderIcons, &T::SetBorderIcons, kBorderIconNames,
               TBorderIcons{biSystemMenu, biMinimize, biMaximize})
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, kFormBorderStyleNames,
                bsSizeable)
          .Publish("Caption")
          .Publish("ClientHeight")
          .StoredWhen(fixedHeight)
          .Publish("ClientWidth")
          .StoredWhen(fixedWidth)
          .Publish("Color")
          .Default(clBtnFace)
          .Publish({"Enabled", "Font"})
          .Publish("ParentFont")
          .Default(0)
          .Enum("FormStyle", &T::FormStyle, &T::SetFormStyle, kFormStyleNames, fsNormal)
          .Boolean("KeyPreview", &T::KeyPreview, &T::SetKeyPreview, false)
          .Boolean("OldCreateOrder", &T::OldCreateOrder, &T::SetOldCreateOrder, false)
          .Enum("Position", &T::Position, &T::SetPosition, kPositionNames, poDesigned)
          .Publish({"ShowHint"})
          .Publish("Visible")
          .Default(0)
          .Integer("PixelsPerInch", &T::PixelsPerInch, &T::SetPixelsPerInch, {1, 10000}, 96)
          .AlwaysStored()
          .Integer("TextHeight", &T::TextHeight, &T::SetTextHeight, {0, 10000}, 13)
          .AlwaysStored()
          .Event("OnActivate", &T::OnActivate, &T::SetOnActivate)
          .Publish("OnClick")
          .Event("OnClose", &T::OnClose, &T::SetOnClose)
          .Event("OnCloseQuery", &T::OnCloseQuery, &T::SetOnCloseQuery)
          .Event("OnCreate", &T::OnCreate, &T::SetOnCreate)
          .Publish("OnDblClick")
          .Event("OnDeactivate", &T::OnDeactivate, &T::SetOnDeactivate)
          .Event("OnDestroy", &T::OnDestroy, &T::SetOnDestroy)
          .Event("OnHide", &T::OnHide, &T::SetOnHide)
          .Publish(
              {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Event("OnPaint", &T::OnPaint, &T::SetOnPaint)
          .Event("OnShow", &T::OnShow, &T::SetOnShow)
          .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClass<TForm>();
}  // namespace

TForm::TForm(core::TComponent* owner)
    : TWinControl(owner),
      window_(std::make_unique<FormWindow>(*this)),
      paint_(std::make_unique<PaintCycle>(*this)),
      input_(std::make_unique<FormInput>(*this)),
      focus_(std::make_unique<FormFocus>(*this)) {
  InitVisible(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  UpdateBounds(0, 0, 320, 240);
  if (Application != nullptr) Application->AddForm(this);
}

TForm::~TForm() {
  if (onDestroy_) {
    try {
      onDestroy_(this);
    } catch (const std::exception& error) {
      if (Application != nullptr) Application->HandleException(error);
    }
  }
  BeginDestroy();
  input_->Clear();
  focus_->Clear();
  // The components refer to the form (their parent): they go while it is whole.
  DestroyComponents();
  if (Application != nullptr) Application->RemoveForm(this);
  window_->Destroy();
}

void TForm::ReadDefinition() {
  core::ReadFormDefinition(*this);
  // The form's handlers use its fields: an edited definition without one is refused
  // here, before OnCreate or a show could reach it.
  core::RequireFields(*this);
  if (onCreate_) onCreate_(this);
  // A definition that says Visible = True shows the form once it is complete.
  if (showWhenLoaded_) {
    showWhenLoaded_ = false;
    SetVisible(true);
  }
}

TRect TForm::ClientRect() const {
  TFrameMetrics frame = FrameMetrics(borderStyle_);
  return Rect(0, 0, std::max(0, Width() - frame.Width()), std::max(0, Height() - frame.Height()));
}

void TForm::SetBounds(int left, int top, int width, int height) {
  if (IsLoading()) {
    if (width != Width()) clientWidthLast_ = false;
    if (height != Height()) clientHeightLast_ = false;
  }
  TWinControl::SetBounds(left, top, width, height);
}

void TForm::SetClientWidth(int value) {
  core::RequireInRange(value, kCoordType, "ClientWidth");
  SetWidth(ClampCoord(std::int64_t{value} + FrameMetrics(borderStyle_).Width()));
  if (IsLoading()) {
    clientWidthLast_ = true;
    loadedClientWidth_ = value;
  }
}

void TForm::SetClientHeight(int value) {
  core::RequireInRange(value, kCoordType, "ClientHeight");
  SetHeight(ClampCoord(std::int64_t{value} + FrameMetrics(borderStyle_).Height()));
  if (IsLoading()) {
    clientHeightLast_ = true;
    loadedClientHeight_ = value;
  }
}

void TForm::Loaded() {
  // A client size read before the border style must still hold under the style.
  TFrameMetrics frame = FrameMetrics(borderStyle_);
  int width =
      clientWidthLast_ ? ClampCoord(std::int64_t{loadedClientWidth_} + frame.Width()) : Width();
  int height =
      clientHeightLast_ ? ClampCoord(std::int64_t{loadedClientHeight_} + frame.Height()) : Height();
  clientWidthLast_ = clientHeightLast_ = false;
  TWinControl::SetBounds(Left(), Top(), width, height);
  TWinControl::Loaded();
}

void TForm::GetChildren(const std::function<void(core::TComponent*)>& proc,
                        const core::TComponent* root) const {
  TWinControl::GetChildren(proc, root);
  core::TComponent::GetChildren(proc, root);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  AlignControls(nullptr);
  InvalidateArea(ClientRect());
  window_->UpdateHints();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == borderIcons_) return;
  borderIcons_ = icons;
  window_->UpdateHints();
}

void TForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  formStyle_ = style;
  window_->UpdateHints();
}

void TForm::TextChanged() {
  window_->UpdateHints();
}

void TForm::SetTakesFocus(bool value) {
  if (value == takesFocus_) return;
  takesFocus_ = value;
  window_->UpdateHints();
}

void TForm::SetWindowTitle(std::optional<std::string> title) {
  if (title == windowTitle_) return;
  windowTitle_ = std::move(title);
  window_->UpdateHints();
}

void TForm::BoundsChanged(const TRect& old) {
  TWinControl::BoundsChanged(old);
  if (old.Width() == Width() && old.Height() == Height()) return;
  InvalidateArea(ClientRect());
  // A size taken from the display need not go back to it.
  if (!window_->TakingSize()) window_->UpdateHints();
}

platform::WindowHints TForm::Hints() const {
  platform::WindowHints hints;
  hints.title = windowTitle_.value_or(Caption());
  hints.position = {Left(), Top()};
  hints.width = ClientWidth();
  hints.height = ClientHeight();
  hints.dialog = borderStyle_ == bsDialog;
  hints.fixedSize = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
  hints.noCaptionButtons = !borderIcons_.Contains(biSystemMenu) || borderStyle_ == bsNone;
  hints.stayOnTop = formStyle_ == fsStayOnTop;
  hints.centered = position_ == poScreenCenter || position_ == poDesktopCenter;
  hints.modalFor = modalLoop_ != nullptr ? modalLoop_->Owner() : platform::kNoWindow;
  hints.takesFocus = takesFocus_;
  return hints;
}

platform::WindowId TForm::WindowHandle() const {
  return window_->Id();
}

void TForm::ForgetWindow() {
  window_->Forget();
}

void TForm::SetVisible(bool visible) {
  if (IsLoading()) {
    // Shown once the whole definition has been read.
    showWhenLoaded_ = visible;
    return;
  }
  if (visible == Visible()) return;
  if (visible) {
    ShowWindow();
  } else {
    HideWindow();
  }
}

bool TForm::Showing() const {
  return Visible() && window_->Shown();
}

void TForm::ShowWindow() {
  InitVisible(true);
  try {
    if (onShow_) onShow_(this);
  } catch (...) {
    InitVisible(false);
    throw;
  }
  if (Application == nullptr) return;
  window_->Prepare();
  if (focus_->ActiveControl() == nullptr) focus_->SelectFirst();
  InvalidateArea(ClientRect());
  // Mapped before the first paint: the window manager frames the window while the image is
  // drawn, and the image reaches the server long before the frame shows.
  window_->Map();
  PaintPending();
  if (takesFocus_) Activate();
}

void TForm::Activate() {
  if (!Showing()) return;
  if (Application != nullptr) Application->Display().Activate(window_->Id());
  Activated(true);
}

void TForm::ActivateWhenIdle() {
  if (!Showing()) return;
  Activated(true);
  if (Application != nullptr) Application->ActivateWindowWhenIdle(this);
}

void TForm::HideWindow() {
  InitVisible(false);
  // A modal form nobody can see would block the others for good: hiding ends its loop.
  if (Modal() && modalResult_ == mrNone) modalResult_ = mrCancel;
  CancelInput();
  window_->Hide();
  Activated(false);
  if (onHide_) onHide_(this);
}

void TForm::Activated(bool active) {
  if (active == active_) return;
  active_ = active;
  if (Application != nullptr) {
    if (active) {
      TForm* previous = Application->ActiveForm();
      Application->SetActiveForm(this);
      if (previous != nullptr && previous != this) previous->Activated(false);
    } else if (Application->ActiveForm() == this) {
      Application->SetActiveForm(nullptr);
    }
  }
  if (TWinControl* focused = focus_->ActiveControl()) focused->Invalidate();
  const TNotifyEvent& handler = active ? onActivate_ : onDeactivate_;
  if (handler) handler(this);
}

bool TForm::Modal() const {
  return modalLoop_ != nullptr && modalLoop_->Running();
}

TModalResult TForm::ShowModal() {
  if (Visible() || !Enabled() || Modal()) {
    throw EInvalidOperation("Cannot make a visible window modal");
  }
  if (Application == nullptr) {
    throw EInvalidOperation("A form is shown modally only by a running application");
  }
  ModalLoop loop(*this, *Application);
  // The form may be freed inside its own loop: then there is nothing left to reset.
  struct Detach {
    TForm& form;
    const ModalLoop& loop;
    ModalLoop* outer;
    ~Detach() {
      if (!loop.FormGone()) form.modalLoop_ = outer;
    }
  } detach{*this, loop, modalLoop_};
  modalLoop_ = &loop;
  return loop.Run();
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (onCloseQuery_) onCloseQuery_(this, canClose);
  return canClose;
}

void TForm::DoClose(TCloseAction& action) {
  if (onClose_) onClose_(this, action);
}

void TForm::Close() {
  if (Modal()) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == caFree) {
    Release();
  } else {
    Hide();
  }
}

void TForm::Release() {
  if (Application != nullptr) Application->ReleaseLater(this);
}

TWinControl* TForm::ActiveControl() const {
  return focus_->ActiveControl();
}

void TForm::SetActiveControl(TWinControl* control) {
  focus_->SetActiveControl(control);
}

void TForm::SelectNext(bool forward) {
  focus_->SelectNext(forward);
}

void TForm::InvalidateArea(const TRect& area) {
  paint_->Invalidate(IntersectRect(area, ClientRect()));
}

bool TForm::PaintPendingFor() const {
  return paint_->Pending();
}

void TForm::PaintPending() {
  if (!Showing() || !paint_->Pending()) return;
  paint_->Run(ClientRect(), Application != nullptr ? &Application->Display() : nullptr,
              window_->Id());
}

const TBitmap& TForm::Image() const {
  return paint_->Image();
}

void TForm::Paint() {
  // The paint cycle has erased the background in Color.
  if (onPaint_) onPaint_(this);
}

TControl* TForm::CaptureControl() const {
  return input_->Capture();
}

void TForm::SetCaptureControl(TControl* control) {
  input_->SetCapture(control);
}

void TForm::ControlHidden(TControl* control) {
  input_->ControlHidden(control);
  focus_->Forget(control);
}

void TForm::ControlRemoved(TControl* control) {
  input_->ControlRemoved(control);
  focus_->Forget(control);
}

void TForm::CancelInput() {
  input_->Cancel();
}

void TForm::HandleEvent(const platform::Event& event) {
  switch (event.type) {
    case platform::EventType::MouseDown:
    case platform::EventType::MouseUp:
    case platform::EventType::MouseMove:
      if (Enabled()) input_->Mouse(event);
      break;
    case platform::EventType::KeyDown:
    case platform::EventType::KeyUp:
      if (Enabled()) input_->Key(event);
      break;
    case platform::EventType::CloseRequest:
      // Without a system menu there is no close command the user could have given.
      if (borderIcons_.Contains(biSystemMenu)) Close();
      break;
    case platform::EventType::Resized:
      window_->TakeClientSize(event.width, event.height);
      break;
    case platform::EventType::FocusIn:
      Activated(true);
      break;
    case platform::EventType::FocusOut:
      Activated(false);
      break;
  }
}

}  // namespace ui
