#pragma once
// A private accessibility bus for tests and benchmarks of the AT-SPI2 bridge: dbus-daemon
// with at-spi2-core's configuration, which starts the registry when an application embeds
// itself. AT_SPI_BUS_ADDRESS names it while it exists.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/atspi/bridge.h"

extern char** environ;

namespace tests {

// dbus-daemon as at-spi-bus-launcher starts it, in a process group of its own with the
// registry it activates; the address is fixed beforehand so the registry finds the bus.
class PrivateAtSpiBus {
 public:
  PrivateAtSpiBus()
      : folder_(Folder()), socket_(folder_ + "/bus"), address_("unix:path=" + socket_) {
    setenv("AT_SPI_BUS_ADDRESS", address_.c_str(), 1);
    unsetenv("NO_AT_BRIDGE");
    const std::string option = "--address=" + address_;
    const char* argv[] = {"dbus-daemon",
                          "--config-file=/usr/share/defaults/at-spi2/accessibility.conf",
                          "--nofork", option.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawnp(&pid_, "dbus-daemon", nullptr, &attributes, const_cast<char**>(argv),
                     environ) != 0) {
      pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    // Up once its socket exists.
    for (int i = 0; i < 200 && access(socket_.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~PrivateAtSpiBus() {
    Stop();
    std::remove(socket_.c_str());
    rmdir(folder_.c_str());
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& Address() const { return address_; }

 private:
  static std::string Folder() {
    char name[] = "/tmp/timedmsg-atspi.XXXXXX";
    return mkdtemp(name) != nullptr ? name : "/tmp";
  }

  std::string folder_;
  std::string socket_;
  std::string address_;
  pid_t pid_ = -1;
};

// The program's side: waits on the bridge as the display's loop does, until `done`, at most
// 20 s; false when the time ran out.
template <typename Done>
bool ServeBridge(platform::atspi::Bridge& bridge, Done&& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::vector<pollfd> waits;
    bridge.AddWaits(waits);
    poll(waits.data(), waits.size(), 10);
    bridge.Process();
  }
  return true;
}

}  // namespace tests
