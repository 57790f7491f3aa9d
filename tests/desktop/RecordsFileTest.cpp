/*
 * Checks where the records file lives and how RecordsFile loads, saves and protects it.
 * Constructing the object reads the file, records gives the result, and save writes a new set. The
 * fixture gives each test an empty folder, where the file is missing, broken, or blocked by a
 * folder of the same name.
 */
#include "app/desktop/RecordsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

// The folder name joins gtest's random seed and the test's name, so tests of this fixture do not
// share one. SetUp wipes leftovers from a run with the same seed, and TearDown runs even after a
// failed ASSERT.
struct RecordsFolder : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cannon-records-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
  // Only an extension on the file name itself is replaced: a dot in a folder name does not count,
  // and neither does the leading dot of a hidden file.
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
  // The first object is gone by now, so these values can only come from the disk.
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
  // The sink is a local variable registered by address, so it has to be removed before the
  // function ends.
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
  // The damaged file was moved away, so its old path is free and saving works as usual.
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
  EXPECT_FALSE(file.save(r));
  platform::Debug::RemoveSink(&log);
  EXPECT_TRUE(fs::is_directory(path));
  // Loading and the refused save together may write one line, not one each.
  EXPECT_EQ(log.lines().size(), 1u);
}
