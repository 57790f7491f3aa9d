// The desktop's medals file, prefs.replays/medals.json: a damaged or oversized one is set aside whole
// beside it with one log line, and a fresh book is written in its place through the safe writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/ReplayFolder.h"
#include "app/medals/MedalBook.h"
#include "app/medals/MedalKeeper.h"
#include "app/replay/ReplayFile.h"
#include "app/windowed/WindowedSession.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own to put a medals file in, and play() runs a whole session on
// it. The tests then look only at what the session left on disk.
struct MedalsFile : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cannon-medals-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed and the test's name may give the same path on a later run, so whatever an
    // interrupted run left is removed first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// A session on the folder from the title, with the workshop bought full (which earns a medal).
  void play(ReplayFolder& folder) {
    platform::EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    // Stored before the session is built, so it starts with all four upgrades already bought and
    // earns the medal without playing a run.
    for (const char* key : {"ammo", "damage", "health", "time"}) prefs->setInt(key, 9);
    WindowedSession session(settings, std::move(prefs));
    session.registerScenes(3, false);
    WindowedSession::Parts parts;
    parts.sounds = false;
    parts.replays = folder.store();
    parts.saveRecords = [](const RunRecords&) {};
    session.setUp(std::move(parts));
    session.engine().LoadScene("PantallaIni");
    for (int i = 0; i < 5; ++i) session.step(1.0 / 60.0);
    EXPECT_TRUE(session.medals().book().has(MedalList::Id::FullWorkshop));
  }
};

TEST_F(MedalsFile, ADamagedOrOversizedFileIsSetAsideWholeAndAFreshOneWritten) {
  MedalBook old;
  old.earn(MedalList::Id::Veteran);
  // Three ways to be damaged: JSON cut off before its closing brackets, then a valid book padded
  // with spaces past the medal book's own limit, then one padded past the replay file's limit.
  for (const std::string& damaged :
       {std::string("{\"earned\": [\"veteran\""), old.Text() + std::string(MedalBook::kMaxBytes, ' '),
        old.Text() + std::string(ReplayFile::kMaxBytes, ' ')}) {
    fs::remove_all(dir);
    const fs::path folderPath = dir / "prefs.replays";
    fs::create_directories(folderPath);
    std::ofstream(folderPath / "medals.json", std::ios::binary) << damaged;
    {
      // The callback answers whether this copy holds the progress lock. The inner block ends the
      // folder's life before the disk is examined.
      ReplayFolder folder(folderPath.string(), [] { return true; });
      play(folder);
    }
    std::vector<fs::path> asides;
    for (const auto& entry : fs::directory_iterator(folderPath)) {
      // rfind with position 0 tests for a prefix, so whatever follows the dash may vary.
      if (entry.path().filename().string().rfind("medals.json.corrupt-", 0) == 0)
        asides.push_back(entry.path());
    }
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(test_support::FileText(asides[0]), damaged) << "kept whole for a look";
    std::string error;
    const auto fresh = MedalBook::Parse(test_support::FileText(folderPath / "medals.json"), error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_TRUE(fresh->has(MedalList::Id::FullWorkshop));
    // The two padded files held a readable Veteran, so its absence shows that nothing was carried
    // over from the file set aside.
    EXPECT_FALSE(fresh->has(MedalList::Id::Veteran));
  }
}

TEST_F(MedalsFile, ACopyWithoutTheProgressLockWritesNothing) {
  const fs::path folderPath = dir / "prefs.replays";
  {
    // play() still expects the medal in the session's own book; only the writing to disk is held
    // back.
    ReplayFolder folder(folderPath.string(), [] { return false; });
    play(folder);
  }
  EXPECT_FALSE(fs::exists(folderPath / "medals.json"));
}

}  // namespace
