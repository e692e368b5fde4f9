// startup: starts a program on an X display and measures, the way a user sees it, how
// soon its windows show, how long each stays, what the process costs and whether it sleeps
// while it waits. One line of figures per run on standard output.
//
// Windows are followed through the root window's structure events: a top-level client
// counts as shown once it and the window manager's frame around it are both mapped, and
// as hidden as soon as either is unmapped. Times are taken as the events are read.
// This is a measuring instrument, not part of the library: it talks to Xlib directly.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <getopt.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Runs a command one or more times, each through a fresh Watch on one shared X connection. A run
// spawns the process, then loops over X events, the optional click, periodic samples and a
// descriptor that reports the process's end. Window events change the state kept per client,
// changes of that state open or close Showing records, and samples add wake-up counts to the
// records still waiting. The printed figures are worked out from those records afterwards.
// Substructure events must be selected on the root before the first run, since the tracking starts
// from them.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr const char* kName = "startup";

// Filled once from the command line. Watch keeps a reference to it, so it has to outlive every
// run; an empty `click` means that no click is made.
struct Options {
  std::string display;
  std::optional<std::pair<int, int>> click;  // in the first window's client area
  std::chrono::milliseconds clickAfter{1000};
  std::chrono::milliseconds settle{200};  // after a window shows, before it counts as waiting
  std::chrono::milliseconds sampleEvery{100};
  std::chrono::seconds limit{60};
  int runs = 1;
  bool timeline = false;
  bool checkBlank = false;
  std::vector<std::string> command;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
  std::exit(2);
}

void Usage(std::FILE* out) {
  std::fprintf(out,
               "Usage: %s [OPTION]... -- COMMAND [ARG]...\n"
               "Starts COMMAND on an X display and prints, per run, on one line:\n"
               "  start_shown   start of the process to its first window shown (ms)\n"
               "  click_shown   the click to the next window shown (ms)\n"
               "  shown         each window's time shown, in the order they showed (ms)\n"
               "  hidden_shown  a window hidden to the next one shown, for each such pair (ms)\n"
               "  hidden_exit   the last window hidden to the process's exit (ms; negative when\n"
               "                the window went only as the process ended)\n"
               "  maxrss_kb, pss_kb (largest sample), cpu_ms (user + system), vcsw, ivcsw\n"
               "  wakeups       per window, wake-ups per second while it waited\n"
               "  windows       how many windows showed\n"
               "  status        the exit status, or 128 + the signal that ended it\n"
               "  blank         with --check-blank, how many windows showed with nothing drawn\n"
               "                in them yet: every pixel one colour\n"
               "\n"
               "  -d, --display NAME    the X display (default: DISPLAY)\n"
               "  -c, --click X,Y       click button 1 at X,Y in the first window once it\n"
               "                        has shown for --click-after milliseconds (XTest)\n"
               "      --click-after MS  default 1000\n"
               "      --settle MS       time after a window shows before its wait counts "
               "(default 200)\n"
               "  -n, --runs N          run COMMAND N times (default 1)\n"
               "      --limit S         stop a run that lasts longer (default 60)\n"
               "      --check-blank     read each window's pixels back as it shows (costs the\n"
               "                        harness a round trip then; the time is taken before)\n"
               "  -t, --timeline        also print every window event, and COMMAND's own errors,\n"
               "                        to standard error\n"
               "      --help, --version\n"
               "Exit status: 0 when every run ended by itself, 1 when one had to be stopped or\n"
               "showed no window, 2 for a usage error or an X display that cannot be used.\n"
               "Example: %s -c 269,75 -n 3 -- build/default/app/timedmsg-demo\n",
               kName, kName);
}

