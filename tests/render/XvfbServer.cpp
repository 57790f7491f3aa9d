/*
 * Starts an Xvfb child process, learns its display number through a pipe, and ends it again on
 * destruction. Xvfb writes the number and a newline to the inherited write end once it is ready,
 * so reading that line is also the wait for start-up. A separate check finds out whether an
 * existing local display takes connections by trying its Unix sockets.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

extern char** environ;

namespace render_test {
namespace {

void stop(pid_t pid) {
  // The guard matters because kill with -1 would signal every process the user may signal. Waiting
  // afterwards reaps the child so it does not linger as a zombie.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

XvfbServer::XvfbServer() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error(std::string("xvfb: pipe failed: ") + std::strerror(errno));
  // Keeps the read end out of the child; the write end must stay inheritable because Xvfb reports
  // through it.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                        "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Xvfb's start-up chatter would only clutter test logs.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy left open, the pipe would never reach its end if Xvfb died early, and
  // the read below would wait for the timeout.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    pid_ = -1;
    // posix_spawnp returns its error code instead of setting errno.
    throw std::runtime_error(std::string("xvfb: cannot start Xvfb: ") + std::strerror(spawned));
  }
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, 30000);
    if (ready < 0 && errno == EINTR) continue;
    char c = 0;
    if (ready <= 0 || read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    // No destructor runs for an object whose constructor throws, so the child has to be stopped
    // here.
    stop(pid_);
    pid_ = -1;
    throw std::runtime_error("xvfb: Xvfb did not report a display within 30 s");
  }
  display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  stop(pid_);
}

bool XvfbServer::displayAnswers(const std::string& display) {
  std::string rest = display;
  // Drops "unix" but keeps the colon: "unix:3" becomes ":3". A screen suffix is cut below, so
  // ":3.0" gives "3".
  if (rest.rfind("unix:", 0) == 0) rest = rest.substr(4);
  if (rest.empty() || rest[0] != ':') return true;
  const std::string number =
      rest.substr(1, rest.find('.') == std::string::npos ? std::string::npos : rest.find('.') - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::string path = "/tmp/.X11-unix/X" + number;
  // X servers listen on the abstract socket name, the file, or both.
  for (bool abstract : {true, false}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name begins with a zero byte, which the zeroed struct already holds, so the path
    // goes in one place later.
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, path.c_str(),
                std::min(path.size(), sizeof(address.sun_path) - 1 - offset));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    if (ok) return true;
  }
  return false;
}

}  // namespace render_test
