// windowshots OUTDIR PROGRAM [ARGUMENT...]
// Runs PROGRAM on the X display named by DISPLAY, saves a PNG of every window it shows
// (frame included) to OUTDIR as soon as the window is painted, prints each file's path,
// and ends when PROGRAM ends, with its exit code. PROGRAM is stopped after a minute
// (exit code 124) or when windowshots is interrupted (130); 2 means windowshots itself
// could not work.

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/x11/testing/windowwatch.h"
#include "platform/x11/testing/xclient.h"
#include "tools/windowshots/process.h"
#include "tools/windowshots/screenshot.h"

namespace {

using namespace std::chrono_literals;
using tests::e2e::Process;

constexpr auto kProgramLimit = 60s;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
}

// A file name from a window title: letters, digits, '.', '-' and '_' kept.
std::string FileName(std::size_t index, const std::string& title) {
  std::string name = index < 9 ? "0" : "";
  name += std::to_string(index + 1) + "-";
  std::string safe;
  for (char c : title) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  return name + (safe.empty() ? "untitled" : safe) + ".png";
}

// Saves what the window shows with the window manager's frame around it.
void Shoot(const tests::XClient& client, unsigned long window, const std::string& path) {
  // The frame is drawn before the program paints: wait for the program first.
  if (tests::e2e::CapturePainted(client, window).empty()) {
    throw std::runtime_error("window " + std::to_string(window) + " was never painted");
  }
  const tests::e2e::Image framed = tests::e2e::CapturePainted(client, client.Frame(window));
  tests::e2e::SavePng(framed, path);
}

int Run(const std::string& outDir, const std::vector<std::string>& program) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::cerr << "windowshots: DISPLAY is not set\n";
    return 2;
  }
  tests::e2e::WindowWatch watch(display);
  tests::XClient client(display);
  Process process(program, display);
  const auto deadline = tests::e2e::Clock::now() + kProgramLimit;
  std::size_t saved = 0;
  bool running = true;
  while (running) {
    std::vector<tests::e2e::Showing> shown;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - tests::e2e::Clock::now());
    watch.Until(
        [&] {
          shown = watch.ShowingsOf(process.Pid());
          running = process.Running();
          return shown.size() > saved || !running || interrupted;
        },
        std::max(left, 0ms));
    for (; saved < shown.size(); ++saved) {
      const unsigned long window = shown[saved].window;
      const std::string path =
          outDir + "/" + FileName(saved, client.Read(window, "_NET_WM_NAME").bytes);
      try {
        Shoot(client, window, path);
        std::cout << path << std::endl;
      } catch (const std::exception& error) {
        std::cerr << "windowshots: " << error.what() << '\n';
      }
    }
    if (running && interrupted) {
      std::cerr << process.Errors() << "windowshots: interrupted; stopped " << program[0] << '\n';
      return 130;
    }
    if (running && tests::e2e::Clock::now() >= deadline) {
      std::cerr << process.Errors() << "windowshots: " << program[0] << " still ran after "
                << kProgramLimit.count() << " s; stopped it\n";
      return 124;
    }
  }
  const int code = process.Wait(0ms).value_or(1);
  std::cerr << process.Errors();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: windowshots OUTDIR PROGRAM [ARGUMENT...]\n";
    return 2;
  }
  // Interrupted, it still stops the program it started.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  try {
    return Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "windowshots: " << error.what() << '\n';
    return 2;
  }
}
