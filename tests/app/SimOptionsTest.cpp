/*
 * Pins how ParseSimOptions turns an argument list into a SimOptions: the defaults, the effect of
 * the flags, the combinations it refuses and the frame count it derives from seconds and frames
 * per second. Bad input surfaces as a UsageError whose message is a single line. No simulation is
 * run here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"

TEST(SimOptions, DefaultsAndEveryFlag) {
  const SimOptions d = ParseSimOptions({});
  EXPECT_EQ(d.scene, "PantallaIni");
  // The default rate is 60 frames per second, as the runs test below shows with 10 seconds giving
  // 600, so 3600 frames are one minute.
  EXPECT_EQ(d.frameCount(), 3600);
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.screenWidth, 1080);
  EXPECT_EQ(d.screenHeight, 1920);
  EXPECT_FALSE(d.prefsFile);

  const SimOptions o = ParseSimOptions(
      {"--scene",  "Scene1",   "--seconds",  "2.5",    "--fps",       "30",      "--seed",      "7",
       "--screen", "720x1280", "--prefs",    "p.json", "--resources", "r",       "--data-path", "d",
       "--input",  "i.txt",    "--autoplay", "--log",  "l.txt",       "--quiet", "--summary",   "s.json"});
  EXPECT_EQ(o.scene, "Scene1");
  // 2.5 seconds at 30 frames per second: 2.5 * 30 = 75.
  EXPECT_EQ(o.frameCount(), 75);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.screenWidth, 720);
  // The file and folder fields are optional, so dereferencing them is valid only because their
  // flags were passed above.
  EXPECT_EQ(*o.prefsFile, "p.json");
  EXPECT_EQ(*o.resourcesDir, "r");
  EXPECT_EQ(*o.dataPath, "d");
  EXPECT_EQ(*o.inputFile, "i.txt");
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(*o.summaryFile, "s.json");
  EXPECT_EQ(ParseSimOptions({"--frames", "10"}).frameCount(), 10);
}

TEST(SimOptions, BadFlagsAndValuesAreOneLineErrors) {
  // Each row is a whole command line to refuse. Besides malformed values there are clashes between
  // flags that are fine alone, such as --seconds with --frames or --runs with --input, and range
  // limits: damage=10 is refused while the next test accepts time=9.
  const std::vector<std::vector<std::string>> bad = {{"--bogus"},
                                                     {"--seconds"},
                                                     {"--seconds", "abc"},
                                                     {"--seconds", "-1"},
                                                     {"--fps", "0"},
                                                     {"--frames", "1.5"},
                                                     {"--screen", "100"},
                                                     {"--screen", "0x10"},
                                                     {"--seed", "x"},
                                                     {"--scene", ""},
                                                     {"--seconds", "1", "--frames", "2"},
                                                     // the value was forgotten: the next flag is not it
                                                     {"--prefs", "--autoplay"},
                                                     {"--input", "--seconds", "5"},
                                                     {"--upgrades", "damage=10"},
                                                     {"--upgrades", "damage=-1"},
                                                     {"--upgrades", "speed=3"},
                                                     {"--upgrades", "damage"},
                                                     {"--upgrades", "damage=2,"},
                                                     {"--upgrades", "ammo=1", "--prefs", "p.json"},
                                                     {"--runs", "0"},
                                                     // not decimal: strtod alone reads these as numbers
                                                     {"--seconds", "0x10"},
                                                     {"--seconds", "inf"},
                                                     {"--fps", "nan"},
                                                     {"--seed", "0x7"},
                                                     // every save would fail
                                                     {"--prefs", ""},
                                                     {"--upgrades", "damage=1,damage=2"},
                                                     {"--runs", "2", "--input", "i.txt"}};
  for (const auto& args : bad) {
    // Only UsageError is caught, so another exception type fails the test at once, while a row
    // that is accepted records a failure and the loop goes on to the next.
    try {
      (void)ParseSimOptions(args);
      ADD_FAILURE() << "accepted " << args[0];
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(SimOptions, UpgradesRunsAndVersion) {
  const SimOptions u = ParseSimOptions({"--upgrades", "damage=3,health=0,time=9,ammo=2"});
  // The order on the command line does not matter, a level of 0 is kept as an entry, and an
  // upgrade that is not named gets none.
  EXPECT_EQ(u.upgrades, (std::map<std::string, int>{{"ammo", 2}, {"damage", 3}, {"health", 0}, {"time", 9}}));
  EXPECT_EQ(ParseSimOptions({"--upgrades", "ammo=5"}).upgrades, (std::map<std::string, int>{{"ammo", 5}}));

  const SimOptions r = ParseSimOptions({"--runs", "4"});
  EXPECT_EQ(*r.runs, 4);
  EXPECT_TRUE(r.autoplay) << "the built-in player plays the runs";
  // 1800 s * 60 = 108000 frames; an explicit --seconds 10 replaces that with 10 * 60 = 600.
  EXPECT_EQ(r.frameCount(), 1800 * 60) << "half an hour a run unless told";
  EXPECT_EQ(ParseSimOptions({"--runs", "4", "--seconds", "10"}).frameCount(), 600);

  EXPECT_TRUE(ParseSimOptions({"--version"}).version);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // leaves the version text open.
  EXPECT_EQ(SimVersion().rfind("cannon-sim (Cannon Run) ", 0), 0u);
}
