#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ThreadStacks.h"

extern char** environ;

using desktop_test::ThreadStacks;

// A shell waiting for the sleep it started: the report names both and says where each one waits.
TEST(ThreadStacks, AStuckProcessAndTheOneItStartedAreBothReported) {
  const char* argv[] = {"sh", "-c", "sleep 60 & wait", nullptr};
  pid_t shell = -1;
  ASSERT_EQ(posix_spawnp(&shell, "sh", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 500 && children.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    children = ThreadStacks::Descendants(shell);
  }
  const std::string report = ThreadStacks::Of(shell, std::chrono::seconds(60));
  for (pid_t child : children) kill(child, SIGKILL);
  kill(shell, SIGKILL);
  int status = 0;
  waitpid(shell, &status, 0);

  ASSERT_EQ(children.size(), 1u) << "the sleep, and nothing else";
  EXPECT_NE(report.find("threads of " + std::to_string(shell)), std::string::npos) << report;
  EXPECT_NE(report.find("process " + std::to_string(children[0]) + ", started by"), std::string::npos)
      << report;
  EXPECT_NE(report.find(std::to_string(children[0]) + " sleep: S"), std::string::npos)
      << "its name and its state, asleep: " << report;
  // With gdb installed, a backtrace of each (its innermost frame is #0); without, the report says so.
  const bool traced = report.find("gdb's backtraces:") != std::string::npos;
  if (traced) {
    EXPECT_NE(report.find("#0 "), std::string::npos) << report;
    EXPECT_EQ(report.find("[New LWP"), std::string::npos) << "gdb's roll call is left out";
  } else {
    EXPECT_NE(report.find("(no gdb here, so no backtraces)"), std::string::npos) << report;
  }
}
