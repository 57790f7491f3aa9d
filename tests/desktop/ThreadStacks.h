#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace desktop_test {

/// What every thread of a stuck process and of the processes it started is doing, for a test's failure
/// message: each thread's name, state and kernel wait from /proc, then gdb's backtraces when gdb is
/// installed (CI need not have it).
class ThreadStacks {
 public:
  /// The processes are left as they were found (gdb detaches); `limit` bounds the time gdb may take on
  /// each.
  [[nodiscard]] static std::string Of(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60));
  /// The processes `pid` started and theirs, parents first (a child forked and stuck is often the cause).
  [[nodiscard]] static std::vector<pid_t> Descendants(pid_t pid);

 private:
  [[nodiscard]] static std::string FromProc(pid_t pid);
  [[nodiscard]] static std::string FromGdb(const std::string& gdb, pid_t pid, std::chrono::seconds limit);
};

}  // namespace desktop_test
