// What the controls cost: repainting a dialog-sized form, refreshing one label, a click
// through the message loop, a modal dialog's whole life, and the timer queue when full.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/headless/headlessdisplay.h"
#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "ui/timerqueue.h"

namespace {

using namespace ui;

// The application on the offscreen display, for one benchmark.
struct Offscreen {
  Offscreen() {
    auto d = std::make_unique<platform::HeadlessDisplay>();
    display = d.get();
    app = std::make_unique<TApplication>(std::move(d));
  }
  platform::HeadlessDisplay* display;
  std::unique_ptr<TApplication> app;
};

// A 269 x 103 dialog: a bevelled panel holding three labels, and a button.
TForm* MakeDialog(TApplication& app) {
  auto* form = new TForm(&app);
  form->SetBorderStyle(bsDialog);
  form->SetClientWidth(269);
  form->SetClientHeight(103);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  panel->SetBevelInner(bvRaised);
  panel->SetBevelOuter(bvLowered);
  panel->SetBevelWidth(2);
  for (const char* text : {"Velm Timed Message", "A Timed Message Component", "Extended"}) {
    auto* label = new TLabel(form);
    label->SetParent(panel);
    label->SetAlign(alTop);
    label->SetAlignment(taCenter);
    label->SetTransparent(true);
    label->SetCaption(text);
  }
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(180, 62, 81, 33);
  button->SetCaption("Close");
  return form;
}

void BM_RepaintDialog(benchmark::State& state) {
  Offscreen o;
  TForm* form = MakeDialog(*o.app);
  form->Show();
  for (auto _ : state) {
    form->Invalidate();
    form->Update();
  }
}
BENCHMARK(BM_RepaintDialog)->Unit(benchmark::kMicrosecond);

void BM_RefreshOneLabel(benchmark::State& state) {
  Offscreen o;
  TForm* form = MakeDialog(*o.app);
  form->Show();
  auto* panel = static_cast<TPanel*>(form->Controls(0));
  TControl* title = panel->Controls(0);
  for (auto _ : state)
    title->Refresh();
}
BENCHMARK(BM_RefreshOneLabel)->Unit(benchmark::kMicrosecond);

void BM_ClickThroughTheLoop(benchmark::State& state) {
  Offscreen o;
  TForm* form = MakeDialog(*o.app);
  form->Show();
  auto* button = static_cast<TButton*>(form->Controls(1));
  int clicks = 0;
  button->SetOnClick([&](core::TObject*) { ++clicks; });
  for (auto _ : state) {
    o.display->Click(form->WindowHandle(), {200, 70});
    o.app->ProcessMessages();
  }
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_ClickThroughTheLoop)->Unit(benchmark::kMicrosecond);

// Create the dialog, show it modally until its timer closes it, free it.
void BM_ModalDialogLife(benchmark::State& state) {
  Offscreen o;
  for (auto _ : state) {
    TForm* form = MakeDialog(*o.app);
    auto* timer = new TTimer(form);
    timer->SetInterval(6000);
    timer->SetOnTimer([form](core::TObject*) { form->Close(); });
    benchmark::DoNotOptimize(form->ShowModal());
    delete form;
  }
}
BENCHMARK(BM_ModalDialogLife)->Unit(benchmark::kMicrosecond);

// Arming, firing and disarming one timer while the table is full: the other 9,999 are
// due an hour on and never fall due, since the clock stands still between iterations.
void BM_TimerQueueFull(benchmark::State& state) {
  TimerQueue queue;
  using std::chrono::milliseconds;
  const platform::Time now{};
  for (std::size_t i = 1; i < queue.Limit(); ++i)
    queue.Add(now, std::chrono::hours(1) + milliseconds(i), [] {});
  for (auto _ : state) {
    auto id = queue.Add(now, milliseconds(1), [] {});
    if (queue.RunDue(now + milliseconds(1)) != 1) {
      state.SkipWithError("a background timer fell due");
      break;
    }
    queue.Remove(id);
  }
}
BENCHMARK(BM_TimerQueueFull);

}  // namespace
