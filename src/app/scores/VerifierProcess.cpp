/*
 * Plays replays in a child process over two pipes. Verify starts a child if there is none, writes
 * one framed request and gathers the answer in pending_ until a whole line is there; the child
 * then stays for the next call. After a failed write, an unreadable answer, a timeout or the end
 * of its output, stop() reaps it and the next call starts another. Nothing here is locked, so
 * calls must come one at a time.
 */
#include "app/scores/VerifierProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/scores/WorkerProtocol.h"

extern char** environ;

namespace scores {

namespace {

constexpr size_t kMaxLine = 64 * 1024;

Verdict Refused(std::string reason) {
  Verdict v;
  v.outcome = Verdict::Outcome::Refused;
  v.reason = std::move(reason);
  return v;
}

}  // namespace

VerifierProcess::VerifierProcess(std::vector<std::string> command) : command_(std::move(command)) {}

VerifierProcess::~VerifierProcess() {
  stop(false);
}

bool VerifierProcess::start(std::string& error) {
  int down[2];
  int up[2];
  // Close-on-exec keeps these ends out of other children the service starts; a stray copy of the
  // write end would keep the worker from seeing its input end.
  if (pipe2(down, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (pipe2(up, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    close(down[0]);
    close(down[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not carry the close-on-exec flag, so 0 and 1 stay open in the
  // worker.
  posix_spawn_file_actions_adddup2(&actions, down[0], 0);
  posix_spawn_file_actions_adddup2(&actions, up[1], 1);
  // Nothing of the service (its listening socket, clients' connections) reaches the worker.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> argv;
  for (auto& a : command_) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The worker's ends are closed here. If the service kept up[1], its reads would not see the end
  // when the worker dies.
  close(down[0]);
  close(up[1]);
  if (rc != 0) {
    // posix_spawn returns its error code, so errno is not consulted.
    error = std::strerror(rc);
    close(down[1]);
    close(up[0]);
    return false;
  }
  pid_ = pid;
  toWorker_ = down[1];
  fromWorker_ = up[0];
  // Bytes left from an earlier worker must not be read as this one's answer.
  pending_.clear();
  return true;
}

void VerifierProcess::stop(bool kill) {
  // With no child there is nothing to do, so a second call is harmless.
  if (pid_ < 0) return;
  if (kill) ::kill(pid_, SIGKILL);
  // Closing its input is the worker's sign to finish.
  close(toWorker_);
  close(fromWorker_);
  int status = 0;
  // Reaps the child so that no zombie stays. Without the kill, this waits until the worker exits
  // by itself.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  toWorker_ = fromWorker_ = -1;
}

Verdict VerifierProcess::Verify(std::string_view replay, Clock::time_point deadline) {
  if (pid_ < 0) {
    std::string error;
    if (!start(error)) return Refused("the verifier cannot start: " + error);
  }
  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // The worker gives up at the limit and says so; past a second more it is stopped.
  deadline += std::chrono::seconds(1);
  // At least 1 ms is sent: a deadline already past gives a negative number, which would turn into
  // a huge limit as unsigned.
  if (!WorkerProtocol::WriteAll(
          toWorker_,
          WorkerProtocol::Frame(replay, static_cast<std::uint64_t>(std::max<long long>(1, limit))))) {
    stop(true);
    return Refused("replay could not be played: the verifier stopped");
  }
  for (;;) {
    const size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      const std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      if (auto v = WorkerProtocol::ParseVerdict(line)) return *v;
      stop(true);
      return Refused("replay could not be played: the verifier answered nonsense");
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // More than kMaxLine bytes without a newline end the same way as a timeout, so pending_ cannot
    // grow without bound.
    if (left <= 0 || pending_.size() > kMaxLine) {
      stop(true);
      Verdict v;
      v.outcome = Verdict::Outcome::TooSlow;
      v.reason = "replay took too long to play";
      return v;
    }
    pollfd p{fromWorker_, POLLIN, 0};
    // Waits for at most a second, then works out the time left again: 2500 ms left waits up to
    // 1000, 400 ms left up to 400.
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    char buf[4096];
    const ssize_t n = read(fromWorker_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The worker died on this replay (a crash in the game's code): refused, and a new worker next time.
      stop(false);
      return Refused("replay could not be played: it stopped the verifier");
    }
    pending_.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace scores