// Takes the whole text or nothing: "12x" stops at the x and is refused, and an empty text leaves
// `end` at the start and is refused too. The range 0 to 1000000 also makes the cast to int
// lossless.
int ParseInt(const char* text, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 1000000) {
    Fail(std::string("invalid ") + what + ": '" + text + "'");
  }
  return static_cast<int>(value);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  if (const char* d = std::getenv("DISPLAY")) o.display = d;
  // Numbered from 256, above any character code, so that these long-only options cannot collide
  // with the short option letters.
  enum { kClickAfter = 256, kSettle, kLimit, kCheckBlank, kHelp, kVersion };
  const option longs[] = {{"display", required_argument, nullptr, 'd'},
                          {"click", required_argument, nullptr, 'c'},
                          {"click-after", required_argument, nullptr, kClickAfter},
                          {"settle", required_argument, nullptr, kSettle},
                          {"runs", required_argument, nullptr, 'n'},
                          {"limit", required_argument, nullptr, kLimit},
                          {"timeline", no_argument, nullptr, 't'},
                          {"check-blank", no_argument, nullptr, kCheckBlank},
                          {"help", no_argument, nullptr, kHelp},
                          {"version", no_argument, nullptr, kVersion},
                          {nullptr, 0, nullptr, 0}};
  // The leading + stops the parsing at the first word that is no option, so that COMMAND's own
  // options are left for COMMAND.
  for (int c; (c = getopt_long(argc, argv, "+d:c:n:t", longs, nullptr)) != -1;) {
    switch (c) {
      case 'd':
        o.display = optarg;
        break;
      case 'c': {
        int x = 0;
        int y = 0;
        char tail = 0;
        // `tail` catches trailing text: "10,20" converts two values and passes, while "10,20x"
        // converts three and is refused.
        if (std::sscanf(optarg, "%d,%d%c", &x, &y, &tail) != 2 || x < 0 || y < 0) {
          Fail(std::string("invalid click position '") + optarg + "' (want X,Y)");
        }
        o.click = {x, y};
        break;
      }
      case kClickAfter:
        o.clickAfter = std::chrono::milliseconds(ParseInt(optarg, "--click-after"));
        break;
      case kSettle:
        o.settle = std::chrono::milliseconds(ParseInt(optarg, "--settle"));
        break;
      case 'n':
        // A count of 0 is raised to 1, so at least one run takes place.
        o.runs = std::max(1, ParseInt(optarg, "--runs"));
        break;
      case kLimit:
        o.limit = std::chrono::seconds(std::max(1, ParseInt(optarg, "--limit")));
        break;
      case 't':
        o.timeline = true;
        break;
      case kCheckBlank:
        o.checkBlank = true;
        break;
      case kHelp:
        Usage(stdout);
        std::exit(0);
      case kVersion:
        std::printf("%s 1.0\n", kName);
        std::exit(0);
      // getopt_long has already printed what was wrong with the option.
      default:
        std::fprintf(stderr, "Try '%s --help' for more information.\n", kName);
        std::exit(2);
    }
  }
  for (int i = optind; i < argc; ++i)
    o.command.emplace_back(argv[i]);
  if (o.command.empty()) Fail("no command given (see --help)");
  if (o.display.empty()) Fail("no X display: set DISPLAY or give --display");
  return o;
}

// Windows vanish while they are looked at: a request about one that has just gone fails
// harmlessly.
int IgnoreErrors(Display*, XErrorEvent*) {
  // Returning lets Xlib carry on, where its default handler would end the harness. Callers see the
  // failure in the request's own result instead.
  return 0;
}

// Voluntary context switches of every thread of `pid`: each one is the process going
// back to sleep, so their count is its wake-ups. Empty once the process has gone.
std::optional<long> WakeUps(pid_t pid) {
  // Each thread has a directory under task with its own status file, and the counts are added up
  // over them. A thread that ends during the walk merely yields no lines.
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return std::nullopt;
  long total = 0;
  bool any = false;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(tasks + "/" + entry->d_name + "/status");
    for (std::string line; std::getline(status, line);) {
      // The match must be at the start of the line: "nonvoluntary_ctxt_switches:" contains the
      // same text and would otherwise be added in.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::atol(line.c_str() + line.find(':') + 1);
        any = true;
      }
    }
  }
  closedir(dir);
  // Tells a true count of zero from nothing having been read.
  return any ? std::optional<long>(total) : std::nullopt;
}

