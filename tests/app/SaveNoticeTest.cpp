/*
 * Drives a SaveNotice over a headless engine and checks both what shown() reports and what the
 * UI's labels contain. One test covers a lasting condition, a prefs store that cannot save because
 * another store holds the same file; the other covers a line told once, which expires by the real
 * clock. In both, update() lets the notice react and step() runs an engine frame, so the labels
 * are read only after a step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/notices/SaveNotice.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/ui/UiSystem.h"
#include "texts/Texts.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
std::string labelText(Engine& engine) {
  std::string all;
  for (const GuiLabel& l : engine.module<UiSystem>().guiLabels()) all += (all.empty() ? "" : " ") + l.text;
  return all;
}
}  // namespace

TEST(SaveNotice, TheScreenSaysWhileProgressCannotBeSavedAndInEverySceneThenGoesAway) {
  const fs::path dir = fs::temp_directory_path() / ("cannon-notice-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "prefs.json").string();
  // Has to be opened before the engine's store on the same path and stay alive: holding the file
  // is what leaves the second store unable to save.
  auto owner = std::make_unique<FilePrefsStore>(file);  // the first copy of the game

  HeadlessDriver driver;
  driver.engine().setPrefsStore(std::make_unique<FilePrefsStore>(file));
  driver.registerScene("A", [](Engine&) {});
  driver.registerScene("B", [](Engine&) {});
  driver.loadScene("A");
  SaveNotice notice(driver.engine());
  notice.update();
  // The player reads it in their words; the store's reason (with the file's path) is the log's.
  const std::string locked = Texts::Get("notice.saveLocked");
  EXPECT_EQ(notice.shown(), locked);
  driver.step();
  notice.update();
  EXPECT_NE(labelText(driver.engine()).find(locked), std::string::npos);

  driver.loadScene("B");
  notice.update();
  driver.step();
  EXPECT_NE(labelText(driver.engine()).find(locked), std::string::npos) << "the new scene says it too";

  // A store that saves fine shows nothing.
  owner.reset();
  // The owner was released first, so this new store can take the file.
  driver.engine().setPrefsStore(std::make_unique<FilePrefsStore>(file));
  notice.update();
  driver.step();
  driver.step();
  EXPECT_TRUE(notice.shown().empty());
  EXPECT_EQ(labelText(driver.engine()).find(locked), std::string::npos);
  fs::remove_all(dir);
}

TEST(SaveNotice, ALineToldOnceShowsForAFewSecondsOfRealTimeEvenWhileTheGameIsPaused) {
  HeadlessDriver driver;
  driver.registerScene("A", [](Engine&) {});
  driver.loadScene("A");
  SaveNotice notice(driver.engine());
  // Told before the first frame, as a store tells what it found while it opened.
  notice.tell("damaged, set aside");
  driver.engine().time().timeScale = 0.0f;
  // Steps whole frames until realtime has advanced by at least s, so it can overshoot by part of a
  // frame. It ends only because realtime moves on at timeScale 0.
  const auto seconds = [&](double s) {
    const double until = driver.engine().time().realtime + s;
    while (driver.engine().time().realtime < until) {
      driver.step();
      notice.update();
    }
  };
  seconds(0.1);
  EXPECT_EQ(notice.shown(), "damaged, set aside");
  EXPECT_EQ(labelText(driver.engine()), "damaged, set aside");
  // 0.1 s plus kToldSeconds - 0.5 stops about 0.4 s before the line expires; the further 1.0 s
  // goes about 0.6 s past it.
  seconds(SaveNotice::kToldSeconds - 0.5);
  EXPECT_EQ(notice.shown(), "damaged, set aside") << "still up just before its time";
  seconds(1.0);
  EXPECT_TRUE(notice.shown().empty());
  driver.step();
  EXPECT_EQ(labelText(driver.engine()), "") << "and gone from the screen";
}
