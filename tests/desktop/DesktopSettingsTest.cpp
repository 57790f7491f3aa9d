/*
 * Exercises DesktopSettings against real files in temporary folders: loading, changing, saving and
 * loading again, along with the default paths of the settings, progress and log files. Most tests
 * write a settings.json, construct the object, which loads the file and sets a corrupt one aside,
 * then change a value and call saveIfChanged(). A second object on the same path shows what
 * reached the disk. Log sinks and environment variables belong to the whole process, so small
 * scope guards put them back.
 */
#include "app/desktop/DesktopSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/desktop/DesktopLog.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/prefs/FilePrefsStore.h"

namespace fs = std::filesystem;
using platform::Debug;
using platform::MemoryLogSink;

namespace {

// The process id keeps test runs that overlap from sharing a folder, and the removal clears what
// an earlier run with the same id left behind. Each test deletes its folder as its last step, so a
// failed ASSERT leaves it in place.
fs::path freshDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("cannon-settings-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string readSettingsFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Matches only names that begin with the prefix; what follows it is free. The order of a directory
// listing is unspecified, so a caller that compares several copies must sort them.
std::vector<fs::path> asideCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) out.push_back(entry.path());
  }
  return out;
}

/// Captures the log lines written while it lives.
struct LogCapture {
  // Debug is handed the address of the member, so the capture must not be copied and must
  // unregister itself. The destructor body runs before the sink is destroyed, which keeps the
  // registered pointer valid throughout.
  LogCapture() { Debug::AddSink(&sink); }
  ~LogCapture() { Debug::RemoveSink(&sink); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  MemoryLogSink sink;
};

/// Sets an environment variable (or unsets it for nullopt) and puts the old value back at the end.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string at once, because the setenv or unsetenv below may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty optional means the variable was not set at all, which is restored differently from one
  // set to an empty string.
  std::optional<std::string> old_;
};

}  // namespace

TEST(DesktopSettings, MissingFileGivesTheDefaultsAndIsWrittenOnlyOnceSomethingChanges) {
  const fs::path dir = freshDir("missing");
  const fs::path file = dir / "cannon-run" / "settings.json";
  LogCapture log;
  DesktopSettings settings(file.string());
  EXPECT_FALSE(settings.muted());
  EXPECT_FLOAT_EQ(settings.volume(), DesktopSettings::kDefaultVolume);
  EXPECT_TRUE(settings.saveIfChanged());
  EXPECT_FALSE(fs::exists(file)) << "an unchanged default is not written";
  settings.setMuted(false);
  settings.setVolume(1.0f);
  EXPECT_TRUE(settings.saveIfChanged());
  EXPECT_FALSE(fs::exists(file)) << "setting the value it already has is no change";
  settings.setMuted(true);
  EXPECT_TRUE(settings.saveIfChanged());
  EXPECT_TRUE(fs::exists(file)) << "the folder is created as needed";
  // A missing file is the normal first start, so neither loading nor the first save may log
  // anything.
  EXPECT_TRUE(log.sink.lines().empty());
  fs::remove_all(dir);
}

TEST(DesktopSettings, RoundTripsThroughTheFileWithItsOwnKeysOnly) {
  const fs::path dir = freshDir("roundtrip");
  const fs::path file = dir / "settings.json";
  std::ofstream(file) << R"({"volume": 0.5, "window": {"x": 10}, "note": "kept"})";
  {
    DesktopSettings settings(file.string());
    EXPECT_FALSE(settings.muted());
    EXPECT_FLOAT_EQ(settings.volume(), 0.5f);
    EXPECT_EQ(settings.language(), std::nullopt) << "no choice yet: the locale decides";
    settings.setMuted(true);
    settings.setLanguage("en");
    // Two steps of 0.1 down from the 0.5 in the file, which gives the 0.3 expected below.
    settings.stepVolume(-2);
    ASSERT_TRUE(settings.saveIfChanged());
  }
  const nlohmann::json doc = nlohmann::json::parse(readSettingsFile(file));
  EXPECT_EQ(doc.at("muted"), true);
  // The comparison is exact on purpose: 0.3f widened to double is about 0.30000001192, so writing
  // the float as it is would fail here.
  EXPECT_EQ(doc.at("volume").get<double>(), 0.3) << "written as the step it landed on, free of float noise";
  // Whatever else the file held is not carried along: a save writes only what the settings are.
  EXPECT_EQ(doc.size(), 3u) << doc.dump();
  EXPECT_EQ(doc.at("language"), "en");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  DesktopSettings again(file.string());
  EXPECT_TRUE(again.muted());
  EXPECT_FLOAT_EQ(again.volume(), 0.3f);
  EXPECT_EQ(again.language(), "en");
  again.setMuted(false);
  ASSERT_TRUE(again.saveIfChanged());
  // The temporary object loads the file afresh, so this checks the saved bytes and not the state
  // held by the object above.
  EXPECT_FALSE(DesktopSettings(file.string()).muted());
  fs::remove_all(dir);
}