// The proportional set size in KiB: shared pages counted by the share each process has.
long Pss(pid_t pid) {
  // Gives 0 when the file cannot be read; Sample keeps the maximum, so an earlier figure survives
  // that. Matching "Pss:" at the start of a line leaves out "SwapPss:" and "Pss_Anon:".
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  }
  return 0;
}

// One appearance of a window. A window that is hidden and shown again gets a second record, and
// the records stand in the order in which the windows showed.
struct Showing {
  Window client = 0;
  Clock::time_point shown;
  bool blank = false;  // nothing drawn when it showed (with --check-blank)
  std::optional<Clock::time_point> hidden;
  // The wake-up count when its wait began and at the latest sample since.
  std::optional<std::pair<Clock::time_point, long>> waitStart;
  std::optional<std::pair<Clock::time_point, long>> waitLast;
  // Once set it stays set: the record takes no more samples, so its span covers one undisturbed
  // wait, even if the window stays on screen longer.
  bool waitEnded = false;
};

// What is known of one top-level window during a run. `showing` is the state last acted on by
// Update, which compares against it to find real changes.
struct Client {
  Window frame = 0;  // 0 while the client sits on the root itself
  bool mapped = false;
  bool frameMapped = false;
  bool showing = false;
};

// Follows one run of the command. The X connection is borrowed and stays open afterwards; the root
// must already have SubstructureNotifyMask selected, or no window is ever noticed.
class Watch {
 public:
  Watch(Display* x, const Options& options)
      : x_(x), options_(options), root_(DefaultRootWindow(x)) {}

  struct Result {
    std::vector<Showing> showings;
    std::optional<Clock::time_point> clicked;
    Clock::time_point start;
    Clock::time_point exited;
    rusage usage{};
    int status = 0;
    long pss = 0;
    bool stopped = false;
  };

