/*
 * Pins down how ParseDesktopOptions turns a list of arguments into DesktopOptions: the defaults
 * for an empty list, the field a flag sets, and the DesktopUsageError raised for bad input. The
 * lists hold the arguments alone, without a program name in front. Each check parses a list of its
 * own, so no result depends on an earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/DesktopOptions.h"

namespace {

DesktopOptions parse(std::vector<std::string> args) {
  return ParseDesktopOptions(args);
}

}  // namespace

TEST(DesktopOptions, DefaultsAreAPortraitWindowOnTheTitleScene) {
  const DesktopOptions o = parse({});
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.prefsFile.has_value());
  EXPECT_FALSE(o.seeded);
  EXPECT_FALSE(o.screenshotAt.has_value());
  EXPECT_FALSE(o.benchFrames.has_value());
  EXPECT_EQ(o.scene, "PantallaIni");
}

TEST(DesktopOptions, EveryFlagSetsWhatItNames) {
  const DesktopOptions o = parse({"--size", "720x1280", "--fullscreen", "--prefs", "/tmp/p.json", "--seed",
                                  "42", "--no-sound", "--show-fps", "--autoplay", "--screenshot-at", "12.5",
                                  "out.png", "--scene", "Taller", "--input", "run.txt"});
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.prefsFile, "/tmp/p.json");
  EXPECT_TRUE(o.seeded);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.noSound);
  EXPECT_TRUE(o.showFps);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.screenshotAt, 12.5);
  EXPECT_EQ(o.screenshotFile, "out.png");
  EXPECT_EQ(o.scene, "Taller");
  EXPECT_EQ(o.inputFile, "run.txt");

  // Parsed apart from the long list above because --bench-frames is refused together with
  // --screenshot-at.
  EXPECT_EQ(parse({"--autoplay", "--bench-frames", "600"}).benchFrames, 600);
  EXPECT_TRUE(parse({"-h"}).help);
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
  // Zero is a legal seed, so the number alone cannot tell whether one was given; the separate
  // seeded field does.
  EXPECT_EQ(parse({"--seed", "0"}).seed, 0u);
  const DesktopOptions logged = parse({"--log", "/tmp/c.log", "--verbose"});
  EXPECT_EQ(logged.logFile, "/tmp/c.log");
  EXPECT_TRUE(logged.verbose);
  EXPECT_FALSE(parse({}).logFile);
  EXPECT_FALSE(parse({}).verbose);
  EXPECT_EQ(parse({"--language", "en"}).language, "en");
  EXPECT_EQ(parse({}).language, std::nullopt);
}

// The rows cover unknown flags, missing values, values out of range, trailing text such as the
// "x2" in "540x960x2", and flags that exclude each other. "--screenshot-at 3" counts as a missing
// value because that flag takes two: the time and the file.
TEST(DesktopOptions, BadInputIsOneLineNamingTheFlag) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  const Case cases[] = {
      {{"--sise", "540x960"}, "unknown option '--sise'"},
      {{"--size"}, "--size needs a value"},
      {{"--size", "540"}, "--size"},
      {{"--size", "0x960"}, "--size"},
      {{"--size", "540x-960"}, "--size"},
      {{"--size", "540x960x2"}, "--size"},
      {{"--size", "99999x960"}, "--size"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "1.5"}, "--seed"},
      {{"--screenshot-at", "soon", "a.png"}, "--screenshot-at"},
      {{"--screenshot-at", "3"}, "--screenshot-at needs a value"},
      {{"--bench-frames", "0"}, "--bench-frames"},
      {{"--bench-frames", "many"}, "--bench-frames"},
      {{"--bench-frames", "0x10"}, "--bench-frames"},  // strtod alone reads it as 16
      {{"--screenshot-at", "inf", "a.png"}, "--screenshot-at"},
      {{"--scene", ""}, "--scene"},
      {{"--prefs", ""}, "--prefs"},
      {{"--log", ""}, "--log"},
      {{"--log"}, "--log needs a value"},
      {{"--language", "fr"}, "--language: 'fr' is not es or en"},
      {{"--screenshot-at", "1", "a.png", "--bench-frames", "10"}, "cannot be used together"},
  };
  for (const Case& c : cases) {
    // Stays empty when nothing is thrown, and then the search for the expected text fails, so
    // wrongly accepted input is reported too. Other exception types are not caught here and fail
    // the test on their own.
    std::string message;
    try {
      (void)parse(c.args);
    } catch (const DesktopUsageError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.mentions), std::string::npos) << c.args[0] << ": got '" << message << "'";
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}
