/*
 * Checks how the stats table is found, parsed and looked up by name, and what a reader gets when
 * the table, a record or a file is absent. The fixture writes small JSON files to a packaged and a
 * fallback place, and load() builds a scene whose handler reads them. Tests then query that
 * handler, or call the static Load() and two-argument FindByName(), which need no scene object.
 * The driver must exist before either route, since it carries the folder settings. The last test
 * reads the game's own data file instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/BaseDatosHandler.h"
#include "data/PrefKeys.h"
#include "platform/backend/HeadlessDriver.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A resources folder and a data path of their own, so each case controls exactly which files exist.
struct DataFixture : ::testing::Test {
  fs::path root;
  fs::path resources;
  fs::path dataPath;

  void SetUp() override {
    root = fs::temp_directory_path() / ("cannon-data-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers from an earlier process that had the same id, since a stray datos.json
    // would change which file is read.
    fs::remove_all(root);
    resources = root / "resources";
    dataPath = root / "data";
    fs::create_directories(resources);
    fs::create_directories(dataPath / "Resources");
  }
  void TearDown() override { fs::remove_all(root); }

  void writePackaged(const std::string& text) { std::ofstream(resources / "datos.json") << text; }
  void writeFallback(const std::string& text) {
    std::ofstream(dataPath / "Resources" / "datos.json") << text;
  }

  // Loads a scene with "DataBaseHandler" and returns its handler.
  Ref<BaseDatosHandler> load(HeadlessDriver& driver) {
    Ref<BaseDatosHandler> handler;
    // The callback captures the local handler by reference, so the scene has to be loaded before
    // this method returns and not again afterwards.
    driver.registerScene("S", [&](Engine& e) {
      handler = e.CreateObject("DataBaseHandler").AddComponent<BaseDatosHandler>();
    });
    driver.loadScene("S");
    return handler;
  }
  EngineSettings settings() const {
    EngineSettings s;
    s.resourcesDir = resources.string();
    s.dataPath = dataPath.string();
    return s;
  }
};

// The second "turret" differs in its values to show which duplicate wins, "extra" is a key the
// loader must ignore, and "canon" leaves out most arrays.
const char* kTwoTurrets = R"({"dataBase": [
  {"nombre": "turret", "atDamage": [1, 2], "extra": "ignored"},
  {"nombre": "turret", "atDamage": [9, 9]},
  {"nombre": "canon", "acTime": [0.5], "height": 2}
]})";

}  // namespace

TEST_F(DataFixture, FirstRecordOfANameWinsAndLookUpIsExactAndShared) {
  writePackaged(kTwoTurrets);
  HeadlessDriver driver(settings());
  auto handler = load(driver);
  auto turret = handler->FindByName("turret");
  ASSERT_TRUE(turret);
  EXPECT_EQ(turret->atDamage.at(0), 1);
  // Comparing addresses rather than contents proves that both look-ups share one record.
  EXPECT_EQ(handler->FindByName("turret").get(), turret.get()) << "the record itself, not a copy";
  // Look-up respects case and, as the next line shows, trailing spaces.
  EXPECT_FALSE(handler->FindByName("Canon"));
  EXPECT_FALSE(handler->FindByName("canon "));
  auto canon = handler->FindByName("canon");
  ASSERT_TRUE(canon);
  EXPECT_TRUE(canon->apHealth.empty()) << "absent keys load as empty";
  EXPECT_FLOAT_EQ(canon->height, 2.0f);
  // An unknown name gives an empty reference without throwing; the exception comes when a field is
  // read through it.
  EXPECT_THROW((void)handler->FindByName("boss")->atHealth, MissingReferenceError) << "using none throws";
  // acTime has a single entry here, so index 3 is past the end.
  EXPECT_THROW((void)canon->acTime.at(3), std::out_of_range);
  EXPECT_TRUE(driver.log().lines().empty());
}

TEST_F(DataFixture, HeldRecordsReadAsNoneOnceTheirTableIsRemoved) {
  writePackaged(kTwoTurrets);
  HeadlessDriver driver(settings());
  auto handler = load(driver);
  auto turret = handler->FindByName("turret");
  ASSERT_TRUE(turret);
  Destroy(handler->gameObject());
  // The record is checked after a full frame, once the removal has been carried out.
  driver.step();
  // The table's memory went with its object; a reader still holding the record must not reach it.
  ASSERT_FALSE(turret);
  EXPECT_EQ(turret.get(), nullptr);
  EXPECT_THROW((void)turret->atDamage, MissingReferenceError);
  // This table belongs to the caller, so its records stay readable although the handler's object
  // is gone.
  auto own = BaseDatosHandler::Load();
  ASSERT_TRUE(own);
  EXPECT_TRUE(BaseDatosHandler::FindByName("canon", *own)) << "a caller's own table has no object to outlive";
}

TEST_F(DataFixture, PackagedResourceWinsOverTheFallbackFile) {
  writePackaged(R"({"dataBase": [{"nombre": "coin", "acAmmo": [1]}]})");
  writeFallback(R"({"dataBase": [{"nombre": "coin", "acAmmo": [7]}]})");
  HeadlessDriver driver(settings());
  // The packaged file says 1 and the fallback 7, so the value tells which one was read.
  EXPECT_EQ(load(driver)->FindByName("coin")->acAmmo.at(0), 1);
}

TEST_F(DataFixture, FallbackFileIsReadWhenNothingIsPackaged) {
  writeFallback(R"({"dataBase": [{"nombre": "coin", "acAmmo": [7]}]})");
  HeadlessDriver driver(settings());
  EXPECT_EQ(load(driver)->FindByName("coin")->acAmmo.at(0), 7);
}

TEST_F(DataFixture, MissingOrMalformedFilesLogOneLineAndLookUpsFail) {
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "datos.json"},                            // no file at all
      {"{\"dataBase\": [ {\"nombre\": }", "datos:1:27"},  // syntax error, with line and column
      {"{\"dataBase\": [{\"nombre\": 5}]}", "datos: "},   // wrong type
  };
  for (const auto& [content, expected] : cases) {
    // Undoes the previous case, so that the null case truly finds no file; removing an absent file
    // is not an error.
    fs::remove(resources / "datos.json");
    if (content) writePackaged(content);
    // A new driver per case starts with an empty log, which the count of exactly one line relies
    // on.
    HeadlessDriver driver(settings());
    auto handler = load(driver);
    ASSERT_EQ(driver.log().lines().size(), 1u) << (content ? content : "missing");
    EXPECT_NE(driver.log().lines()[0].find(expected), std::string::npos) << driver.log().lines()[0];
    EXPECT_FALSE(handler->bd);
    // With no table at all, a look-up throws, unlike an unknown name in a loaded table, which
    // gives an empty reference.
    EXPECT_THROW((void)handler->FindByName("canon"), std::runtime_error);
  }
}

TEST(StatsTable, ShippedDataFileHasEveryRecordAtItsMinimumLengths) {
  EngineSettings s;
  s.resourcesDir = CANNON_SOURCE_RESOURCES;
  HeadlessDriver driver(s);
  auto table = BaseDatosHandler::Load();
  ASSERT_TRUE(table);
  // Takes a pointer to an array field, so one helper serves them all. A missing record yields
  // length 0, so the minimum check fails too and the remaining checks still run.
  auto len = [&](const char* name, auto member) {
    auto r = BaseDatosHandler::FindByName(name, *table);
    EXPECT_TRUE(r) << name;
    return r ? ((*r).*member).size() : 0u;
  };
  EXPECT_GE(len("canon", &Character::acHealth), 10u);
  EXPECT_GE(len("canon", &Character::acDamage), 10u);
  EXPECT_GE(len("canon", &Character::acTime), 10u);
  EXPECT_GE(len("canon", &Character::acAmmo), 10u);
  EXPECT_GE(len("turret", &Character::atDamage), 10u);
  EXPECT_GE(len("turret", &Character::aehitDamage), 10u);
  EXPECT_GE(len("turret", &Character::atHealth), 10u);
  EXPECT_GE(len("drill", &Character::aehitDamage), 10u);
  EXPECT_GE(len("log", &Character::aehitDamage), 10u);
  EXPECT_GE(len("coin", &Character::acAmmo), 10u);
  // This array may be one entry shorter than the others in the group.
  EXPECT_GE(len("coin", &Character::atDamage), 9u);
  EXPECT_GE(len("boss", &Character::atHealth), 1u);
  // Presence is enough for this record; no array length is required of it.
  EXPECT_TRUE(BaseDatosHandler::FindByName("plane", *table));
  EXPECT_TRUE(driver.log().lines().empty());
}
