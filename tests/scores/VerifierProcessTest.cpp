/*
 * Checks the verifier that plays replays in a process of its own, with this test program serving
 * as that process. The fixture sets an environment variable and passes the program's own path, and
 * a started copy sees the variable and serves a fake verifier instead of running tests. Fields of
 * the JSON replay choose what the worker does: verify, refuse, crash, hang or overrun. The cases
 * check the verdict and, after a crash or an overrun, that the next replay is still played.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scores/VerifierProcess.h"
#include "app/scores/VerifierWorker.h"
#include "scores/FakeVerifier.h"

namespace scores::test {
namespace {

// This test program is its own verifier process when started with the variable set.
constexpr const char* kWorkerVariable = "CANNON_SCORES_TEST_WORKER";
// Initialised before main(), so a worker copy never reaches the tests: _exit() ends it here
// without running destructors or exit handlers. In the test program itself the variable is not set
// yet, and this is false.
const bool kIsWorker = [] {
  if (!std::getenv(kWorkerVariable)) return false;
  FakeVerifier verifier;
  _exit(VerifierWorker::RunAsProcess(verifier));
}();

class VerifierProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv(kWorkerVariable, "1", 1); }
  void TearDown() override { unsetenv(kWorkerVariable); }

  static std::vector<std::string> Command() {
    char exe[4096];
    // readlink() adds no terminating null, so the string is built from the returned length; a
    // failure gives an empty path.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return {std::string(exe, n > 0 ? static_cast<size_t>(n) : 0)};
  }

  static Verdict Play(VerifierProcess& p, const nlohmann::json& replay, std::chrono::milliseconds limit) {
    // The limit becomes a point in time here, so time spent starting a worker counts against it.
    return p.Verify(replay.dump(), RunVerifier::Clock::now() + limit);
  }
};

TEST_F(VerifierProcessTest, AWorkerPlaysReplayAfterReplay) {
  VerifierProcess p(Command());
  for (int points : {10, 20, 30}) {
    const Verdict v = Play(p, {{"points", points}, {"level", 4}}, std::chrono::seconds(10));
    ASSERT_EQ(v.outcome, Verdict::Outcome::Verified) << v.reason;
    EXPECT_EQ(v.run.points, points);
    EXPECT_EQ(v.run.level, 4);
  }
  const Verdict bent = Play(p, {{"bent", true}}, std::chrono::seconds(10));
  EXPECT_EQ(bent.outcome, Verdict::Outcome::Refused);
  EXPECT_NE(bent.reason.find("does not reproduce"), std::string::npos);
}

TEST_F(VerifierProcessTest, ACrashCostsOneVerdictAndTheNextReplayGetsANewWorker) {
  VerifierProcess p(Command());
  const Verdict crashed = Play(p, {{"crash", true}}, std::chrono::seconds(10));
  EXPECT_EQ(crashed.outcome, Verdict::Outcome::Refused);
  EXPECT_NE(crashed.reason.find("stopped the verifier"), std::string::npos) << crashed.reason;
  // The same object is used again after the crash, and has to get a verdict from a fresh worker.
  EXPECT_EQ(Play(p, {{"points", 5}}, std::chrono::seconds(10)).outcome, Verdict::Outcome::Verified);
}

TEST_F(VerifierProcessTest, AReplayPastItsLimitIsStoppedEvenWhenItIgnoresTheLimit) {
  VerifierProcess p(Command());
  const auto started = RunVerifier::Clock::now();
  const Verdict slow = Play(p, {{"hang", true}}, std::chrono::milliseconds(200));
  EXPECT_EQ(slow.outcome, Verdict::Outcome::TooSlow);
  // Far more than the 200 ms limit, to allow for a busy machine, yet short enough to show that the
  // hanging worker was not waited for.
  EXPECT_LT(RunVerifier::Clock::now() - started, std::chrono::seconds(5));
  // One that keeps to its limit says so itself.
  const Verdict polite = Play(p, {{"ms", 5000}}, std::chrono::milliseconds(200));
  EXPECT_EQ(polite.outcome, Verdict::Outcome::TooSlow);
  EXPECT_EQ(Play(p, {{"points", 5}}, std::chrono::seconds(10)).outcome, Verdict::Outcome::Verified);
}

TEST_F(VerifierProcessTest, AWorkerThatCannotStartRefusesWithTheReason) {
  VerifierProcess p({"/nonexistent/cannon-scores"});
  const Verdict v = Play(p, {{"points", 5}}, std::chrono::seconds(1));
  EXPECT_EQ(v.outcome, Verdict::Outcome::Refused);
  EXPECT_FALSE(v.reason.empty());
}

}  // namespace
}  // namespace scores::test
