/*
 * Describes in text what a process and the processes it started are doing, for use when one of
 * them hangs. It first gathers the process tree from /proc, then gives for each process a list of
 * its threads from /proc and, where gdb is on the PATH, their backtraces. The /proc part needs no
 * other program, so it still tells something where gdb is absent or cannot start. Failures along
 * the way mostly become a note in the text or an empty field, because processes and threads may
 * end while they are being read.
 */
#include "ThreadStacks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace desktop_test {
namespace {

// Gives an empty string when the file cannot be read, as when its thread has just ended.
std::string firstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The state letter of a /proc stat line: after the name in parentheses, which may itself hold any byte.
std::string stateOf(const std::string& stat) {
  // The last parenthesis ends the name even if the name holds some itself: in "42 (my) app) S 7"
  // it is at index 11, so the state S is at 13, two further on.
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2, 1) : "?";
}

// An empty result means not found, which Of takes as having no gdb.
std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

}  // namespace

// The limit holds for each process, not for the whole: with 10 s and three processes, gdb may take
// about 30 s.
std::string ThreadStacks::Of(pid_t pid, std::chrono::seconds limit) {
  const std::string gdb = findInPath("gdb");
  std::vector<pid_t> all{pid};
  for (pid_t child : Descendants(pid)) all.push_back(child);
  std::string text;
  for (pid_t p : all) {
    if (p != pid) text += "--- process " + std::to_string(p) + ", started by the one above:\n";
    text += FromProc(p);
    text += gdb.empty() ? "(no gdb here, so no backtraces)\n" : FromGdb(gdb, p, limit);
  }
  return text;
}

std::vector<pid_t> ThreadStacks::Descendants(pid_t pid) {
  // Every process's parent, from the field after the name (which may hold any byte) in its stat line.
  std::vector<std::pair<pid_t, pid_t>> parents;
  // With an error code, a /proc that cannot be opened gives an empty range instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = firstLine(entry.path() / "stat");
    const std::size_t close = stat.rfind(')');
    // The parent's id starts four characters after the parenthesis, past a space, the state letter
    // and another space. A process that ended meanwhile gives an empty line and is skipped here.
    if (close == std::string::npos || close + 4 >= stat.size()) continue;
    std::istringstream rest(stat.substr(close + 4));
    pid_t parent = 0;
    if (rest >> parent) parents.emplace_back(static_cast<pid_t>(std::stol(name)), parent);
  }
  std::vector<pid_t> found;
  std::vector<pid_t> frontier{pid};
  while (!frontier.empty()) {
    const pid_t p = frontier.back();
    frontier.pop_back();
    for (const auto& [child, parent] : parents) {
      // The parents were read one after another, not at one instant, so the check for known
      // children keeps the walk finite even if reused ids form a loop.
      if (parent == p && std::find(found.begin(), found.end(), child) == found.end()) {
        found.push_back(child);
        frontier.push_back(child);
      }
    }
  }
  return found;
}

std::string ThreadStacks::FromProc(pid_t pid) {
  // Each thread's name, its state (R running, S sleeping, D in the kernel, T stopped), where in the
  // kernel it waits and the system call it is in (the number first).
  std::vector<std::string> lines;
  std::error_code ec;
  const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
  for (const auto& task : fs::directory_iterator(tasks, ec)) {
    const fs::path& t = task.path();
    lines.push_back(t.filename().string() + " " + firstLine(t / "comm") + ": " +
                    stateOf(firstLine(t / "stat")) + ", waits in " + firstLine(t / "wchan") + ", syscall " +
                    firstLine(t / "syscall"));
  }
  if (ec) return "(no /proc/" + std::to_string(pid) + "/task: " + ec.message() + ")\n";
  // Each line starts with the thread's id, compared as a number: as text, 1000 would come before
  // 999.
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return std::stol(a.substr(0, a.find(' '))) < std::stol(b.substr(0, b.find(' ')));
  });
  std::string text = "threads of " + std::to_string(pid) + " (id name: state, kernel wait, syscall):\n";
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

std::string ThreadStacks::FromGdb(const std::string& gdb, pid_t pid, std::chrono::seconds limit) {
  int fds[2];
  if (pipe(fds) != 0) return "(gdb: no pipe)\n";
  // Keeps gdb from inheriting the reading end, which is for this process alone.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string target = std::to_string(pid);
  // Every thread's backtrace, and nothing that waits for a terminal or a download.
  std::vector<std::string> argvText{gdb, "-nx", "-q", "-batch", "-p", target};
  for (const char* command : {"set pagination off", "set debuginfod enabled off", "thread apply all bt"}) {
    argvText.insert(argvText.end(), {"-ex", command});
  }
  std::vector<char*> argv;
  // These pointers lead into argvText's strings, so that vector must stay unchanged until the
  // spawn.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  // Errors share the pipe with the output, so gdb's reason for failing to attach ends up in the
  // text.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, gdb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a writing end, read would never report the end of the output and each
  // call would last until the deadline.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return "(gdb could not be started)\n";
  }
  std::string out;
  // Fixed once, so output that trickles in cannot extend the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool late = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // When poll times out, the next turn finds no time left and marks the run as late.
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  if (late) kill(child, SIGKILL);
  int status = 0;
  // Collects the child whether it finished or was killed, so no zombie is left; a signal only
  // makes the wait start again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Less its roll call of the threads it found, which the list above already gives.
  std::string kept;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Drops only lines that begin this way, so a backtrace heading that mentions an LWP further
    // along stays.
    if (line.rfind("[New LWP ", 0) != 0) kept += line + "\n";
  }
  if (late) kept += "(gdb took longer than " + std::to_string(limit.count()) + " s and was stopped)\n";
  return "gdb's backtraces:\n" + kept;
}

}  // namespace desktop_test
