/*
 * Checks how a list of command-line arguments becomes a ScoresOptions, where the board is kept by
 * default, and what a bad command line is told. The default path depends on environment variables,
 * so its test sets them itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/scores/ScoresOptions.h"

namespace scores {
namespace {

TEST(ScoresOptionsTest, FlagsAndTheirValues) {
  const ScoresOptions o = ParseScoresOptions(
      {"--host", "0.0.0.0", "--port", "9000", "--db", "postgresql://u@h/db", "--workers", "3", "--queue", "7",
       "--time-limit", "2.5", "--submit-rate", "30", "--admin-token-file", "/run/token"});
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 9000);
  EXPECT_EQ(o.Database(), "postgresql://u@h/db");
  EXPECT_EQ(o.workers, 3u);
  EXPECT_EQ(o.queue, 7u);
  EXPECT_DOUBLE_EQ(o.timeLimitSeconds, 2.5);
  EXPECT_DOUBLE_EQ(o.submitsPerMinute, 30);
  EXPECT_EQ(o.adminTokenFile, "/run/token");
  EXPECT_TRUE(ParseScoresOptions({"--help"}).help);
  EXPECT_TRUE(ParseScoresOptions({"--version"}).version);
  EXPECT_TRUE(ParseScoresOptions({"--migrate"}).migrateOnly);
  EXPECT_NE(ScoresUsage().find("--db FILE|URL"), std::string::npos);
}

TEST(ScoresOptionsTest, TheDefaultBoardIsUnderTheUsersDataFolder) {
  setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(ScoresOptions().Database(), "/data/x/cannon-run/scores.sqlite");
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the path falls back to
  // .local/share under HOME.
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "/home/ana", 1);
  EXPECT_EQ(ScoresOptions().Database(), "/home/ana/.local/share/cannon-run/scores.sqlite");
  unsetenv("XDG_DATA_HOME");
}

TEST(ScoresOptionsTest, BadCommandLinesSayWhatIsWrong) {
  // "80.5" must be refused, not cut to 80, and "--port" after "--db" counts as a missing value,
  // not as a database name. "nan" compares false with any bound, so a simple range check could let
  // it through.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--port"}, "--port needs a value"},
      {{"--port", "70000"}, "--port"},
      {{"--port", "80.5"}, "whole number"},
      {{"--db", "--port"}, "needs a value before --port"},
      {{"--workers", "0"}, "--workers"},
      {{"--time-limit", "nan"}, "--time-limit"},
      {{"--max-body", "10"}, "--max-body"},
      {{"--host", ""}, "--host needs an address"},
  };
  for (const auto& c : cases) {
    try {
      (void)ParseScoresOptions(c.args);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << c.args[0] << " was accepted";
    } catch (const ScoresUsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace scores
