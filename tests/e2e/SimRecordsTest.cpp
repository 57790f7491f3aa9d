#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"

namespace {

namespace fs = std::filesystem;

/// The headless game in a scratch folder, with the summary on its standard output as a script reads it.
struct SimRecords : ::testing::Test {
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("cannon-records-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// The parsed summary; standard error must stay empty and standard output hold nothing but the summary.
  nlohmann::json summary(std::vector<std::string> args) {
    args.insert(args.end(), {"--resources", CANNON_SOURCE_RESOURCES});
    std::ostringstream out;
    std::ostringstream err;
    SimRunner runner(ParseSimOptions(args), dir.string());
    EXPECT_EQ(runner.run(err, out), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    return nlohmann::json::parse(out.str());
  }

  fs::path script(const std::string& text) {
    const fs::path p = dir / "input.txt";
    std::ofstream(p) << text;
    return p;
  }
};

int killed(const nlohmann::json& run) {
  int n = 0;
  for (const auto& [kind, count] : run["kills"].items()) n += count.get<int>();
  return n;
}

}  // namespace

TEST_F(SimRecords, ScriptedRunsAreRecordedWithWhyTheyEnded) {
  // A run left through the pause menu, then a second one the session's end cuts short.
  const auto input = script(
      "0.5 tap Jugar\n"
      "3 tap Pausa\n"
      "4 tap Salir\n"
      "5 tap Jugar\n");
  const nlohmann::json s = summary({"--seconds", "9", "--seed", "3", "--input", input.string()});
  ASSERT_EQ(s["runs"].size(), 2u) << s.dump(2);
  const nlohmann::json& left = s["runs"][0];
  EXPECT_EQ(left["end"], "quit");
  EXPECT_EQ(left["seed"], 3);
  EXPECT_NEAR(left["seconds"].get<double>(), 2.5, 0.3) << "the pause stops the run's clock";
  EXPECT_EQ(left["shots"], 0) << "nobody fired";
  EXPECT_EQ(s["runs"][1]["end"], "timeUp");
  EXPECT_EQ(s["runs"][1]["points"], s["points"]);
  EXPECT_TRUE(s["points"].is_number());
  EXPECT_TRUE(s["coins"].is_number());
}

TEST_F(SimRecords, ShotsAreCountedOnePerVolleyAsTheAmmunitionFalls) {
  const auto input = script(
      "0.5 tap Jugar\n"
      "2 key space down\n"
      "6 key space up\n");
  const nlohmann::json s = summary({"--seconds", "7", "--seed", "2", "--input", input.string()});
  ASSERT_EQ(s["runs"].size(), 1u);
  const nlohmann::json& run = s["runs"][0];
  ASSERT_TRUE(s["cannon"]["alive"].get<bool>());
  const int spent = 60 - s["cannon"]["ammo"].get<int>();
  // An ammunition pick-up would add 20; none lies in reach this early.
  EXPECT_GT(run["shots"].get<int>(), 3);
  EXPECT_EQ(run["shots"].get<int>(), spent);
}

TEST_F(SimRecords, AutoplayRecordsAddUpWithTheLabelsAndTheStore) {
  const nlohmann::json s = summary({"--autoplay", "--seconds", "400", "--seed", "7"});
  ASSERT_GE(s["runs"].size(), 2u);
  int coins = 0;
  for (const auto& run : s["runs"]) {
    SCOPED_TRACE(run.dump());
    coins += run["coins"].get<int>();
    // Every kill posts one "Destruido", and each of those adds 5 points.
    EXPECT_EQ(run["points"].get<int>(), 5 * killed(run));
    EXPECT_LE(run["bossesBeaten"].get<int>(), run["bossesSeen"].get<int>());
    if (run["end"] == "defeat") {
      EXPECT_GT(run["hits"].get<int>(), 0) << "a defeat takes hits";
      EXPECT_GT(run["shots"].get<int>(), 0);
    }
  }
  EXPECT_EQ(s["runs"].back()["end"], "timeUp");
  EXPECT_EQ(s["runs"][0]["end"], "defeat");
  EXPECT_EQ(s["prefs"].value("coins", 0), coins);
}

TEST_F(SimRecords, RunsGiveOneRunPerSeedAndTheirSpread) {
  const nlohmann::json many = summary({"--runs", "2", "--seed", "11", "--seconds", "20"});
  ASSERT_EQ(many["runs"].size(), 2u);
  EXPECT_EQ(many["runs"][0]["seed"], 11);
  EXPECT_EQ(many["runs"][1]["seed"], 12);
  EXPECT_EQ(many["frames"], 2 * 20 * 60);
  int counted = 0;
  for (const auto& [level, n] : many["distribution"]["level"].items()) counted += n.get<int>();
  EXPECT_EQ(counted, 2);
  EXPECT_EQ(many["distribution"]["end"]["timeUp"], 2);
  const nlohmann::json& length = many["distribution"]["seconds"];
  EXPECT_LE(length["min"].get<double>(), length["median"].get<double>());
  EXPECT_LE(length["median"].get<double>(), length["max"].get<double>());

  // Each run is the first run of a session with its seed: a bot writer can replay any one of them.
  const nlohmann::json one = summary({"--autoplay", "--seed", "12", "--seconds", "20"});
  EXPECT_EQ(one["runs"][0], many["runs"][1]);
}

TEST_F(SimRecords, ARunOfRunsEndsAtTheDefeat) {
  // The first seed whose run the built-in player loses within the limit: the session stops with it.
  // Runs it survives play to the limit instead; a change to the game or the player moves the seed, not
  // what this checks.
  constexpr int kSeconds = 150;
  for (int seed = 1; seed <= 40; ++seed) {
    const nlohmann::json s =
        summary({"--runs", "1", "--seed", std::to_string(seed), "--seconds", std::to_string(kSeconds)});
    ASSERT_EQ(s["runs"].size(), 1u);
    if (s["runs"][0]["end"] != "defeat") {
      EXPECT_EQ(s["runs"][0]["end"], "timeUp");
      EXPECT_EQ(s["frames"].get<int>(), kSeconds * 60) << "a run that lasts plays to the limit";
      continue;
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_LT(s["frames"].get<int>(), kSeconds * 60) << "the session stops with its run";
    EXPECT_EQ(s["distribution"]["level"][std::to_string(s["runs"][0]["level"].get<int>())], 1);
    EXPECT_EQ(s["distribution"]["end"]["defeat"], 1);
    return;
  }
  FAIL() << "the built-in player lost no run of " << kSeconds << " s among the first 40 seeds";
}

TEST_F(SimRecords, UpgradesStartTheRunWithThoseLevelsAndWriteNoFile) {
  const nlohmann::json s = summary({"--scene", "Scene1", "--frames", "3", "--upgrades", "ammo=9,damage=4"});
  EXPECT_EQ(s["cannon"]["ammo"], 230) << "the last entry of the cannon's ammunition table";
  EXPECT_EQ(s["prefs"]["ammo"], 9);
  EXPECT_EQ(s["prefs"]["damage"], 4);
  EXPECT_TRUE(fs::is_empty(dir)) << "nothing written beside the game";
}
