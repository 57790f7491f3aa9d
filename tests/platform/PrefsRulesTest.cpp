#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/prefs/PrefsRules.h"
#include "platform/prefs/PrefsStore.h"

using namespace platform;

// A player who finds a corrected save reads this line in the log: it names every key that changed and
// both values, in one line, and says nothing when nothing changed.
TEST(PrefsRules, CorrectionsAreLoggedInOneLineNamingEachKeyAndBothValues) {
  PrefsRules rules;
  rules.allow("a", 0, 9).allow("b", 0, 9).allow("c", 1, 5);
  struct Case {
    std::map<std::string, int> saved;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {{{"a", 10}, {"b", -1}, {"c", 3}},
       {R"(prefs: values out of range were corrected: "a" was 10, now 9; "b" was -1, now 0)"}},
      {{{"c", 0}}, {R"(prefs: values out of range were corrected: "c" was 0, now 1)"}},
      {{{"a", 9}, {"b", 0}, {"c", 5}, {"free", -40}}, {}},
  };
  for (const Case& c : cases) {
    MemoryLogSink sink;
    Debug::AddSink(&sink);
    MemoryPrefsStore store;
    for (const auto& [key, value] : c.saved) store.setInt(key, value);
    store.saveIfDirty();
    store.setRules(rules);
    Debug::RemoveSink(&sink);
    EXPECT_EQ(sink.lines(), c.log);
    EXPECT_EQ(store.dirty(), !c.log.empty()) << "a corrected store is saved back, an untouched one not";
  }
}