TEST(DesktopSettings, DeepNestingIsSetAsideAndASaveNeverGrowsTheFile) {
  // Under the read cap, but nested far enough to take the stack down when written back or torn down.
  struct Case {
    const char* name;
    std::string text;
    bool setAside;
  };
  const Case cases[] = {
      {"400,000 open levels", R"({"muted": true, "x": )" + std::string(400000, '['), true},
      {"100,000 closed levels",
       R"({"muted": true, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}", true},
      {"1,000 levels in a 2 KB file",
       R"({"muted": true, "x": )" + std::string(1000, '[') + std::string(1000, ']') + "}", true},
      {"brackets inside a string are text", R"({"muted": true, "x": ")" + std::string(5000, '[') + R"("})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = freshDir("deep");
    const fs::path file = dir / "settings.json";
    std::ofstream(file) << c.text;
    MemoryLogSink log;
    Debug::AddSink(&log);
    {
      DesktopSettings settings(file.string());
      EXPECT_TRUE(settings.writable());
      // The texts all say muted is true, so true means the file was accepted and false means it
      // was set aside and the default took over.
      EXPECT_EQ(settings.muted(), !c.setAside);
      settings.setMuted(!settings.muted());  // the M key
      EXPECT_TRUE(settings.saveIfChanged());
    }
    // Unregistered before the first ASSERT below, since a failing one returns from the test and
    // would leave Debug with a pointer to a destroyed sink.
    Debug::RemoveSink(&log);
    EXPECT_EQ(asideCopies(dir).size(), c.setAside ? 1u : 0u);
    if (c.setAside) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find("nested deeper than"), std::string::npos) << log.lines()[0];
    }
    // The inputs run from about 2 KB to 400 KB, so a save that carried the unknown "x" along could
    // not stay this small.
    EXPECT_LT(fs::file_size(file), 64u) << "the save holds the known keys only";
    // The toggle reversed what was loaded: a file set aside went from the default false to true,
    // and the accepted one from true to false.
    EXPECT_EQ(DesktopSettings(file.string()).muted(), c.setAside);
    fs::remove_all(dir);
  }
}

TEST(DesktopSettings, OnlyACopyThatMayWriteSavesOrSweeps) {
  const fs::path dir = freshDir("maywrite");
  const fs::path file = dir / "settings.json";
  std::ofstream(file) << R"({"muted": false})";
  // The first name has the form of a leftover temporary and may be swept; ".tmpl" merely shares
  // its first letters and has to survive.
  std::ofstream(file.string() + ".tmp-9-1-2") << "{";
  std::ofstream(file.string() + ".tmpl") << "mine";
  {
    // The callback answers whether this copy may write; returning false plays the part of a second
    // running game.
    DesktopSettings second(file.string(), [] { return false; });
    second.setMuted(true);
    EXPECT_FALSE(second.saveIfChanged()) << "another copy holds the progress lock";
  }
  // The refused copy must leave both the settings and the leftover temporary untouched, since they
  // may belong to the copy that holds the lock.
  EXPECT_EQ(readSettingsFile(file), R"({"muted": false})");
  EXPECT_TRUE(fs::exists(file.string() + ".tmp-9-1-2"));
  {
    // Without a callback the object may write.
    DesktopSettings first(file.string());
    first.setMuted(true);
    EXPECT_TRUE(first.saveIfChanged());
  }
  EXPECT_TRUE(DesktopSettings(file.string()).muted());
  EXPECT_FALSE(fs::exists(file.string() + ".tmp-9-1-2")) << "the holder sweeps a killed writer's temporary";
  EXPECT_TRUE(fs::exists(file.string() + ".tmpl"));
  fs::remove_all(dir);
}

