// The last and the best run's replays: what a new run replaces, what it leaves, and what a damaged or
// foreign stored replay comes to.

#include <gtest/gtest.h>

#include <map>

#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayShelf.h"

namespace {

// Builds the smallest replay the shelf will take. It carries the current game version, because a
// stored run from another version counts as none.
Replay runWith(int points, int coins) {
  Replay r;
  r.gameVersion = ReplayFile::GameVersion();
  r.random.inc = 1;
  r.frames = 10;
  r.result.points = points;
  r.result.coins = coins;
  return r;
}

// Stands in for the disk and logs what the shelf does to it. The callbacks of store() hold this
// object's address, so it must stay in place and outlive each shelf made from it.
struct MemoryShelf {
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::vector<std::string> damaged;
  std::vector<std::string> saves;
  ReplayShelf::Store store() {
    ReplayShelf::Store s;
    s.load = [this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
      const auto it = files.find(name);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    s.save = [this](const std::string& name, const std::vector<std::uint8_t>& bytes) {
      files[name] = bytes;
      saves.push_back(name);
    };
    // Dropping the file here means a later load of the same name finds nothing instead of the
    // damaged bytes.
    s.onDamaged = [this](const std::string& name, const std::string& why) {
      damaged.push_back(name + ": " + why);
      files.erase(name);
    };
    return s;
  }
};

TEST(ReplayShelf, KeepsTheLastRunAndTheBestByPoints) {
  MemoryShelf disk;
  {
    ReplayShelf shelf(disk.store());
    EXPECT_FALSE(shelf.last());
    EXPECT_FALSE(shelf.best());
    // Coins tell the runs apart: two of them have 50 points, so only the coins show which one is
    // kept as best.
    struct Step {
      int points;
      int coins;
      int bestCoins;
    };
    // A tie keeps the earlier best; a worse run is only the last.
    for (const Step& s : {Step{50, 1, 1}, Step{40, 2, 1}, Step{50, 3, 1}, Step{65, 4, 4}, Step{0, 5, 4}}) {
      shelf.add(runWith(s.points, s.coins));
      ASSERT_TRUE(shelf.last() && shelf.best());
      EXPECT_EQ(shelf.last()->run.coins, s.coins);
      EXPECT_EQ(shelf.best()->run.coins, s.bestCoins) << "after a run of " << s.points;
    }
  }
  // A new best is saved before the last: 50 writes both, 40 and the second 50 write only the last,
  // 65 writes both and 0 only the last.
  EXPECT_EQ(disk.saves, (std::vector<std::string>{"best", "last", "last", "last", "best", "last", "last"}));
  // Read back by the next session as the last one left them.
  ReplayShelf again(disk.store());
  EXPECT_EQ(again.last()->run.coins, 5);
  EXPECT_EQ(again.best()->run.points, 65);
  EXPECT_EQ(again.best()->bytes, disk.files["best"]);
}

TEST(ReplayShelf, AStoredReplayThatDoesNotReadIsReportedAndCountsAsNone) {
  MemoryShelf disk;
  disk.files["last"] = {'n', 'o', 'p', 'e'};
  // At 90 points this run would beat the 10 added below if its version did not rule it out.
  Replay other = runWith(90, 9);
  other.gameVersion = "0.0.1";
  disk.files["best"] = ReplayFile::Encode(other);
  ReplayShelf shelf(disk.store());
  EXPECT_FALSE(shelf.last());
  EXPECT_FALSE(shelf.best());
  ASSERT_EQ(disk.damaged.size(), 2u);
  EXPECT_NE(disk.damaged[0].find("last: not a Cannon Run replay"), std::string::npos);
  EXPECT_NE(disk.damaged[1].find("best: replay was recorded by Cannon Run 0.0.1"), std::string::npos);
  shelf.add(runWith(10, 1));
  EXPECT_EQ(shelf.best()->run.points, 10) << "a run from another version is no best to beat";
}

}  // namespace
