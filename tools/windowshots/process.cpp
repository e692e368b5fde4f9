/*
 * Starts a program with posix_spawnp, its standard error tied to a pipe, and collects its output
 * and exit code. Wait and Running both alternate ReadErrors, which empties the pipe, with Reap,
 * which asks for the exit status; without the reading, a program that writes a lot would block on
 * a full pipe and not end. A set exitCode_ means the pid has been reaped and must not be signalled
 * or waited for again.
 */
#include "tools/windowshots/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace tests::e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> EnvironmentFor(const std::string& display) {
  std::vector<std::string> strings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) strings.emplace_back(*e);
  }
  if (!display.empty()) strings.push_back("DISPLAY=" + display);
  return strings;
}

// The pointers lead into the strings' own buffers, so the strings must outlive the result
// unchanged. The closing null is how posix_spawnp finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::string& display) {
  if (argv.empty()) throw std::runtime_error("no program to start");
  int fds[2];
  // O_CLOEXEC keeps the pipe's own descriptors out of the program; the copy dup2 makes as its
  // standard error stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for " + argv[0]);
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = EnvironmentFor(display);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  const int error = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, Pointers(args).data(),
                                 Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  // While this copy of the write end is open, reading would never reach end of file.
  close(fds[1]);
  if (error != 0) {
    // A constructor that throws gets no destructor call, so the read end is closed here.
    close(fds[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  errorPipe_ = fds[0];
}

Process::~Process() {
  if (!exitCode_) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (errorPipe_ >= 0) close(errorPipe_);
}

bool Process::ReadErrors(int timeoutMs) {
  // With the pipe closed, poll on no descriptors is a plain sleep, which keeps Wait from spinning.
  if (errorPipe_ < 0) {
    poll(nullptr, 0, timeoutMs);
    return false;
  }
  pollfd p{errorPipe_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(errorPipe_, buffer, sizeof buffer);
  if (n > 0) {
    errors_.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    close(errorPipe_);
    errorPipe_ = -1;
  }
  return true;
}

bool Process::Reap(int options) {
  if (exitCode_) return true;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, options);
  if (r != pid_) return false;
  // A program ended by SIGKILL, signal 9, gives 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // What it wrote just before it ended is still in the pipe.
  while (ReadErrors(0)) {
  }
  return true;
}

std::optional<int> Process::Wait(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!Reap(WNOHANG)) {
    // Rounded up, so 0.4 ms left counts as 1 and not as expired. Reap runs before this test, so a
    // limit of 0 still gets the code of a program that has ended.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    // Wakes as soon as the program writes or closes its error output.
    ReadErrors(static_cast<int>(std::min<long long>(left.count(), 5)));
  }
  return exitCode_;
}

bool Process::Running() {
  ReadErrors(0);
  return !Reap(WNOHANG);
}

}  // namespace tests::e2e