TEST(DesktopSettings, VolumeMovesInWholeStepsWithinZeroToOne) {
  struct Case {
    float start;
    int steps;
    float expected;
  };
  const Case cases[] = {
      {1.0f, -1, 0.9f}, {0.9f, -3, 0.6f}, {0.6f, 10, 1.0f}, {0.2f, -5, 0.0f},
      {0.0f, 1, 0.1f},  {0.34f, 1, 0.4f},  // an odd value set by hand snaps to the nearest step first
  };
  const fs::path dir = freshDir("steps");
  for (const Case& c : cases) {
    // Nothing is saved in this loop, so no file appears and each case starts from the defaults.
    DesktopSettings settings((dir / "settings.json").string());
    settings.setVolume(c.start);
    // Steps are counted from the nearest tenth: 0.34 snaps to 0.3 and one step up gives 0.4, not
    // 0.44. Moves past an end stop there, so 0.2 moved by -5 gives 0.
    settings.stepVolume(c.steps);
    EXPECT_NEAR(settings.volume(), c.expected, 1e-6) << c.start << " moved " << c.steps;
  }
  DesktopSettings settings((dir / "settings.json").string());
  settings.setVolume(-0.5f);
  EXPECT_EQ(settings.volume(), 0.0f);
  settings.setVolume(7.0f);
  EXPECT_EQ(settings.volume(), 1.0f);
  // Comparisons with NaN are false, so a plain range clamp can let it through. The 1.0 expected
  // here is what the clamped 7.0 left behind.
  settings.setVolume(std::nanf(""));
  EXPECT_EQ(settings.volume(), 1.0f) << "not a number leaves the volume alone";

  std::ofstream(dir / "settings.json") << R"({"volume": 4.5, "muted": false})";
  LogCapture log;
  EXPECT_EQ(DesktopSettings((dir / "settings.json").string()).volume(), 1.0f);
  EXPECT_TRUE(log.sink.lines().empty()) << "a loud but well-formed file is clamped, not set aside";
  EXPECT_TRUE(asideCopies(dir).empty());
  fs::remove_all(dir);
}

TEST(DesktopSettings, CorruptFileIsSetAsideWithOneLogLineAndTheDefaultsAreUsed) {
  // Empty, cut short, the wrong top-level type, and known keys holding the wrong type all count as
  // corrupt. The last entry passes its length because it ends in two zero bytes, which a plain C
  // string would lose.
  const std::string contents[] = {
      "",
      "{\"muted\": true,",
      "[true, 0.5]",
      "{\"muted\": 1}",
      "{\"volume\": \"loud\"}",
      "{\"language\": 2}",
      std::string("\x89PNG\r\n\x1a\n\0\0", 10),
  };
  for (const std::string& content : contents) {
    const fs::path dir = freshDir("corrupt");
    const fs::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary) << content;
    LogCapture log;
    DesktopSettings settings(file.string());
    // Exactly one line is expected: loading must neither stay silent nor report the same file
    // twice.
    ASSERT_EQ(log.sink.lines().size(), 1u) << content;
    EXPECT_NE(log.sink.lines()[0].find(file.string()), std::string::npos) << log.sink.lines()[0];
    EXPECT_FALSE(settings.muted());
    EXPECT_FLOAT_EQ(settings.volume(), DesktopSettings::kDefaultVolume);
    const auto aside = asideCopies(dir);
    ASSERT_EQ(aside.size(), 1u) << content;
    EXPECT_EQ(readSettingsFile(aside[0]), content) << "the old bytes are kept as they were";
    EXPECT_NE(log.sink.lines()[0].find(aside[0].string()), std::string::npos)
        << "the line says where it went";

    // The same object goes on after the corrupt load, so moving the bad file away must leave it
    // able to write to the original path.
    settings.setMuted(true);
    ASSERT_TRUE(settings.saveIfChanged());
    EXPECT_TRUE(DesktopSettings(file.string()).muted()) << "saving goes on in a fresh file";
    // Still one copy: the file just saved was loaded again on the line above and must not be taken
    // for corrupt itself.
    EXPECT_EQ(asideCopies(dir).size(), 1u);
    fs::remove_all(dir);
  }
}

TEST(DesktopSettings, SecondCorruptFileInTheSameSecondDoesNotReplaceTheFirstCopy) {
  const fs::path dir = freshDir("twice");
  const fs::path file = dir / "settings.json";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next line loads them. Constructing the object is enough to move the file away.
  std::ofstream(file) << "first {";
  { DesktopSettings settings(file.string()); }
  std::ofstream(file) << "second {";
  { DesktopSettings settings(file.string()); }
  std::vector<std::string> kept;
  for (const fs::path& p : asideCopies(dir)) kept.push_back(readSettingsFile(p));
  // Sorted because the listing order is unspecified; the test asks only that both contents
  // survive, not which copy got which name.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {"}));
  fs::remove_all(dir);
}

