#pragma once
// A private X server for one test: Xvfb on a free display number, optionally with
// openbox as its window manager, stopped when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tests {

class XServer {
 public:
  struct Options {
    int width = 1024;
    int height = 768;
    int depth = 24;
    bool windowManager = false;  // openbox, ready once it has claimed the screen
  };

  // Throws std::runtime_error when Xvfb or openbox cannot be started.
  explicit XServer(const Options& options);
  XServer() : XServer(Options{}) {}
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The display name, such as ":3".
  const std::string& DisplayName() const { return display_; }

  // Kills the server at once, as a crash would.
  void Kill();

  // Runs a program (xdotool, wmctrl) on this display and waits for it; returns its
  // exit status, or -1 when it could not run or died from a signal.
  int Run(const std::vector<std::string>& argv) const;

 private:
  void StartServer(const Options& options);
  void StartWindowManager();

  std::string display_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
};

}  // namespace tests