  // Spawns the command, watches it until it ends or reaches the limit, collects the last window
  // events and then reaps it. One thread does it all, so the steps of the loop need no locking.
  Result Run() {
    Result r;
    clients_.clear();
    frames_.clear();
    showings_.clear();
    // Makes the server finish what was sent and deliver its events, so that those left from an
    // earlier run are in the queue to be thrown away below.
    XSync(x_, False);
    while (XPending(x_) > 0) {
      XEvent e;
      XNextEvent(x_, &e);  // what happened before this run
    }
    // Taken before the spawn, so the figures include the cost of creating the process.
    r.start = start_ = Clock::now();
    pid_ = Spawn();
    // This descriptor turns readable when the process ends, so one poll can wait for the X server
    // and the exit together. The process is not reaped before wait4 below, so its pid cannot pass
    // to another one meanwhile.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd < 0) Fail(std::string("pidfd_open: ") + std::strerror(errno));
    const auto deadline = r.start + options_.limit;
    bool clickPending = options_.click.has_value();
    auto nextSample = r.start;
    for (;;) {
      const auto now = Clock::now();
      HandleEvents();
      if (clickPending && !showings_.empty() &&
          now >= showings_.front().shown + options_.clickAfter) {
        // Waits are closed before the click, so that the work it causes is not counted as waking
        // up while idle.
        EndWaits(now);
        Click(showings_.front().client);
        // Taken after Click has synchronised with the server, so the time for sending the click is
        // not part of click_shown.
        r.clicked = Clock::now();
        clickPending = false;
      }
      if (now >= nextSample) {
        Sample(now);
        nextSample = now + options_.sampleEvery;
      }
      // The kill does not leave the loop: the process's end makes pidfd readable, and a stopped
      // run then goes through the same collection of results as any other.
      if (now >= deadline) {
        kill(pid_, SIGKILL);
        r.stopped = true;
      }
      auto next = nextSample;
      if (clickPending && !showings_.empty()) {
        next = std::min(next, showings_.front().shown + options_.clickAfter);
      }
      // Rounded up, because with 0.4 ms left a timeout of 0 would make the loop spin until the
      // time had come; 1 ms sleeps past it.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
      pollfd fds[2] = {{ConnectionNumber(x_), POLLIN, 0}, {pidfd, POLLIN, 0}};
      // Events Xlib has already read would not wake poll, so it is skipped while any are queued.
      // `revents` then stays 0 and the loop goes round again.
      if (XPending(x_) == 0) {
        // The lower bound matters: a time already past gives a negative wait, which poll would
        // take as no timeout at all.
        poll(fds, 2,
             static_cast<int>(std::clamp<long long>(wait, 0, options_.sampleEvery.count())));
      }
      if (fds[1].revents & POLLIN) break;
    }
    r.exited = Clock::now();
    // Windows left mapped go when the server has seen the client close its connection.
    const auto drain = r.exited + std::chrono::milliseconds(500);
    // Ends at once when every showing has its hidden time, and after 500 ms otherwise. A window
    // still open then keeps no hidden time, and main counts it as shown until the exit.
    while (std::any_of(showings_.begin(), showings_.end(),
                       [](const Showing& s) { return !s.hidden; }) &&
           Clock::now() < drain) {
      HandleEvents();
      pollfd p{ConnectionNumber(x_), POLLIN, 0};
      if (XPending(x_) == 0) poll(&p, 1, 10);
    }
    int status = 0;
    // wait4 reaps the process and also gives the resource usage of this one child; a signal
    // arriving meanwhile just repeats the call.
    while (wait4(pid_, &status, 0, &r.usage) < 0 && errno == EINTR) {
    }
    close(pidfd);
    // A process ended by SIGKILL, signal 9, is reported as 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.pss = pss_;
    r.showings = showings_;
    return r;
  }

