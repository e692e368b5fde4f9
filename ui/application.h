#pragma once
// TApplication: the program's one application object. It owns the display, the forms
// created through it and the timer queue, runs the message loop (sleeping until the
// next input event or timer deadline) and shows errors that escape event handlers.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/classes.h"
#include "core/typinfo.h"
#include "graphics/gdi.h"
#include "platform/display.h"

namespace ui {

class AccessibleForms;
class FormSite;
class IdleQueue;
class LibraryKey;  // ui/types.h
class TForm;
class TimerQueue;

using TExceptionEvent = std::function<void(core::TObject* Sender, const std::exception& E)>;

// The title a program gets when it sets none: its file name after the last path
// separator, cut before the first dot, every letter after the first in lower case.
std::string DefaultTitle(std::string_view programPath);

class TApplication : public core::TComponent {
 public:
  // Becomes the global Application; there is one at a time.
  explicit TApplication(std::unique_ptr<platform::Display> display);
  ~TApplication() override;

  static const core::TClassInfo& StaticClassInfo();

  // Runs the initialisation hook, when one is installed.
  void Initialize();
  void SetInitProc(std::function<void()> proc) { initProc_ = std::move(proc); }

  // Creates a form (or other component) of class T owned by the application and stores
  // it in reference; the first form created this way becomes the main form.
  template <typename T>
  void CreateForm(T*& reference) {
    static_assert(std::is_base_of_v<core::TComponent, T>, "CreateForm creates components");
    reference = new T(this);
    if constexpr (std::is_base_of_v<TForm, T>) OfferMainForm(reference);
  }
  TForm* MainForm() const;

  // Shows the main form and handles messages until Terminate.
  void Run();
  // Ends Run once the current message has been handled (and any modal loop with it).
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Paints what is pending, waits for one input event or timer deadline and handles
  // it. An error from a handler is shown (HandleException) and the loop goes on.
  void HandleMessage();
  // Handles everything pending without waiting.
  void ProcessMessages();
  // Queues work for the next wait: the task runs once, when the loop is about to wait with
  // no input (a key or the mouse) pending, after the forms are painted, or at the latest
  // 50 ms after it was queued, however busy the input keeps the loop. It is owner's work,
  // dropped unrun when owner is destroyed first (the application's own without an owner).
  // For work that makes a later step quicker without holding up what is shown now.
  void WhenIdle(core::TComponent* owner, std::function<void()> task);
  void WhenIdle(std::function<void()> task) { WhenIdle(this, std::move(task)); }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  // What happens to an error that escaped an event handler: OnException when it is
  // set, otherwise ShowException.
  void HandleException(const std::exception& error);
  // Shows the error's message in a message box.
  void ShowException(const std::exception& error);
  const TExceptionEvent& OnException() const { return onException_; }
  void SetOnException(TExceptionEvent handler) { onException_ = std::move(handler); }

  platform::Display& Display() const { return *display_; }
  // The part of the primary monitor that windows may cover (without the panels and docks
  // the window manager keeps free), in logical pixels.
  TRect WorkArea() const;

  // The size of the timer table (10,000 by default): arming one more timer raises
  // EOutOfResources.
  std::size_t TimerLimit() const;
  void SetTimerLimit(std::size_t limit);

  // The forms that exist, oldest first.
  const std::vector<TForm*>& Forms() const;
  // The form whose window has the focus, or nullptr.
  TForm* ActiveForm() const;
  // The innermost form shown modally, or nullptr.
  TForm* ModalForm() const;

  // A window of another program that forms shown modally are modal for when none of
  // the application's own forms is below them (a script's dialog over a terminal);
  // kNoWindow for none. Raises EInvalidOperation when the display has no such window.
  platform::WindowId ModalOwner() const { return modalOwner_; }
  void SetModalOwner(platform::WindowId window);

  // The library's own protocol (LibraryKey): the forms' site in the application (what a
  // form tells it and asks of it), and the timer queue the timers arm.
  FormSite& Site(LibraryKey);
  TimerQueue& Timers(LibraryKey);

 private:
  void OfferMainForm(TForm* form);
  // What is left to do before the loop waits: forms released freed, the others painted.
  void BeforeWait();
  void PaintPending();
  // The work for the next wait that is due: all of it without a key or the mouse pending.
  void RunIdleTasks(bool inputPending);
  // Runs work from the loop: an error from it is shown (HandleException) and the loop goes
  // on, but the display's own errors end the loop.
  template <typename Work>
  void Guarded(Work&& work);
  // Handles one event or the due timers, showing what a handler raised.
  void Dispatch(const platform::Event& event);
  void RunTimers();

  std::unique_ptr<platform::Display> display_;
  // Held apart: the queues and the site are internal to the library.
  std::unique_ptr<TimerQueue> timers_;
  std::unique_ptr<IdleQueue> idle_;
  std::unique_ptr<FormSite> site_;
  std::unique_ptr<AccessibleForms> accessible_;  // what the display publishes
  std::string title_;
  std::function<void()> initProc_;
  TExceptionEvent onException_;
  platform::WindowId modalOwner_ = platform::kNoWindow;
  bool terminated_ = false;
};

// The application object, while one exists.
extern TApplication* Application;

}  // namespace ui
