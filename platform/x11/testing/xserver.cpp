#include "platform/x11/testing/xserver.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;
// Each helper program gets this long to start: a loaded machine can take seconds to start
// Xvfb and openbox, and the waits end as soon as each is ready; a test that waits longer
// fails saying what it waited for.
constexpr auto kStartLimit = std::chrono::seconds(20);
const std::string kStartLimitText = std::to_string(kStartLimit.count()) + " s";

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// The process environment with `settings` ("NAME=value") in place of any of the same names.
class Environment {
 public:
  explicit Environment(const std::vector<std::string>& settings) {
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const auto& s) {
        return s.compare(0, name.size(), name) == 0;
      });
      if (!replaced) strings_.push_back(entry);
    }
    strings_.insert(strings_.end(), settings.begin(), settings.end());
    for (std::string& s : strings_)
      pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Starts `argv` in the environment with `settings`, its output thrown away and
// `closeFd` closed in the child.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
            int closeFd = -1) {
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
  Environment environment(settings);
  pid_t pid = -1;
  const int error =
      posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environment.get());
  posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT) {
    throw std::runtime_error(argv[0] + " is not installed (scripts/setup installs it)");
  }
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  return pid;
}

// Starts a program that writes one line to the file descriptor it is told of (Xvfb's
// display number, dbus-daemon's address) and gives its pid and that line, empty when
// none came in time. `argv` holds "{fd}" where the descriptor's number goes.
std::pair<pid_t, std::string> SpawnAndReadLine(std::vector<std::string> argv,
                                               const std::vector<std::string>& settings) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for " + argv[0]);
  for (std::string& a : argv) {
    if (const auto at = a.find("{fd}"); at != std::string::npos) {
      a.replace(at, 4, std::to_string(fds[1]));
    }
  }
  pid_t pid = -1;
  try {
    pid = Spawn(argv, settings, fds[0]);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);
  std::string line;
  const auto deadline = Clock::now() + kStartLimit;
  for (char c = 0; c != '\n';) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, MillisecondsLeft(deadline)) <= 0 || read(fds[0], &c, 1) != 1) {
      line.clear();
      break;
    }
    if (c != '\n') line += c;
  }
  close(fds[0]);
  return {pid, line};
}

void Stop(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
}

// Reads events until one satisfies `wanted` or the deadline passes.
template <typename Wanted>
bool WaitForEvent(::Display* x, Clock::time_point deadline, Wanted wanted) {
  for (;;) {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      if (wanted(event)) return true;
    }
    if (Clock::now() >= deadline) return false;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    poll(&p, 1, MillisecondsLeft(deadline));
  }
}

// The child of the root that holds `window`: the window manager's frame around it.
Window TopOf(::Display* x, Window window) {
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, window, &root, &parent, &children, &count)) return window;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

// A window manager claims the screen before its event loop runs; it is ready once it
// has managed a window, which ICCCM has it mark with WM_STATE. The probe's frame is
// waited out too, so that no test sees it among the windows that show.
bool ManagesAWindow(::Display* x, Clock::time_point deadline) {
  const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(x, probe, PropertyChangeMask);
  const Atom state = XInternAtom(x, "WM_STATE", False);
  XMapWindow(x, probe);
  XFlush(x);
  const bool managed = WaitForEvent(x, deadline, [&](const XEvent& e) {
    return e.type == PropertyNotify && e.xproperty.atom == state;
  });
  const Window frame = managed ? TopOf(x, probe) : probe;
  if (frame != probe) XSelectInput(x, frame, StructureNotifyMask);
  XDestroyWindow(x, probe);
  XSync(x, False);
  if (frame == probe) return managed;
  return WaitForEvent(x, deadline, [&](const XEvent& e) {
    return (e.type == UnmapNotify && e.xunmap.window == frame) ||
           (e.type == DestroyNotify && e.xdestroywindow.window == frame);
  });
}

// Waits for `pid` to end until the deadline; kills it then. Gives its wait status, or
// nothing when it was killed.
std::optional<int> Reap(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      return std::nullopt;
    }
    poll(nullptr, 0, 10);
  }
}

// Whether the window manager manages a window on `display` by the deadline. Asked from a
// child process, killed at the deadline: a server kept from answering (a window manager
// stuck holding a grab) would otherwise block the question's own round trips for good.
bool WindowManagerReady(const std::string& display, Clock::time_point deadline) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork to wait for the window manager");
  if (child == 0) {
    ::Display* x = XOpenDisplay(display.c_str());
    _exit(x != nullptr && ManagesAWindow(x, deadline) ? 0 : 1);
  }
  const std::optional<int> status = Reap(child, deadline + std::chrono::milliseconds(100));
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

struct Command {
  WindowManager manager;
  const char* name;
  std::vector<std::string> argv;
  bool sessionBus;  // xfwm4 reads its settings from xfconfd, over D-Bus
};

