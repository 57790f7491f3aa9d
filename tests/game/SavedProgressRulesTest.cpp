#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "data/PrefKeys.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/prefs/PrefsStore.h"

using namespace platform;

// The ranges the game itself puts on a save: upgrade levels 0 to 9 (the "canon" arrays and the
// workshop's steps end there), screws and defeats 0 and up. A hand-edited or damaged value is brought
// into range; everything else in the save is kept.
TEST(SavedProgressRules, TheGamesOwnRulesBringEachKeyIntoItsRange) {
  constexpr int kMost = std::numeric_limits<int>::max();
  struct Case {
    const char* key;
    int saved;
    int kept;
  };
  const Case cases[] = {
      {PrefKeys::kDamage, 10, 9},        {PrefKeys::kHealth, 10, 9},
      {PrefKeys::kTime, 10, 9},          {PrefKeys::kAmmo, 10, 9},
      {PrefKeys::kAmmo, 9, 9},           {PrefKeys::kTime, 0, 0},
      {PrefKeys::kDamage, -1, 0},        {PrefKeys::kHealth, kMost, 9},
      {PrefKeys::kCoins, -7, 0},         {PrefKeys::kCoins, kMost, kMost},
      {PrefKeys::kTimesDefeated, -1, 0}, {PrefKeys::kTimesDefeated, 12345, 12345},
      {"someoneElses", -3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
    MemoryLogSink sink;
    Debug::AddSink(&sink);
    MemoryPrefsStore store;
    store.setInt(c.key, c.saved);
    store.setInt(PrefKeys::kCoins == std::string(c.key) ? PrefKeys::kDamage : PrefKeys::kCoins, 4);
    store.saveIfDirty();
    store.setRules(PrefKeys::Rules());
    Debug::RemoveSink(&sink);
    EXPECT_EQ(store.getInt(c.key, -100), c.kept);
    EXPECT_EQ(store.values().size(), 2u) << "nothing else is lost";
    if (c.saved == c.kept) {
      EXPECT_TRUE(sink.lines().empty());
    } else {
      EXPECT_EQ(sink.lines(), std::vector<std::string>{
                                  "prefs: values out of range were corrected: \"" + std::string(c.key) +
                                  "\" was " + std::to_string(c.saved) + ", now " + std::to_string(c.kept)});
    }
  }
}
