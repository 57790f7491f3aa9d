/*
 * Runs SimRunner inside the test process and checks what a shell would see of it: the exit code,
 * the lines on the error stream and the JSON summary. It covers arguments refused before the
 * simulation starts, a script that repeats one problem many times, and a run whose progress could
 * not be saved.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"
#include "platform/prefs/FilePrefsStore.h"

TEST(SimRunner, UnknownSceneOrUnreadableInputStopsBeforeRunningWithExitCodeTwo) {
  // One frame keeps a case short should its argument be accepted by mistake.
  const std::vector<std::vector<std::string>> cases = {
      {"--scene", "Nowhere", "--frames", "1", "--quiet"},
      {"--input", "/nonexistent/script.txt", "--frames", "1", "--quiet"},
      {"--input", "/tmp", "--frames", "1", "--quiet"},       // a folder is no script
      {"--input", "/dev/zero", "--frames", "1", "--quiet"},  // and a device never ends
      {"--resources", "/nonexistent/resources", "--frames", "1", "--quiet"},
  };
  for (const auto& args : cases) {
    std::ostringstream err;
    SimRunner runner(ParseSimOptions(args), CANNON_BUILD_DIR);
    EXPECT_EQ(runner.run(err), 2) << args[1];
    const std::string text = err.str();
    EXPECT_EQ(text.find("cannon-sim: "), 0u) << text;
    EXPECT_EQ(text.find('{'), std::string::npos) << "no summary for a run that never started";
  }
}

TEST(SimRunner, AProblemAScriptRepeatsIsSaidOnceWithItsCountAndEchoedInputIsCut) {
  const std::string file = ::testing::TempDir() + "cannon-many-taps.txt";
  {
    std::ofstream out(file);
    for (int i = 0; i < 100000; ++i) out << "0.1 tap Nada\n";
    out << "0.2 tap " << std::string(1 << 20, 'N') << "\n";
    out << "0.3 press Nada\n";
  }
  std::ostringstream err;
  SimRunner runner(ParseSimOptions({"--input", file, "--seconds", "0.5", "--quiet"}), CANNON_BUILD_DIR);
  // A problem met while the script plays does not fail the run, unlike a script that cannot be
  // read.
  EXPECT_EQ(runner.run(err), 0);
  std::vector<std::string> lines;
  std::istringstream in(err.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Fatal, since the lines are indexed below; the echoed text is cut in case every repeat was
  // printed.
  ASSERT_EQ(lines.size(), 4u) << err.str().substr(0, 2000);
  EXPECT_EQ(lines[0], "cannon-sim: input line 1: nothing to act on for 'Nada'");
  EXPECT_EQ(lines[1].rfind("cannon-sim: input line 100001: nothing to act on for 'NNNN", 0), 0u);
  EXPECT_LT(lines[1].size(), 160u) << "a megabyte name is cut";
  EXPECT_EQ(lines[2], "cannon-sim: input line 100002: nothing to act on for 'Nada'")
      << "a press is another problem";
  EXPECT_EQ(lines[3], "cannon-sim: input: nothing to act on for 'Nada': 100000 times in all");
  std::remove(file.c_str());
}

TEST(SimRunner, ProgressThatWasNotSavedIsSaidOnStandardErrorAndInTheSummary) {
  const std::filesystem::path dir = ::testing::TempDir() + "cannon-sim-saved";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "prefs.json").string();
  // The runner is destroyed on return, so nothing of the first run is left when the second block
  // opens the file.
  const auto play = [&](std::ostringstream& err, std::ostringstream& out) {
    SimRunner runner(ParseSimOptions({"--prefs", file, "--seconds", "0.2", "--quiet"}), CANNON_BUILD_DIR);
    return runner.run(err, out);
  };
  {
    std::ostringstream err, out;
    EXPECT_EQ(play(err, out), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(nlohmann::json::parse(out.str()).at("saved").get<bool>());
  }
  {
    // Another copy of the game holds the file.
    platform::FilePrefsStore other(file);
    std::ostringstream err, out;
    // 1 rather than 2, because the run did take place and its summary is still written, with saved
    // as false.
    EXPECT_EQ(play(err, out), 1);
    EXPECT_EQ(err.str(), "cannon-sim: progress was not saved: another copy of the game is using " + file +
                             "; this copy plays without saving\n");
    EXPECT_FALSE(nlohmann::json::parse(out.str()).at("saved").get<bool>());
  }
  std::filesystem::remove_all(dir);
}
