/*
 * Drives a program from one object: it owns the display and the queues, and turns events, timers
 * and idle work into calls on forms. Run repeats HandleMessage until Terminate; each round frees
 * released forms, paints, waits, dispatches and then fires timers. Paint, idle, event and timer
 * work passes through Guarded, so an ordinary error is shown and the loop goes on. Forms are found
 * through the site, which the constructor builds on the idle queue and the destructor closes
 * before the display goes.
 */
#include "ui/application.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "core/sysutils.h"
#include "graphics/devicepixels.h"
#include "ui/accessibletree.h"
#include "ui/buttons.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/formsite.h"
#include "ui/idlequeue.h"
#include "ui/librarykey.h"
#include "ui/stdctrls.h"
#include "ui/timerqueue.h"

namespace ui {

TApplication* Application = nullptr;

namespace {

std::string ProgramPath() {
  std::string path = core::ExecutablePath();
  if (!path.empty()) return path;
  return program_invocation_name != nullptr ? program_invocation_name : "";
}

}  // namespace

// For "/usr/bin/MyTool.v2.bin" the path is cut to "MyTool.v2.bin", then at the first dot to
// "MyTool", and the result is "Mytool". A name that starts with a dot leaves nothing and gives an
// empty title.
std::string DefaultTitle(std::string_view programPath) {
  std::string_view name = programPath;
  if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  if (auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  // front() on an empty view is undefined, so this test must come first.
  if (name.empty()) return {};
  return name.front() + core::LowerCase(name.substr(1));
}

// Members are built in the order the class declares them, so the idle queue exists before the site
// that refers to it. When the body throws, the destructor does not run, and a global Application
// set by an earlier object stays as it was.
TApplication::TApplication(std::unique_ptr<platform::Display> display)
    : TComponent(nullptr),
      display_(std::move(display)),
      timers_(std::make_unique<TimerQueue>()),
      idle_(std::make_unique<IdleQueue>()),
      site_(std::make_unique<FormSite>(*this, *idle_)),
      accessible_(std::make_unique<AccessibleForms>(*site_)),
      title_(DefaultTitle(ProgramPath())) {
  if (display_ == nullptr) throw core::EComponentError("The application needs a display");
  if (Application != nullptr) {
    throw core::EComponentError("There is already an application object");
  }
  // Every class a form definition may name, whichever of their units the program uses.
  core::RegisterClasses<TForm, TLabel, TButton, TBitBtn, TPanel, TTimer>();
  Application = this;
  display_->Publish(accessible_.get());
}

TApplication::~TApplication() {
  // Forms go first, while the display and the timer queue still exist for them.
  DestroyComponents();
  // Forms that other owners hold outlive the display: they lose their windows.
  site_->Close();
  // The display must let go of the accessible forms here: they are destroyed after this body, and
  // before the display.
  display_->Publish(nullptr);
  Application = nullptr;
}

const core::TClassInfo& TApplication::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TApplication, core::TComponent>("TApplication").Abstract().Build();
  return info;
}

FormSite& TApplication::Site(LibraryKey) {
  return *site_;
}

TimerQueue& TApplication::Timers(LibraryKey) {
  return *timers_;
}

void TApplication::OfferMainForm(TForm* form) {
  site_->OfferMainForm(form);
}

TForm* TApplication::MainForm() const {
  return site_->MainForm();
}

const std::vector<TForm*>& TApplication::Forms() const {
  return site_->Forms();
}

TForm* TApplication::ActiveForm() const {
  return site_->Active();
}

TForm* TApplication::ModalForm() const {
  return site_->Modal();
}

TRect TApplication::WorkArea() const {
  const platform::Rect area = LogicalRect(display_->WorkArea(), display_->Scale());
  return Bounds(area.x, area.y, area.width, area.height);
}

std::size_t TApplication::TimerLimit() const {
  return timers_->Limit();
}

void TApplication::SetTimerLimit(std::size_t limit) {
  timers_->SetLimit(limit);
}

void TApplication::Initialize() {
  if (initProc_) initProc_();
}

// Returns at once without a main form. Showing the form happens outside Guarded, so an error from
// it leaves Run. Terminate takes effect between messages, when the flag is tested again.
void TApplication::Run() {
  TForm* mainForm = site_->MainForm();
  if (mainForm == nullptr) return;
  mainForm->SetVisible(true);
  while (!terminated_)
    HandleMessage();
}

namespace {

// No value means no deadline, so one missing side yields the other, and two missing sides leave
// the wait without a time limit.
std::optional<platform::Time> Earliest(std::optional<platform::Time> a,
                                       std::optional<platform::Time> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// What the user does: keys and the mouse. The window manager's notices (focus, a new size,
// a close asked for) hold no work up.
bool IsInput(const std::optional<platform::Event>& event) {
  if (!event) return false;
  switch (event->type) {
    case platform::EventType::MouseDown:
    case platform::EventType::MouseUp:
    case platform::EventType::MouseMove:
    case platform::EventType::KeyDown:
    case platform::EventType::KeyUp:
      return true;
    default:
      return false;
  }
}

}  // namespace

// With idle work queued, the first wait has a deadline of now and so only polls. Finding no key or
// mouse event lets all the work run; finding one lets only overdue work run before it is
// dispatched.
void TApplication::HandleMessage() {
  BeforeWait();
  std::optional<platform::Event> event;
  if (!idle_->Empty()) {
    // Input already waiting goes first: the work waits for a moment without, or its latest.
    event = display_->WaitEvent(display_->Now());
    RunIdleTasks(IsInput(event));
  }
  // Reached with no event in hand. The idle deadline still counts, because work may have been
  // queued since the poll.
  if (!event) event = display_->WaitEvent(Earliest(timers_->NextDeadline(), idle_->Deadline()));
  if (event) Dispatch(*event);
  RunTimers();
}

// Ends at the first poll that finds no event. Timers run once after that, not between events.
void TApplication::ProcessMessages() {
  for (;;) {
    BeforeWait();
    std::optional<platform::Event> event = display_->WaitEvent(display_->Now());
    RunIdleTasks(IsInput(event));
    if (!event) break;
    Dispatch(*event);
  }
  RunTimers();
}

template <typename Work>
void TApplication::Guarded(Work&& work) {
  try {
    work();
  } catch (const platform::DisplayError&) {
    throw;
  } catch (const std::exception& error) {
    HandleException(error);
  }
}

// Freeing comes first, so that no form already released is painted.
void TApplication::BeforeWait() {
  site_->FreeReleased();
  PaintPending();
}

void TApplication::WhenIdle(core::TComponent* owner, std::function<void()> task) {
  idle_->Add(owner != nullptr ? owner : this, display_->Now(), std::move(task));
}

void TApplication::RunIdleTasks(bool inputPending) {
  if (idle_->Empty()) return;
  // Each task gets its own Guarded call, so an error in one is shown without leaving the queue's
  // run.
  idle_->RunDue(display_->Now(), inputPending,
                [this](const IdleQueue::Task& task) { Guarded(task); });
}

void TApplication::PaintPending() {
  // Walks a copy, since handlers that create or free forms change the site's own list during the
  // loop.
  for (TForm* form : std::vector<TForm*>(site_->Forms())) {
    // A paint handler may free forms: paint only those still there.
    if (!site_->Has(form)) continue;
    Guarded([form] { form->Host(LibraryKey{}).PaintPending(); });
  }
}

// An event for a window that no form owns is dropped.
void TApplication::Dispatch(const platform::Event& event) {
  Guarded([&] {
    TForm* form = site_->Find(event.window);
    if (form == nullptr) return;
    TForm* modal = ModalForm();
    if (modal != nullptr && form != modal) {
      // While a modal form is shown the others take no input; a click or a key on one
      // of them brings the modal form forward instead.
      switch (event.type) {
        case platform::EventType::MouseDown:
        case platform::EventType::KeyDown:
        case platform::EventType::FocusIn:
          if (modal->WindowHandle() != platform::kNoWindow) {
            display_->Activate(modal->WindowHandle());
          }
          return;
        // These two report what has already happened to the window, so a blocked form still has to
        // hear of them.
        case platform::EventType::Resized:
        case platform::EventType::FocusOut:
          break;
        default:
          return;
      }
    }
    form->Host(LibraryKey{}).HandleEvent(event);
  });
}

void TApplication::RunTimers() {
  Guarded([this] { timers_->RunDue(display_->Now()); });
}

// The check precedes the assignment, so a refused window leaves the former owner in place.
void TApplication::SetModalOwner(platform::WindowId window) {
  if (window != platform::kNoWindow && !display_->IsForeignWindow(window)) {
    throw EInvalidOperation("There is no window " + core::IntToStr(window) +
                            " of another program on the display");
  }
  modalOwner_ = window;
}

void TApplication::HandleException(const std::exception& error) {
  if (onException_) {
    onException_(this, error);
  } else {
    ShowException(error);
  }
}

void TApplication::ShowException(const std::exception& error) {
  ShowErrorMessage(error.what());
}

}  // namespace ui