 private:
  pid_t Spawn() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      // The inherited DISPLAY is left out, so that the chosen one added below is the single entry
      // of that name.
      if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + options_.display);
    // Holds pointers into the strings of `env`, which must not change or grow from here until the
    // spawn. `argv` depends on `args` in the same way, and both lists need the closing null.
    std::vector<char*> envp;
    for (std::string& s : env)
      envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = options_.command;
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Without --timeline the command's errors are discarded; with it they go to the harness's own
    // standard error, among the window events.
    if (!options_.timeline) {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    // Looks the command up in PATH, and returns the error number itself rather than setting errno.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) Fail("cannot start " + args[0] + ": " + std::strerror(error));
    return pid;
  }

  void HandleEvents() {
    while (XPending(x_) > 0) {
      XEvent e;
      XNextEvent(x_, &e);
      Handle(e);
    }
  }

  // Keeps `clients_` and `frames_` in step with the window tree and calls Update after a change
  // that may alter whether a client is visible. Events for windows in neither map have no effect.
  void Handle(const XEvent& e) {
    switch (e.type) {
      case CreateNotify:
        // Root children map through the root's own events, which this connection had
        // selected before they were created: no need to ask for their state.
        if (e.xcreatewindow.parent == root_ && !e.xcreatewindow.override_redirect &&
            !frames_.contains(e.xcreatewindow.window)) {
          // Override-redirect windows, such as menus and tooltips, bypass the window manager and
          // are not counted as clients.
          clients_[e.xcreatewindow.window] = Client{};
          // Needed for later: once the client sits inside a frame it is no child of the root, and
          // the root's selection stops reporting it. Until then its events can arrive twice, which
          // Update ignores.
          XSelectInput(x_, e.xcreatewindow.window, StructureNotifyMask);
        }
        break;
      case ReparentNotify: {
        auto it = clients_.find(e.xreparent.window);
        if (it == clients_.end()) break;
        // Forgets the former frame, whose later map and unmap events would otherwise still be
        // charged to this client.
        if (it->second.frame != 0) frames_.erase(it->second.frame);
        if (e.xreparent.parent == root_) {
          it->second.frame = 0;
        } else {
          // The new parent is the window manager's frame, created on the root just before
          // and taken for a client until now. The client may have been mapped inside it
          // before this connection's selection of its events took effect.
          it->second.frame = e.xreparent.parent;
          frames_[e.xreparent.parent] = it->first;
          // Erasing another key from a std::map leaves `it` valid for the lines below.
          clients_.erase(e.xreparent.parent);
          XWindowAttributes a{};
          if (XGetWindowAttributes(x_, it->first, &a) && a.map_state != IsUnmapped) {
            it->second.mapped = true;
          }
        }
        Update(it->first);
        break;
      }
      case MapNotify:
      case UnmapNotify: {
        // A client withdrawing its window also sends a synthetic unmap to the root.
        if (e.type == UnmapNotify && e.xunmap.send_event) break;
        const Window w = e.type == MapNotify ? e.xmap.window : e.xunmap.window;
        const bool mapped = e.type == MapNotify;
        // Frames are looked up first: an event on a frame changes the state of the client inside
        // it, not that of a window of its own.
        if (auto f = frames_.find(w); f != frames_.end()) {
          clients_[f->second].frameMapped = mapped;
          Update(f->second);
        } else if (auto c = clients_.find(w); c != clients_.end()) {
          c->second.mapped = mapped;
          Update(w);
        }
        break;
      }
      case DestroyNotify: {
        const Window w = e.xdestroywindow.window;
        if (auto c = clients_.find(w); c != clients_.end()) {
          // Marked unmapped and passed through Update before it is erased, so that a window
          // destroyed without an unmap being seen still gets its hidden time. Update after the
          // erase would create the entry anew.
          c->second.mapped = false;
          Update(w);
          clients_.erase(c);
        }
        break;
      }
      default:
        break;
    }
  }

  // Works out whether the client can be seen and records a change of that. A client mapped inside
  // a frame not yet mapped is not showing; the frame's own MapNotify then makes it so, and that
  // moment is the one recorded. `w` must be in `clients_`, since the lookup would add it.
  void Update(Window w) {
    Client& c = clients_[w];
    const bool showing = c.mapped && (c.frame == 0 || c.frameMapped);
    if (showing == c.showing) return;
    c.showing = showing;
    // Read before the pixel check and the title request, whose round trips would otherwise be
    // added to the time.
    const auto now = Clock::now();
    if (showing) {
      // Must come before the new record is added: EndWaits closes every record present, and the
      // new one has to start open for samples.
      EndWaits(now);
      showings_.push_back(
          {w, now, options_.checkBlank && IsBlank(w), std::nullopt, std::nullopt, std::nullopt});
      if (options_.timeline) {
        char* name = nullptr;
        XFetchName(x_, w, &name);
        std::fprintf(stderr, "shown 0x%lx '%s' at %.2f ms abs %.3f\n", w, name ? name : "",
                     Ms(now - start_).count(), Ms(now.time_since_epoch()).count());
        if (name != nullptr) XFree(name);
      }
    } else {
      // Searched from the newest, since a window shown more than once has older records that are
      // already closed.
      for (auto s = showings_.rbegin(); s != showings_.rend(); ++s) {
        if (s->client == w && !s->hidden) {
          s->hidden = now;
          break;
        }
      }
      EndWaits(now);
      if (options_.timeline) {
        std::fprintf(stderr, "hidden 0x%lx at %.2f ms abs %.3f\n", w, Ms(now - start_).count(),
                     Ms(now.time_since_epoch()).count());
      }
    }
  }

  // Whether the window's pixels, as the server has them now, are all one colour.
  bool IsBlank(Window w) {
    XWindowAttributes a{};
    // A window that has gone or cannot be read counts as not blank, so that only windows really
    // looked at add to the figure.
    if (!XGetWindowAttributes(x_, w, &a) || a.width <= 0 || a.height <= 0) return false;
    XImage* image = XGetImage(x_, w, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool blank = true;
    // Compares with the first pixel, whatever its colour, and stops at the first that differs; a
    // window with anything drawn usually ends the scan early.
    for (int y = 0; y < a.height && blank; ++y) {
      for (int x = 0; x < a.width && blank; ++x)
        blank = XGetPixel(image, x, y) == first;
    }
    XDestroyImage(image);
    return blank;
  }

  // Something happened: whatever waited has stopped waiting, and waits start afresh.
  void EndWaits(Clock::time_point now) {
    for (Showing& s : showings_)
      s.waitEnded = true;
    // Restarts the settling time that Sample waits out.
    lastChange_ = now;
  }

  // Does nothing until the settling time has passed since the last change: with 200 ms and a
  // change at 1000 ms, samples count from 1200 ms. The work of opening or closing a window thus
  // stays out of the wake-up rate.
  void Sample(Clock::time_point now) {
    if (now < lastChange_ + options_.settle) return;
    pss_ = std::max(pss_, Pss(pid_));
    const std::optional<long> count = WakeUps(pid_);
    // Without a count the records keep their latest sample as the end of the span.
    if (!count) return;
    for (Showing& s : showings_) {
      if (s.hidden || s.waitEnded) continue;
      // The first sample fixes the start of the span and later ones move just its end, so the rate
      // covers the whole wait, not the last interval.
      if (!s.waitStart) s.waitStart = {now, *count};
      s.waitLast = {now, *count};
    }
  }

  // Needs `options_.click` to be set. XTest moves the pointer in screen coordinates, so the client
  // position is translated to the root's, which takes in the frame's border and title.
  void Click(Window w) {
    Window child = 0;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(x_, w, root_, options_.click->first, options_.click->second, &x, &y,
                          &child);
    XTestFakeMotionEvent(x_, DefaultScreen(x_), x, y, CurrentTime);
    XTestFakeButtonEvent(x_, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_, 1, False, CurrentTime);
    // Sends the fake events and waits until the server has processed them, so that Run takes the
    // click's time after that.
    XSync(x_, False);
  }

  Display* x_;
  // A reference, not a copy: the options must outlive the Watch.
  const Options& options_;
  Window root_;
  pid_t pid_ = -1;
  // Top-level windows by id, added on creation and erased on destruction or when they turn out to
  // be frames.
  std::map<Window, Client> clients_;
  std::map<Window, Window> frames_;  // frame to client
  std::vector<Showing> showings_;
  Clock::time_point start_;
  Clock::time_point lastChange_;
  long pss_ = 0;
};

