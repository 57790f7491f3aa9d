/*
 * Plays the headless game end to end and checks that equal arguments give byte-for-byte equal logs
 * and summaries. Each test calls the fixture's run() with a tag and its arguments, gets back the
 * text of both output files, and compares whole strings before looking inside them. One test feeds
 * a timed input script, the other lets autoplay drive and then cross-checks the summary's totals.
 * The scratch folder lives for one test, so all of its runs share it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

/// Runs the headless game in a scratch folder and keeps its log and summary.
struct SimRun : ::testing::Test {
  fs::path dir;

  void SetUp() override {
    // Process id plus test name keeps test processes running side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("cannon-e2e-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// The log and the summary of one run with these arguments.
  std::pair<std::string, std::string> run(const std::string& tag, std::vector<std::string> args) {
    // The tag names both files, so runs compared within one test need different tags.
    const fs::path log = dir / (tag + ".log");
    const fs::path summary = dir / (tag + ".json");
    args.insert(args.end(), {"--resources", CANNON_SOURCE_RESOURCES, "--log", log.string(), "--summary",
                             summary.string()});
    std::ostringstream err;
    SimRunner runner(ParseSimOptions(args), dir.string());
    // A nonzero exit fails the test but still returns whatever was written, so the comparisons
    // that follow also report.
    EXPECT_EQ(runner.run(err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    return {test_support::FileText(log), test_support::FileText(summary)};
  }
};

}  // namespace

TEST_F(SimRun, TheSameSeedAndInputRepeatExactly) {
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the first run reads it.
  std::ofstream(dir / "input.txt") << "# title, a run, some steering and firing, a pause\n"
                                      "0.5 tap Jugar\n"
                                      "2 joystick 0.2 0\n"
                                      "3 key space down\n"
                                      "5 joystick -0.25 0.1\n"
                                      "7 key space up\n"
                                      "7.5 tap FireButton\n"
                                      "8 joystick release\n"
                                      "9 axis Horizontal 1\n"
                                      "9.4 axis Horizontal 0\n"
                                      "10 tap Pausa\n"
                                      "11 tap Continuar\n";
  const std::vector<std::string> args{"--seconds", "30",      "--seed",
                                      "4",         "--input", (dir / "input.txt").string()};
  const auto first = run("a", args);
  const auto second = run("b", args);
  EXPECT_EQ(first.first, second.first) << "same log";
  EXPECT_EQ(first.second, second.second) << "same summary";
  // Two runs that both ignored the script would also be equal; this shows that the tap at 11 s
  // took effect.
  EXPECT_NE(first.first.find("ContinuarPulsado"), std::string::npos);

  std::vector<std::string> otherSeed = args;
  // Index 3 is the value after "--seed", so keep the order of args.
  otherSeed[3] = "5";
  EXPECT_NE(run("c", otherSeed).first, first.first) << "the seed drives the spawns";
}

TEST_F(SimRun, AutoplayRepeatsAndSummarisesItsRuns) {
  const std::vector<std::string> args{"--autoplay", "--seconds", "45", "--seed", "2"};
  const auto first = run("a", args);
  const auto second = run("b", args);
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);

  const nlohmann::json s = nlohmann::json::parse(first.second);
  EXPECT_EQ(s["scene"], "Scene1");
  // 45 s at 60 frames a second.
  EXPECT_EQ(s["frames"], 2700);
  ASSERT_TRUE(s["level"].is_number());
  EXPECT_GE(s["level"].get<int>(), 1) << "45 seconds of play pass a level-up";
  ASSERT_TRUE(s["points"].is_number());
  ASSERT_TRUE(s["coins"].is_number());
  ASSERT_TRUE(s["cannon"].is_object());
  // Must hold before back() is called below, which needs a non-empty array.
  ASSERT_FALSE(s["runs"].empty());
  int coins = 0;
  for (const auto& r : s["runs"]) {
    for (const char* k : {"seed", "end", "level", "points", "coins", "seconds", "bossesSeen", "bossesBeaten",
                          "shots", "hits", "kills"}) {
      EXPECT_TRUE(r.contains(k)) << k;
    }
    coins += r["coins"].get<int>();
  }
  EXPECT_EQ(s["prefs"].value("coins", 0), coins) << "every coin of every run is in the store";
  const nlohmann::json& last = s["runs"].back();
  // With the cannon alive at the end, the time limit cut the last run off, so its record must
  // agree with the top-level figures. Otherwise that link is not checked.
  if (s["cannon"]["alive"].get<bool>()) {
    EXPECT_EQ(last["end"], "timeUp");
    EXPECT_EQ(last["points"], s["points"]);
    EXPECT_EQ(last["coins"], s["coins"]);
  }
  std::istringstream lines(first.first);
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_NE(line.rfind("MissingReferenceError", 0), 0u) << line;
  }
}