// Each without session management and without a compositor, which a bare Xvfb lacks
// the extensions for and which would only slow the tests.
const std::array kCommands = {
    Command{WindowManager::Openbox, "openbox", {"openbox", "--sm-disable"}, false},
    Command{
        WindowManager::Xfwm4, "xfwm4", {"xfwm4", "--compositor=off", "--sm-client-disable"}, true},
    Command{WindowManager::Metacity,
            "metacity",
            {"metacity", "--sm-disable", "--compositor=none"},
            false},
    Command{WindowManager::Icewm, "icewm", {"icewm"}, false},
    Command{WindowManager::Fluxbox, "fluxbox", {"fluxbox"}, false},
};

const Command& CommandOf(WindowManager manager) {
  for (const Command& c : kCommands) {
    if (c.manager == manager) return c;
  }
  throw std::invalid_argument("no command for that window manager");
}

std::string MakeHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "timedmsg-wm-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a home for the window manager: " +
                             std::string(std::strerror(errno)));
  }
  return pattern;
}

}  // namespace

const char* Name(WindowManager manager) {
  return CommandOf(manager).name;
}

XServer::XServer(const Options& options) {
  StartServer(options);
  if (!options.windowManager.manager) return;
  try {
    StartWindowManager(*options.windowManager.manager);
  } catch (...) {
    StopAll(SIGKILL);
    throw;
  }
}

XServer::~XServer() {
  StopAll(SIGTERM);
}

void XServer::StopAll(int signal) {
  // Nothing of the window manager needs to outlive the test, and fluxbox can hang in
  // its own SIGTERM handler.
  Stop(windowManager_, SIGKILL);
  Stop(sessionBus_, signal);
  Stop(server_, signal);
  if (!home_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
    home_.clear();
  }
}

void XServer::StartServer(const Options& options) {
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) +
                             "x" + std::to_string(options.depth);
  // Xvfb writes the display number it found free to -displayfd.
  auto [pid, number] = SpawnAndReadLine(
      {"Xvfb", "-displayfd", "{fd}", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {});
  server_ = pid;
  if (number.empty()) {
    // Xvfb gives up at once when it finds no display free; otherwise it hung.
    const bool exited = waitpid(server_, nullptr, WNOHANG) == server_;
    if (exited) {
      server_ = -1;
    } else {
      Stop(server_, SIGKILL);
    }
    throw std::runtime_error(exited ? "Xvfb found no free display: every one was taken"
                                    : "Xvfb gave no display number within " + kStartLimitText);
  }
  display_ = ":" + number;
}

std::string XServer::StartSessionBus(const std::vector<std::string>& environment) {
  auto [pid, address] =
      SpawnAndReadLine({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                        "--address=unix:path=" + home_ + "/bus", "--print-address={fd}"},
                       environment);
  sessionBus_ = pid;
  if (address.empty()) {
    throw std::runtime_error("the D-Bus session bus gave no address within " + kStartLimitText);
  }
  return address;
}

void XServer::StartWindowManager(WindowManager manager) {
  const Command& command = CommandOf(manager);
  home_ = MakeHome();
  std::vector<std::string> environment = {
      "DISPLAY=" + display_,
      "HOME=" + home_,
      "XDG_CONFIG_HOME=" + home_ + "/.config",
      "XDG_CACHE_HOME=" + home_ + "/.cache",
      "XDG_DATA_HOME=" + home_ + "/.local/share",
      "NO_AT_BRIDGE=1",            // no accessibility bus to start
      "GSETTINGS_BACKEND=memory",  // metacity's settings, without dconf
  };
  if (command.sessionBus) {
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + StartSessionBus(environment));
  }

  windowManager_ = Spawn(command.argv, environment);
  if (!WindowManagerReady(display_, Clock::now() + kStartLimit)) {
    const bool exited = waitpid(windowManager_, nullptr, WNOHANG) == windowManager_;
    if (exited) windowManager_ = -1;
    throw std::runtime_error(std::string(command.name) + " managed no window on " + display_ +
                             " within " + kStartLimitText +
                             (exited ? ": it exited (is it installed? scripts/setup installs it)"
                                     : ": it is still running"));
  }
}

void XServer::Kill() {
  StopAll(SIGKILL);
}

int XServer::Run(const std::vector<std::string>& argv) const {
  pid_t pid = -1;
  try {
    pid = Spawn(argv, {"DISPLAY=" + display_});
  } catch (const std::runtime_error&) {
    return -1;
  }
  const std::optional<int> status = Reap(pid, Clock::now() + kStartLimit);
  if (!status) {
    throw std::runtime_error(argv[0] + " did not end within " + kStartLimitText + " on " +
                             display_);
  }
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

}  // namespace tests
