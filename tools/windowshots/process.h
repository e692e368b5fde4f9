#pragma once
// A program started for an end-to-end test: on a given X display, its error output
// kept, waited for with a limit, and killed if it is still running when the object goes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tests::e2e {

class Process {
 public:
  // Starts argv[0] (looked up in PATH) with DISPLAY set to `display`, or unset when
  // `display` is empty. Throws std::runtime_error when it cannot be started.
  Process(const std::vector<std::string>& argv, const std::string& display);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }

  // Waits until the program ends and gives its exit code (128 + the signal's number
  // when a signal ended it), or nothing when `limit` passed first.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // Whether it still runs; gathers its error output so far.
  bool Running();
  // What it wrote to its standard error so far.
  const std::string& Errors() const { return errors_; }

 private:
  // Reads what has arrived, waiting up to timeoutMs; false when nothing came.
  bool ReadErrors(int timeoutMs);
  bool Reap(int options);

  pid_t pid_ = -1;
  int errorPipe_ = -1;
  std::string errors_;
  std::optional<int> exitCode_;
};

}  // namespace tests::e2e
