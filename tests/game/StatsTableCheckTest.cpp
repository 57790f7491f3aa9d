#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/PrefKeys.h"
#include "data/StatsTableCheck.h"

using nlohmann::json;

namespace {

json packagedTable() {
  std::ifstream in(std::filesystem::path(CANNON_SOURCE_RESOURCES) / "datos.json");
  return json::parse(in);
}

json& record(json& table, const std::string& name) {
  for (json& r : table["dataBase"]) {
    if (r["nombre"] == name) return r;
  }
  throw std::runtime_error("no record " + name);
}

}  // namespace

// Every array the game indexes must hold every entry it can index, and no more is asked: levels (run or
// upgrade) go from 0 to the top level, and a price is read for each step below the top, so a table one
// entry short of that is refused at start-up and one exactly that long plays.
TEST(StatsTableCheck, EachArrayMustHoldEveryEntryTheGameReadsAndNoMore) {
  constexpr std::size_t kLevels = PrefKeys::kTopLevel + 1;  // levels 0 to the top
  constexpr std::size_t kSteps = PrefKeys::kTopLevel;       // prices of the steps 0->1 ... top-1->top
  struct Case {
    const char* record;
    const char* key;
    std::size_t read;
  };
  const Case cases[] = {
      {"canon", "acHealth", kLevels},  {"canon", "acDamage", kLevels},    {"canon", "acTime", kLevels},
      {"canon", "acAmmo", kLevels},    {"turret", "atDamage", kLevels},   {"turret", "aehitDamage", kLevels},
      {"turret", "atHealth", kLevels}, {"drill", "aehitDamage", kLevels}, {"log", "aehitDamage", kLevels},
      {"coin", "acAmmo", kLevels},     {"coin", "atDamage", kSteps},      {"boss", "atHealth", 1},
  };
  ASSERT_EQ(StatsTableCheck::Check(packagedTable()), std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " " + c.key);
    json table = packagedTable();
    json& list = record(table, c.record)[c.key];
    ASSERT_GE(list.size(), c.read) << "the packaged table itself is long enough";
    while (list.size() > c.read) list.erase(list.size() - 1);
    EXPECT_EQ(StatsTableCheck::Check(table), std::nullopt) << "exactly what is read is enough";
    list.erase(list.size() - 1);
    EXPECT_EQ(StatsTableCheck::Check(table), "\"" + std::string(c.record) + "\" " + c.key + ": " +
                                                 std::to_string(c.read - 1) + " entries, the game reads " +
                                                 std::to_string(c.read));
  }
}
