#include "ui/form.h"

#include <algorithm>

#include "core/componenttracker.h"
#include "core/scopedflag.h"
#include "core/streaming.h"
#include "ui/application.h"
#include "ui/forminput.h"
#include "ui/modalloop.h"
#include "ui/paintcycle.h"

namespace ui {

namespace {

TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom));
}

bool IsWithin(const TControl* control, const TControl* ancestor) {
  for (const TControl* c = control; c != nullptr; c = c->Parent()) {
    if (c == ancestor) return true;
  }
  return false;
}

}  // namespace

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
    : TWinControl(owner), input_(std::make_unique<FormInput>(*this)) {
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
  capture_ = nullptr;
  activeControl_ = nullptr;
  // The components refer to the form (their parent): they go while it is whole.
  DestroyComponents();
  if (Application != nullptr) {
    Application->RemoveForm(this);
    if (window_ != platform::kNoWindow) Application->Display().Destroy(window_);
  }
}

void TForm::ReadDefinition() {
  core::ReadFormDefinition(*this);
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
  SetWidth(value + FrameMetrics(borderStyle_).Width());
  if (IsLoading()) {
    clientWidthLast_ = true;
    loadedClientWidth_ = value;
  }
}

void TForm::SetClientHeight(int value) {
  SetHeight(value + FrameMetrics(borderStyle_).Height());
  if (IsLoading()) {
    clientHeightLast_ = true;
    loadedClientHeight_ = value;
  }
}

void TForm::Loaded() {
  // A client size read before the border style must still hold under the style.
  TFrameMetrics frame = FrameMetrics(borderStyle_);
  int width = clientWidthLast_ ? loadedClientWidth_ + frame.Width() : Width();
  int height = clientHeightLast_ ? loadedClientHeight_ + frame.Height() : Height();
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
  UpdateHints();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == borderIcons_) return;
  borderIcons_ = icons;
  UpdateHints();
}

void TForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  formStyle_ = style;
  UpdateHints();
}

void TForm::TextChanged() {
  UpdateHints();
}

void TForm::BoundsChanged(const TRect& old) {
  TWinControl::BoundsChanged(old);
  if (old.Width() == Width() && old.Height() == Height()) return;
  InvalidateArea(ClientRect());
  if (!syncingSize_) UpdateHints();
}

platform::WindowHints TForm::Hints() const {
  platform::WindowHints hints;
  hints.title = Caption();
  hints.position = {Left(), Top()};
  hints.width = ClientWidth();
  hints.height = ClientHeight();
  hints.dialog = borderStyle_ == bsDialog;
  hints.fixedSize = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
  hints.noCaptionButtons = !borderIcons_.Contains(biSystemMenu) || borderStyle_ == bsNone;
  hints.stayOnTop = formStyle_ == fsStayOnTop;
  hints.centered = position_ == poScreenCenter || position_ == poDesktopCenter;
  hints.modalFor = modalFor_;
  return hints;
}

void TForm::EnsureWindow() {
  if (window_ != platform::kNoWindow || Application == nullptr) return;
  window_ = Application->Display().CreateWindow(Hints());
}

void TForm::UpdateHints() {
  if (window_ != platform::kNoWindow && Application != nullptr) {
    Application->Display().SetHints(window_, Hints());
  }
}

void TForm::ForgetWindow() {
  window_ = platform::kNoWindow;
  windowShown_ = false;
}

void TForm::PlaceOnScreen() {
  if (Application == nullptr) return;
  platform::Rect area = Application->Display().PrimaryMonitor();
  TForm* over = nullptr;
  if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
    over = position_ == poOwnerFormCenter ? dynamic_cast<TForm*>(Owner()) : nullptr;
    if (over == nullptr) over = Application->MainForm();
    if (over == this || over == nullptr || !over->Showing()) over = nullptr;
  }
  if (over != nullptr) {
    area = {over->Left(), over->Top(), over->Width(), over->Height()};
  } else if (position_ != poScreenCenter && position_ != poDesktopCenter &&
             position_ != poMainFormCenter && position_ != poOwnerFormCenter) {
    return;
  }
  // Centred, but never with the caption off the top or left of the screen.
  platform::Rect screen = Application->Display().PrimaryMonitor();
  int left = std::max(screen.x, area.x + (area.width - Width()) / 2);
  int top = std::max(screen.y, area.y + (area.height - Height()) / 2);
  TWinControl::SetBounds(left, top, Width(), Height());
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
  return Visible() && windowShown_;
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
  EnsureWindow();
  PlaceOnScreen();
  UpdateHints();
  windowShown_ = true;
  if (activeControl_ == nullptr) SelectFirst();
  InvalidateArea(ClientRect());
  PaintPending();
  Application->Display().Show(window_);
  Application->Display().Activate(window_);
  Activated(true);
}

