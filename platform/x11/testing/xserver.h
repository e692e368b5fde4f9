#pragma once
// A private X server for one test: Xvfb on a free display number, optionally with one
// of the window managers the tests run under, stopped when the object goes.

#include <sys/types.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tests {

// Window managers from Debian's packages that start on a bare Xvfb.
enum class WindowManager { Openbox, Xfwm4, Metacity, Icewm, Fluxbox };

inline constexpr std::array kWindowManagers = {WindowManager::Openbox, WindowManager::Xfwm4,
                                               WindowManager::Metacity, WindowManager::Icewm,
                                               WindowManager::Fluxbox};

// The window manager's program name.
const char* Name(WindowManager manager);

// The window manager a server runs: none, openbox for true, or the one named.
struct WindowManagerChoice {
  constexpr WindowManagerChoice(bool openbox = false)
      : manager(openbox ? std::optional(WindowManager::Openbox) : std::nullopt) {}
  constexpr WindowManagerChoice(WindowManager named) : manager(named) {}
  std::optional<WindowManager> manager;
};

class XServer {
 public:
  struct Options {
    int width = 1024;
    int height = 768;
    int depth = 24;
    // Ready once it has managed a window. It runs with a home of its own, so that what
    // it writes there stays out of the user's and other tests' way.
    WindowManagerChoice windowManager = false;
  };

  // Throws std::runtime_error, saying what it waited for, when Xvfb or the window manager
  // is not ready within 20 s.
  explicit XServer(const Options& options);
  XServer() : XServer(Options{}) {}
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The display name, such as ":3".
  const std::string& DisplayName() const { return display_; }

  // Kills the server at once, as a crash would.
  void Kill();

  // Runs a program (xdotool, wmctrl) on this display and waits for it, 20 s at most;
  // returns its exit status, or -1 when it could not run or died from a signal. Throws
  // std::runtime_error naming it when it did not end in time (it is killed).
  int Run(const std::vector<std::string>& argv) const;

 private:
  void StartServer(const Options& options);
  void StartWindowManager(WindowManager manager);
  // A session bus for the window manager alone; gives its address.
  std::string StartSessionBus(const std::vector<std::string>& environment);
  void StopAll(int signal);

  std::string display_;
  std::string home_;
  pid_t server_ = -1;
  pid_t sessionBus_ = -1;
  pid_t windowManager_ = -1;
};

}  // namespace tests
