#include "platform/x11/testing/xserver.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartLimit = std::chrono::seconds(10);

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// The process environment with DISPLAY set to `display`.
class Environment {
 public:
  explicit Environment(const std::string& display) {
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "DISPLAY=", 8) != 0) strings_.emplace_back(*e);
    }
    if (!display.empty()) strings_.push_back("DISPLAY=" + display);
    for (std::string& s : strings_)
      pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Starts `argv` with its output thrown away and `closeFd` closed in the child.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, int closeFd = -1) {
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& a : args)
    pointers.push_back(a.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
  Environment environment(display);
  pid_t pid = -1;
  const int error =
      posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environment.get());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  return pid;
}

void Stop(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
}

// openbox claims the screen before its event loop runs; it is ready once it answers
// a request for a window's frame extents.
bool AnswersFrameExtentsRequest(::Display* x, Window probe, Atom request, Atom extents) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = probe;
  message.xclient.message_type = request;
  message.xclient.format = 32;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &message);
  XFlush(x);
  pollfd p{ConnectionNumber(x), POLLIN, 0};
  poll(&p, 1, 100);
  while (XPending(x) > 0) {
    XEvent event;
    XNextEvent(x, &event);
    if (event.type == PropertyNotify && event.xproperty.atom == extents) return true;
  }
  return false;
}

}  // namespace

XServer::XServer(const Options& options) {
  StartServer(options);
  if (options.windowManager) {
    try {
      StartWindowManager();
    } catch (...) {
      Stop(windowManager_, SIGKILL);
      Stop(server_, SIGKILL);
      throw;
    }
  }
}

XServer::~XServer() {
  Stop(windowManager_, SIGTERM);
  Stop(server_, SIGTERM);
}

void XServer::StartServer(const Options& options) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) +
                             "x" + std::to_string(options.depth);
  try {
    // Xvfb writes the display number it found free to -displayfd.
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                     "-nolisten", "tcp", "-noreset"},
                    "", fds[0]);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);
  std::string number;
  const auto deadline = Clock::now() + kStartLimit;
  for (char c = 0; number.empty() || c != '\n';) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, MillisecondsLeft(deadline)) <= 0 || read(fds[0], &c, 1) != 1) break;
    if (c >= '0' && c <= '9') number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    Stop(server_, SIGKILL);
    throw std::runtime_error("Xvfb did not start (is it installed? scripts/setup installs it)");
  }
  display_ = ":" + number;
}

void XServer::StartWindowManager() {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) throw std::runtime_error("cannot connect to Xvfb on " + display_);
  const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(x, probe, PropertyChangeMask);
  const Atom request = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
  windowManager_ = Spawn({"openbox", "--sm-disable"}, display_);
  const auto deadline = Clock::now() + kStartLimit;
  bool ready = false;
  while (!ready && Clock::now() < deadline) {
    ready = AnswersFrameExtentsRequest(x, probe, request, extents);
  }
  XCloseDisplay(x);
  if (!ready) throw std::runtime_error("openbox did not start on " + display_);
}

void XServer::Kill() {
  Stop(windowManager_, SIGKILL);
  Stop(server_, SIGKILL);
}

int XServer::Run(const std::vector<std::string>& argv) const {
  pid_t pid = -1;
  try {
    pid = Spawn(argv, display_);
  } catch (const std::runtime_error&) {
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tests
