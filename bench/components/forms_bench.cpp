// What a full paint of the demo's forms costs: the main form with its bordered label, and
// each timed dialog (269 x 103) as its Execute shows it, on the offscreen display. A paint
// is the whole form marked invalid and painted, the image handed to the display included.
// The dialogs also at twice the scale, as a high-density desktop shows them, beside the same
// paint at scale 1 in one run: the ratio is the figure.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/Unit1.h"
#include "platform/headless/headlessdisplay.h"
#include "timedmsg/Themsg.h"
#include "timedmsg/Timedmsg.h"
#include "ui/forms.h"

namespace {

struct Demo {
  explicit Demo(double scale = 1.0) {
    auto d = std::make_unique<platform::HeadlessDisplay>(static_cast<int>(1024 * scale),
                                                         static_cast<int>(768 * scale), scale);
    display = d.get();
    app = std::make_unique<ui::TApplication>(std::move(d));
    app->CreateForm(app::Form1);
    app::Form1->Show();
    app->ProcessMessages();
  }
  platform::HeadlessDisplay* display;
  std::unique_ptr<ui::TApplication> app;
};

void FullPaints(benchmark::State& state, ui::TForm& form) {
  for (auto _ : state) {
    form.Invalidate();
    form.Update();
  }
}

void BM_MainFormPaint(benchmark::State& state) {
  Demo demo;
  FullPaints(state, *app::Form1);
}
BENCHMARK(BM_MainFormPaint)->Unit(benchmark::kMicrosecond);

// Paints the dialog of the demo's first or second timed message while it is up: once it
// has been shown and painted, before its timer closes it.
void DialogPaints(benchmark::State& state, double scale) {
  Demo demo(scale);
  bool measured = false;
  demo.display->OnIdle([&] {
    if (measured || timedmsg::msgbox == nullptr || !timedmsg::msgbox->Showing()) return;
    measured = true;
    FullPaints(state, *timedmsg::msgbox);
  });
  timedmsg::TTimedmsg* component =
      state.range(0) == 1 ? app::Form1->Timedmsg1 : app::Form1->Timedmsg2;
  component->Execute();
  if (!measured) state.SkipWithError("the dialog was never shown");
}

void BM_DialogPaint(benchmark::State& state) {
  DialogPaints(state, 1.0);
}
BENCHMARK(BM_DialogPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Arguments: the dialog, the scale.
void BM_DialogPaintAtScale(benchmark::State& state) {
  DialogPaints(state, static_cast<double>(state.range(1)));
}
BENCHMARK(BM_DialogPaintAtScale)
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMicrosecond);

// The dialog of a timed message in code with a Latin comment (0) or an Arabic one (1) of the
// same length: shaping, the bidirectional order and a fallback face against the plain path.
void BM_MessagePaint(benchmark::State& state) {
  Demo demo;
  timedmsg::TTimedmsg message(nullptr);
  message.SetCaption("Message");
  message.SetMSGTitle("Velm Timed Message");
  message.SetComments(state.range(0) == 0 ? "A Timed Message Component"
                                          : "مرحبا بالعالم — تم بنجاح");
  message.SetComments2("Extended Message");
  message.SetDelaySecs("6");
  message.SetBevelWidth("2");
  bool measured = false;
  demo.display->OnIdle([&] {
    if (measured || timedmsg::msgbox == nullptr || !timedmsg::msgbox->Showing()) return;
    measured = true;
    FullPaints(state, *timedmsg::msgbox);
  });
  message.Execute();
  if (!measured) state.SkipWithError("the dialog was never shown");
}
BENCHMARK(BM_MessagePaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
