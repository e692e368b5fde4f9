// The demo run for a long time on the offscreen display, whose virtual clock lets a
// six-second dialog pass in no real time: CYCLES Execute cycles of its first timed
// message, then CYCLES main forms made, shown, painted and destroyed. The heap in use
// (glibc's count of allocated bytes) is printed before and after each; a growth of more
// than a few bytes a cycle is a leak, and the exit status is 1.
//
//   build/default/bench/soak [CYCLES]     (10000 unless given)

#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Unit1.h"
#include "platform/headless/headlessdisplay.h"
#include "timedmsg/Themsg.h"
#include "ui/forms.h"

namespace {

// What a cycle may leave behind on average: caches that settle (glyphs, fonts) are
// warmed up before the first count, so anything near this is growth without end.
constexpr long kAllowedBytesPerCycle = 8;
constexpr int kWarmUpCycles = 50;

long HeapInUse() {
  return static_cast<long>(mallinfo2().uordblks);
}

struct Demo {
  Demo() {
    auto owned = std::make_unique<platform::HeadlessDisplay>(1024, 768);
    display = owned.get();
    app = std::make_unique<ui::TApplication>(std::move(owned));
    app->CreateForm(app::Form1);
    app::Form1->Show();
    app->ProcessMessages();
  }
  platform::HeadlessDisplay* display;
  std::unique_ptr<ui::TApplication> app;
};

void ExecuteOnce(Demo& demo) {
  app::Form1->Timedmsg1->Execute();
  // The dialog closes by its timer, which Execute reports as false: the display's log
  // says whether it was shown.
  if (demo.display->Log().empty()) {
    std::fprintf(stderr, "soak: Execute showed no dialog\n");
    std::exit(2);
  }
  demo.display->ClearLog();
}

void FormOnce(Demo& demo) {
  auto* form = new app::TForm1(demo.app.get());
  form->Show();
  demo.app->ProcessMessages();
  delete form;
  demo.display->ClearLog();
}

// Runs step warm-up times, then cycles times, and reports the heap around the latter.
template <typename Step>
bool Soak(const char* what, int cycles, Demo& demo, Step step) {
  for (int i = 0; i < kWarmUpCycles; ++i)
    step(demo);
  const long before = HeapInUse();
  for (int i = 0; i < cycles; ++i)
    step(demo);
  const long after = HeapInUse();
  const long growth = after - before;
  const bool flat = growth <= kAllowedBytesPerCycle * cycles;
  std::printf("%-16s %6d cycles: heap in use %ld bytes before, %ld after (%+ld)%s\n", what, cycles,
              before, after, growth, flat ? "" : "  GROWS");
  return flat;
}

}  // namespace

int main(int argc, char** argv) {
  int cycles = 10000;
  if (argc > 2 || (argc == 2 && (cycles = std::atoi(argv[1])) <= 0)) {
    std::fprintf(stderr, "Usage: soak [CYCLES]\n");
    return 2;
  }
  Demo demo;
  bool flat = Soak("Execute", cycles, demo, ExecuteOnce);
  flat = Soak("main form", cycles, demo, FormOnce) && flat;
  return flat ? 0 : 1;
}