TEST(DesktopSettings, WhatCannotBeReadOrWrittenIsLeftAloneWithALogLine) {
  const fs::path dir = freshDir("stuck");
  // A folder where the file should be: nothing to parse, nothing to move, nothing written over it.
  fs::create_directories(dir / "settings.json" / "inside");
  {
    LogCapture log;
    DesktopSettings settings((dir / "settings.json").string());
    EXPECT_EQ(log.sink.lines().size(), 1u);
    // Unlike a corrupt file, which is moved away so that saving can go on, a path that cannot be
    // read turns saving off for this object.
    EXPECT_FALSE(settings.writable());
    settings.setMuted(true);
    EXPECT_FALSE(settings.saveIfChanged());
    EXPECT_TRUE(settings.muted()) << "the setting still holds for this session";
    EXPECT_TRUE(fs::is_directory(dir / "settings.json" / "inside"));
    EXPECT_TRUE(asideCopies(dir).empty());
  }
  // A file where its folder should be: the save fails with one line and can be tried again.
  std::ofstream(dir / "blocker") << "x";
  {
    LogCapture log;
    DesktopSettings settings((dir / "blocker" / "settings.json").string());
    // Nothing can exist below a plain file, so loading treats this as a missing file and stays
    // silent; the trouble shows only at the save.
    EXPECT_TRUE(log.sink.lines().empty());
    settings.setVolume(0.5f);
    EXPECT_FALSE(settings.saveIfChanged());
    EXPECT_EQ(log.sink.lines().size(), 1u);
    EXPECT_EQ(readSettingsFile(dir / "blocker"), "x");
    // With the blocker gone the folder can be created. No setter is called in between, so the
    // retry works only if the failed save kept the change marked as unsaved.
    fs::remove(dir / "blocker");
    EXPECT_TRUE(settings.saveIfChanged()) << "still unsaved, so the next call writes it";
    EXPECT_FLOAT_EQ(DesktopSettings((dir / "blocker" / "settings.json").string()).volume(), 0.5f);
  }
  fs::remove_all(dir);
}

// An empty or relative XDG_CONFIG_HOME is treated as if it were unset, and HOME must be absolute
// as well. With neither usable the path is empty.
TEST(DesktopSettings, DefaultPathFollowsTheXdgConfigFolder) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"/tmp/cfg", "/home/p", "/tmp/cfg/cannon-run/settings.json"},
      {std::nullopt, "/home/p", "/home/p/.config/cannon-run/settings.json"},
      {"", "/home/p", "/home/p/.config/cannon-run/settings.json"},
      {"relative/cfg", "/home/p", "/home/p/.config/cannon-run/settings.json"},
      // Nowhere to keep them: never a cannon-run/ in whatever folder the game was started from.
      {std::nullopt, std::nullopt, ""},
      {"relative/cfg", std::nullopt, ""},
      {std::nullopt, "relative/home", ""},
  };
  for (const Case& c : cases) {
    // Both guards end with each pass of the loop, so every row starts from the environment the
    // process came with and none leaks into the next.
    EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DesktopSettings::defaultPath(), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST(UserFolders, ProgressAndLogFollowTheXdgRulesAndNeedAnAbsoluteFolder) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string prefs;
    std::string log;
  };
  const Case cases[] = {
      {"/x", "/home/p", "/x/cannon-run/prefs.json", "/x/cannon-run/cannon.log"},
      {std::nullopt, "/home/p", "/home/p/.local/share/cannon-run/prefs.json",
       "/home/p/.local/state/cannon-run/cannon.log"},
      {"rel", "/home/p", "/home/p/.local/share/cannon-run/prefs.json",
       "/home/p/.local/state/cannon-run/cannon.log"},
      {std::nullopt, std::nullopt, "", ""},
      {"rel", "", "", ""},
  };
  // Unset for the whole test, so that a value in the surrounding environment has no say in the
  // paths compared below.
  EnvVar explicitPrefs("CANNON_RUN_PREFS", std::nullopt);
  for (const Case& c : cases) {
    // Both variables get the same value, so "/x" puts the two files in one folder. Without a
    // usable value the fallbacks part: progress goes under .local/share and the log under
    // .local/state. An empty HOME counts as none, which gives two empty paths.
    EnvVar data("XDG_DATA_HOME", c.xdg);
    EnvVar state("XDG_STATE_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(platform::FilePrefsStore::defaultPath(), c.prefs) << c.xdg.value_or("(unset)");
    EXPECT_EQ(DesktopLog::defaultPath(), c.log) << c.xdg.value_or("(unset)");
  }
}