void TForm::HideWindow() {
  InitVisible(false);
  // A modal form nobody can see would block the others for good: hiding ends its loop.
  if (modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
  CancelInput();
  bool wasShown = windowShown_;
  windowShown_ = false;
  if (Application != nullptr && window_ != platform::kNoWindow && wasShown) {
    Application->Display().Hide(window_);
  }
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
  if (activeControl_ != nullptr) activeControl_->Invalidate();
  const TNotifyEvent& handler = active ? onActivate_ : onDeactivate_;
  if (handler) handler(this);
}

TModalResult TForm::ShowModal() {
  if (Visible() || !Enabled() || modal_) {
    throw EInvalidOperation("Cannot make a visible window modal");
  }
  if (Application == nullptr) {
    throw EInvalidOperation("A form is shown modally only by a running application");
  }
  return ModalLoop(*this, *Application).Run();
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
  if (modal_) {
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

void TForm::SetActiveControl(TWinControl* control) {
  if (control == activeControl_) return;
  if (control != nullptr && control->ParentForm() != this) {
    throw EInvalidOperation("The control to focus is not on this form");
  }
  if (control != nullptr && Showing() && !control->CanFocus()) {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  TWinControl* old = activeControl_;
  activeControl_ = control;
  if (old != nullptr) {
    core::ComponentTracker oldAlive(old);
    old->FocusChanged(false);
    if (!oldAlive.Gone()) old->DoExit();
  }
  if (control != nullptr && activeControl_ == control) {
    core::ComponentTracker controlAlive(control);
    control->FocusChanged(true);
    if (!controlAlive.Gone()) control->DoEnter();
  }
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward) const {
  std::vector<TWinControl*> order;
  std::function<void(const TWinControl&)> collect = [&](const TWinControl& parent) {
    for (TWinControl* c : parent.tabList_) {
      order.push_back(c);
      collect(*c);
    }
  };
  collect(*this);
  if (order.empty()) return nullptr;
  auto start = std::find(order.begin(), order.end(), current);
  std::size_t n = order.size();
  std::size_t index = start == order.end() ? (forward ? n - 1 : 0)
                                           : static_cast<std::size_t>(start - order.begin());
  for (std::size_t step = 1; step <= n; ++step) {
    std::size_t i = forward ? (index + step) % n : (index + n - step) % n;
    TWinControl* c = order[i];
    if (c->TabStop() && c->CanFocus()) return c;
  }
  return nullptr;
}

void TForm::SelectFirst() {
  if (TWinControl* first = FindNextControl(nullptr, true)) SetActiveControl(first);
}

void TForm::SelectNext(bool forward) {
  if (TWinControl* next = FindNextControl(activeControl_, forward)) SetActiveControl(next);
}

void TForm::InvalidateArea(const TRect& area) {
  TRect clipped = IntersectRect(area, ClientRect());
  if (!clipped.IsEmpty()) dirty_ = Union(dirty_, clipped);
}

void TForm::PaintPending() {
  if (!Showing() || dirty_.IsEmpty()) return;
  TRect area = dirty_;
  dirty_ = TRect{};
  PaintArea(area);
}

void TForm::PaintArea(TRect area) {
  // A form larger than any image paints what an image can hold.
  TRect client =
      IntersectRect(ClientRect(), Rect(0, 0, TBitmap::kMaxBitmapSide, TBitmap::kMaxBitmapSide));
  if (image_.Width() != client.Width() || image_.Height() != client.Height()) {
    image_.SetSize(client.Width(), client.Height());
    area = client;
  }
  if (!area.IsEmpty()) PaintCycle::Paint(*this, image_, TPoint{0, 0}, area);
  if (Application != nullptr && window_ != platform::kNoWindow && !image_.Empty()) {
    Application->Display().Present(window_, image_.View());
  }
}

void TForm::Paint() {
  // The paint cycle has erased the background in Color.
  if (onPaint_) onPaint_(this);
}

void TForm::SetCaptureControl(TControl* control) {
  if (control == capture_) return;
  TControl* old = capture_;
  capture_ = control;
  if (old != nullptr) old->CaptureLost();
}

void TForm::ControlHidden(TControl* control) {
  if (capture_ != nullptr && IsWithin(capture_, control)) SetCaptureControl(nullptr);
  if (activeControl_ != nullptr && IsWithin(activeControl_, control)) activeControl_ = nullptr;
  input_->Forget(control);
}

void TForm::ControlRemoved(TControl* control) {
  // The control may be half destroyed: compare pointers, call nothing on it.
  if (capture_ == control) {
    capture_ = nullptr;
  } else if (capture_ != nullptr && IsWithin(capture_, control)) {
    SetCaptureControl(nullptr);
  }
  if (activeControl_ != nullptr &&
      (activeControl_ == control || IsWithin(activeControl_, control))) {
    activeControl_ = nullptr;
  }
  input_->Forget(control);
}

void TForm::CancelInput() {
  SetCaptureControl(nullptr);
  input_->Cancel();
}

void TForm::ApplyClientSize(int width, int height) {
  TFrameMetrics frame = FrameMetrics(borderStyle_);
  core::ScopedFlag syncing(syncingSize_);
  SetBounds(Left(), Top(), width + frame.Width(), height + frame.Height());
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
      ApplyClientSize(event.width, event.height);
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
