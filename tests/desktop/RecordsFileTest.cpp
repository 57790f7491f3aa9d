/*
 * Checks how the best results are kept on disk from one session to the next: where the file sits,
 * what happens when it is damaged or unreadable, and which of several open copies may write it. A
 * RecordsFile reads the file when it is built, and save() later combines the records it is given
 * with those on disk, so a best is not lowered. Most tests share a temporary folder and capture
 * the log to count what the player is told.
 */
#include "app/desktop/RecordsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/prefs/FilePrefsStore.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

struct RecordsFolder : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cannon-records-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An interrupted run may have left the same folder behind, and an old file in it would be read
    // as records.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST(RecordsFilePath, SitsBesideTheProgressFile) {
  EXPECT_EQ(RecordsFile::PathBeside("/home/p/.local/share/cannon-run/prefs.json"),
            "/home/p/.local/share/cannon-run/prefs.records.json");
  EXPECT_EQ(RecordsFile::PathBeside("/tmp/try.json"), "/tmp/try.records.json");
  // Only the file name's own extension is replaced: the dot in the folder "a.b" is left alone, and
  // the leading dot of ".hidden" starts a name, not an extension.
  EXPECT_EQ(RecordsFile::PathBeside("/tmp/a.b/prefs"), "/tmp/a.b/prefs.records.json");
  EXPECT_EQ(RecordsFile::PathBeside("prefs"), "prefs.records.json");
  EXPECT_EQ(RecordsFile::PathBeside("/tmp/.hidden"), "/tmp/.hidden.records.json");
}

TEST_F(RecordsFolder, KeepsTheRecordsAcrossSessions) {
  const std::string path = (dir / "prefs.records.json").string();
  {
    RecordsFile file(path);
    EXPECT_EQ(file.records(), RunRecords{}) << "no file: no records";
    RunRecords r;
    r.bestPoints = 75;
    r.bestLevel = 3;
    r.hintShown = true;
    EXPECT_TRUE(file.save(r));
  }
  RecordsFile again(path);
  EXPECT_EQ(again.records().bestPoints, 75);
  EXPECT_EQ(again.records().bestLevel, 3);
  EXPECT_TRUE(again.records().hintShown);
}

TEST_F(RecordsFolder, ADamagedFileIsSetAsideNotLost) {
  const fs::path path = dir / "prefs.records.json";
  std::ofstream(path) << "{\"bestPoints\": 1";
  platform::MemoryLogSink log;
  platform::Debug::AddSink(&log);
  RecordsFile file(path.string());
  // The sink is attached only while the file is opened, so the line counted below comes from the
  // constructor and not from a save.
  platform::Debug::RemoveSink(&log);
  EXPECT_EQ(file.records(), RunRecords{});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("set aside"), std::string::npos) << log.lines()[0];
  int asides = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.records.json.corrupt-", 0) == 0) {
      ++asides;
      EXPECT_EQ(test_support::FileText(e.path()), "{\"bestPoints\": 1") << "kept as it was";
    }
  }
  EXPECT_EQ(asides, 1);
  RunRecords r;
  r.bestPoints = 5;
  // With the damaged file moved away, its path is free again and saving works as usual.
  EXPECT_TRUE(file.save(r));
  EXPECT_NE(test_support::FileText(path).find("\"bestPoints\": 5"), std::string::npos);
}

TEST_F(RecordsFolder, AnUnreadableOneIsNeverWrittenOver) {
  const fs::path path = dir / "prefs.records.json";
  fs::create_directories(path);  // a folder where the file should be
  platform::MemoryLogSink log;
  platform::Debug::AddSink(&log);
  RecordsFile file(path.string());
  RunRecords r;
  r.bestPoints = 9;
  // Something exists at the path but cannot be read as a file, so the save must refuse. The single
  // log line covers both the opening and this attempt.
  EXPECT_FALSE(file.save(r));
  platform::Debug::RemoveSink(&log);
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(RecordsFolder, OnlyTheCopyHoldingTheProgressLockWritesAndNoBestIsEverLowered) {
  const std::string prefs = (dir / "prefs.json").string();
  const std::string path = RecordsFile::PathBeside(prefs);
  // Captures the store by reference and asks it at each call, so every store must outlive the
  // RecordsFile that uses it; they are declared first below.
  const auto holds = [](const platform::FilePrefsStore& s) { return [&s] { return s.writable(); }; };
  platform::MemoryLogSink log;
  platform::Debug::AddSink(&log);
  {
    // Three copies, as three windows: each read 110 at the start, then made runs of their own.
    std::ofstream(path) << R"({"bestPoints": 110, "bestLevel": 4})";
    // The first store opened on this path gets the lock, so the other two are not writable.
    platform::FilePrefsStore firstStore(prefs);
    platform::FilePrefsStore secondStore(prefs);
    platform::FilePrefsStore thirdStore(prefs);
    RecordsFile first(path, holds(firstStore));
    RecordsFile second(path, holds(secondStore));
    RecordsFile third(path, holds(thirdStore));
    RunRecords r = first.records();
    // 120 beats the 110 in the file, but level 3 is below its 4, so the file should end with 120
    // and 4.
    r.offer(120, 3);
    EXPECT_TRUE(first.save(r));
    RunRecords worse;
    worse.bestPoints = 105;
    EXPECT_FALSE(second.save(worse)) << "a copy without the lock never writes";
    worse.bestPoints = 95;
    EXPECT_FALSE(third.save(worse));
    // A second refusal for the same copy, to show that it is not logged again: three refusals, two
    // lines.
    EXPECT_FALSE(second.save(worse));
  }
  platform::Debug::RemoveSink(&log);
  RecordsFile after(path);
  EXPECT_EQ(after.records().bestPoints, 120);
  EXPECT_EQ(after.records().bestLevel, 4) << "the level the file held, though the run reached only 3";
  // Each copy without the lock says so once.
  EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(),
                       "records: another copy of the game keeps " + path + "; not written"),
            2);

  // The lock holder's own stale memory never lowers what the file holds either.
  std::ofstream(path) << R"({"bestPoints": 300, "bestLevel": 9, "controlsHintShown": true})";
  RunRecords stale;
  stale.bestPoints = 10;
  // This copy last read 120 while the file now says 300. The save succeeds, yet 10 against 300
  // leaves 300, and the level and the hint stay as well.
  EXPECT_TRUE(after.save(stale));
  const RecordsFile again(path);
  EXPECT_EQ(again.records().bestPoints, 300);
  EXPECT_EQ(again.records().bestLevel, 9);
  EXPECT_TRUE(again.records().hintShown);
}

TEST_F(RecordsFolder, AKilledWritersTemporariesGoWhenTheLockIsHeldAndThePlayersFilesStay) {
  const std::string path = (dir / "prefs.records.json").string();
  std::ofstream(path + ".tmp-77-0-1234") << "{\"bestPo";
  // Shares ".tmp" with the leftover but lacks the dash after it, so a cleanup that matched too
  // loosely would delete it.
  std::ofstream(path + ".tmpl") << "mine";
  {
    RecordsFile notHolding(path, [] { return false; });
  }
  EXPECT_TRUE(fs::exists(path + ".tmp-77-0-1234")) << "another copy's write may be in flight";
  { RecordsFile holding(path); }
  // Opening the file while allowed to write was enough to clear the leftover; no save was made.
  EXPECT_FALSE(fs::exists(path + ".tmp-77-0-1234"));
  EXPECT_TRUE(fs::exists(path + ".tmpl"));
}