// Gives "-" for an empty list, so that a field of the output line is never blank. The values 1 and
// 2.5 with one decimal become "1.0,2.5".
std::string Join(const std::vector<double>& values, int decimals) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(decimals);
  for (size_t i = 0; i < values.size(); ++i)
    out << (i ? "," : "") << values[i];
  return values.empty() ? "-" : out.str();
}

std::string Fixed(std::optional<double> value, int decimals = 2) {
  if (!value) return "-";
  return Join({*value}, decimals);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(IgnoreErrors);
  Display* x = XOpenDisplay(options.display.c_str());
  if (x == nullptr) Fail("cannot open the X display '" + options.display + "'");
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  // Asked for just when a click is wanted, so a server without XTEST can still be used for the
  // other figures.
  if (options.click && !XTestQueryExtension(x, &event, &error, &major, &minor)) {
    Fail("the X server has no XTEST extension, which --click needs");
  }
  // Has to precede the first Run: windows created before this selection would send no CreateNotify
  // here and stay unknown.
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);

  int worst = 0;
  for (int run = 0; run < options.runs; ++run) {
    // Made anew for each run, so that the largest memory sample and the time of the last change do
    // not carry over.
    Watch watch(x, options);
    const Watch::Result r = watch.Run();
    const auto& s = r.showings;
    std::optional<double> startShown;
    std::optional<double> clickShown;
    std::optional<double> hiddenExit;
    std::vector<double> shown;
    std::vector<double> hiddenShown;
    std::vector<double> wakeups;
    std::optional<Clock::time_point> lastHidden;
    int blank = 0;
    for (const Showing& w : s) {
      blank += w.blank ? 1 : 0;
      if (!startShown) startShown = Ms(w.shown - r.start).count();
      // The first window shown after the click gives the figure; those already open, including the
      // clicked one, are passed over.
      if (r.clicked && !clickShown && w.shown > *r.clicked) {
        clickShown = Ms(w.shown - *r.clicked).count();
      }
      // The gap from the latest window hidden before this one showed, if none showed between.
      std::optional<Clock::time_point> before;
      for (const Showing& o : s) {
        if (o.hidden && *o.hidden <= w.shown)
          before = std::max(before.value_or(*o.hidden), *o.hidden);
      }
      // With A hidden at 100 ms, B shown at 130 and C at 150, B gives a gap of 30. C gives none,
      // because B showed between A's hiding and C.
      if (before && std::none_of(s.begin(), s.end(), [&](const Showing& o) {
            return o.shown > *before && o.shown < w.shown;
          })) {
        hiddenShown.push_back(Ms(w.shown - *before).count());
      }
      shown.push_back(Ms(w.hidden.value_or(r.exited) - w.shown).count());
      if (w.hidden) lastHidden = std::max(lastHidden.value_or(*w.hidden), *w.hidden);
      // A rate needs two samples at different times. Counts of 40 at 1200 ms and 46 at 3200 ms
      // give 6 / 2 s = 3 per second; with fewer samples the -1 below keeps the list in step with
      // `shown`.
      if (w.waitStart && w.waitLast && w.waitLast->first > w.waitStart->first) {
        const double seconds =
            std::chrono::duration<double>(w.waitLast->first - w.waitStart->first).count();
        wakeups.push_back((w.waitLast->second - w.waitStart->second) / seconds);
      } else {
        wakeups.push_back(-1);
      }
    }
    // Negative when the last window went only as the process ended.
    if (lastHidden) hiddenExit = Ms(r.exited - *lastHidden).count();
    // Seconds and microseconds are both brought to milliseconds: 12500 µs of user and 2500 µs of
    // system time give 15.0.
    const double cpu = (r.usage.ru_utime.tv_sec + r.usage.ru_stime.tv_sec) * 1000.0 +
                       (r.usage.ru_utime.tv_usec + r.usage.ru_stime.tv_usec) / 1000.0;
    std::printf(
        "start_shown=%s click_shown=%s shown=%s hidden_shown=%s hidden_exit=%s maxrss_kb=%ld "
        "pss_kb=%ld cpu_ms=%.1f vcsw=%ld ivcsw=%ld wakeups=%s windows=%zu status=%d",
        Fixed(startShown).c_str(), Fixed(clickShown).c_str(), Join(shown, 1).c_str(),
        Join(hiddenShown, 2).c_str(), Fixed(hiddenExit).c_str(), r.usage.ru_maxrss, r.pss, cpu,
        r.usage.ru_nvcsw, r.usage.ru_nivcsw, Join(wakeups, 2).c_str(), s.size(), r.status);
    if (options.checkBlank) std::printf(" blank=%d", blank);
    std::printf("\n");
    // Puts out each run's line before the next run starts, even when the output is a pipe or a
    // file.
    std::fflush(stdout);
    // The command's own failing status is printed but does not count here; one stopped run or one
    // without windows makes the harness return 1.
    if (r.stopped || s.empty()) worst = 1;
  }
  XCloseDisplay(x);
  return worst;
}
