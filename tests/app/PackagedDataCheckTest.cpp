/*
 * Runs the headless game on deliberately damaged copies of its data files and checks the exit
 * status and the error text. The first test copies the packaged resources to a temporary folder,
 * lets a case damage that copy, runs the game on it and compares the whole message. The second
 * leaves the resources folder empty, so that the table under the data path is the one in use,
 * first absent and then good. The packaged files themselves are only read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Parses the file anew on each call, so an edit to one returned table cannot leak into another
// case. A file that cannot be opened ends in a parse exception.
json packagedTable() {
  std::ifstream in(fs::path(CANNON_SOURCE_RESOURCES) / "datos.json");
  return json::parse(in);
}

// Returns a reference into the table passed in, so an assignment through it changes what
// writeTable saves. An unknown name throws, so a renamed record shows up as an error here and not
// as an edit that does nothing.
json& record(json& table, const std::string& name) {
  for (json& r : table["dataBase"]) {
    if (r["nombre"] == name) return r;
  }
  throw std::runtime_error("no record " + name);
}

// Where a record stands in the packaged table, as the check names a value it cannot read: the tests
// find it by name, so reordering the file breaks none of them.
std::string placeOf(const std::string& name) {
  // The index comes from the undamaged table. It also fits the damaged copy because the cases that
  // use it change a value in place and leave the order of records alone. Counting starts at 0, so
  // the third record is dataBase[2].
  const json table = packagedTable();
  const json& list = table["dataBase"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]["nombre"] == name) return "dataBase[" + std::to_string(i) + "] (\"" + name + "\")";
  }
  throw std::runtime_error("no record " + name);
}

struct Case {
  const char* what;
  // Called with the temporary folder after the resources have been copied into it, so it may
  // overwrite or add files there.
  std::function<void(const fs::path& dir)> damage;
  std::string expected;  // after "cannon-sim: <dir>/"
};

// Starts from the packaged table, so the edit is the one difference in content and the error can
// be traced to it. The temporary stream closes at the end of its statement, which puts the file on
// disk before the game reads it.
void writeTable(const fs::path& dir, const std::function<void(json&)>& edit) {
  json table = packagedTable();
  edit(table);
  std::ofstream(dir / "datos.json") << table.dump(2);
}

}  // namespace

TEST(PackagedDataCheck, ABadDataFileStopsTheHeadlessGameWithOneLineNamingTheFileAndField) {
  // Messages come in two forms. A value the field's type cannot hold, such as 1e20 for a whole
  // number or text for a number, is named by its place in the list through placeOf; one that can
  // be read but lies outside its range, such as -5 for a price, is named by its record alone.
  const Case cases[] = {
      {"a record is missing",
       [](const fs::path& d) {
         writeTable(d, [](json& t) {
           json& list = t["dataBase"];
           // Erasing invalidates the iterator, so the loop must leave at once.
           for (auto it = list.begin(); it != list.end(); ++it) {
             if ((*it)["nombre"] == "coin") {
               list.erase(it);
               break;
             }
           }
         });
       },
       "datos.json: \"coin\": the record is missing"},
      {"a negative price",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "coin")["atDamage"][3] = -5; }); },
       "datos.json: \"coin\" atDamage[3]: -5 is outside 0 to 1000000000"},
      {"a price beyond 32 bits",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "coin")["atDamage"][0] = 1e20; }); },
       "datos.json: " + placeOf("coin") + " atDamage[0]: 1e+20 does not fit a 32-bit whole number"},
      {"too many screws",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "coin")["acAmmo"][9] = 5000; }); },
       "datos.json: \"coin\" acAmmo[9]: 5000 is outside 0 to 1000"},
      {"an array too short",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "canon")["acAmmo"].erase(9); }); },
       "datos.json: \"canon\" acAmmo: 9 entries, the game reads 10"},
      {"a value beyond a float",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "turret")["atHealth"][2] = 1e39; }); },
       "datos.json: " + placeOf("turret") + " atHealth[2]: 1e+39 does not fit a float"},
      // Factors the rules multiply or divide by: zero, negative or huge make health non-finite or
      // stop the cannon firing.
      {"no time between shots",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "canon")["acTime"][0] = 0; }); },
       "datos.json: \"canon\" acTime[0]: 0 is outside 0.01 to 60"},
      {"negative bullet damage",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "canon")["acDamage"][4] = -20; }); },
       "datos.json: \"canon\" acDamage[4]: -20 is outside 0.01 to 1000000"},
      {"a float's largest damage",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "canon")["acDamage"][0] = 3.4e38; }); },
       "datos.json: \"canon\" acDamage[0]: 3.4e+38 is outside 0.01 to 1000000"},
      {"a zero health factor",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "canon")["acHealth"][9] = 0; }); },
       "datos.json: \"canon\" acHealth[9]: 0 is outside 0.01 to 100"},
      {"negative turret damage",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "turret")["atDamage"][2] = -6; }); },
       "datos.json: \"turret\" atDamage[2]: -6 is outside 0 to 1000000"},
      {"a huge turret health",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "turret")["atHealth"][0] = 3.4e38; }); },
       "datos.json: \"turret\" atHealth[0]: 3.4e+38 is outside 0.01 to 100"},
      {"a boss with no health",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "boss")["atHealth"][0] = 0; }); },
       "datos.json: \"boss\" atHealth[0]: 0 is outside 0.01 to 100"},
      {"a plane beyond the sky",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "plane")["height"] = 3e38; }); },
       "datos.json: \"plane\" height: 3e+38 is outside -100 to 100"},
      {"text where a number goes",
       [](const fs::path& d) { writeTable(d, [](json& t) { record(t, "log")["height"] = "low"; }); },
       "datos.json: " + placeOf("log") + " height: \"low\" is not a number"},
      {"a number beyond a double",
       [](const fs::path& d) {
         // Written as raw text because a json number cannot hold 1e400: its double would be
         // infinite, and dump writes that as null. The expected message is the JSON library's own,
         // so a library update that rewords it would fail this case.
         std::ofstream(d / "datos.json") << R"({"dataBase": [{"nombre": "canon", "height": 1e400}]})";
       },
       "datos.json: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"broken ad settings",
       [](const fs::path& d) {
         // The stats table stays intact here, so the run gets past it and the ad settings are what
         // stops it.
         std::ofstream(d / "ads.json") << R"({"appId": "", "bannerUnitId": "b", "interstitialUnitId": "i"})";
       },
       "ads.json: \"appId\" must be a non-empty string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The process id keeps test programs running side by side out of each other's folder. Cases
    // share the one name in turn, which is why the folder is emptied before each.
    const fs::path dir = fs::temp_directory_path() / ("cannon-packaged-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Copies the whole resource folder, so that a case damages one file while the rest stay as
    // packaged.
    for (const auto& f : fs::directory_iterator(CANNON_SOURCE_RESOURCES))
      fs::copy(f.path(), dir / f.path().filename());
    // Must come after the copy, which would otherwise meet files already there and throw.
    c.damage(dir);
    std::ostringstream err;
    // Both folders point at the damaged copy, so an intact table elsewhere cannot stand in for it.
    SimRunner runner(ParseSimOptions({"--resources", dir.string(), "--data-path", dir.string(), "--scene",
                                      "Scene1", "--autoplay", "--seconds", "5", "--quiet"}),
                     CANNON_BUILD_DIR);
    EXPECT_EQ(runner.run(err), 2);
    // Joining an empty path adds the trailing separator that the expected text leaves out.
    // Comparing the full output also proves that nothing else was printed, before or after the one
    // line.
    EXPECT_EQ(err.str(), "cannon-sim: " + (dir / "").string() + c.expected + "\n");
    fs::remove_all(dir);
  }
}

TEST(PackagedDataCheck, TheFallbackTableIsCheckedWhenNothingIsPackagedAndAGoodCopyPlays) {
  const fs::path root = fs::temp_directory_path() / ("cannon-fallback-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "resources");
  // The parent folders exist from the start while the table does not, so the first run meets a
  // missing file and not a missing folder.
  fs::create_directories(root / "data" / "Resources");
  const std::vector<std::string> args = {"--resources", (root / "resources").string(),
                                         "--data-path", (root / "data").string(),
                                         "--scene",     "Scene1",
                                         "--frames",    "30",
                                         "--quiet"};
  {
    std::ostringstream err;
    EXPECT_EQ(SimRunner(ParseSimOptions(args), CANNON_BUILD_DIR).run(err), 2);
    // Searches for the path and reason instead of comparing everything, so the text around them
    // may change freely.
    EXPECT_NE(err.str().find((root / "data" / "Resources" / "datos.json").string() +
                             ": the stats table is missing"),
              std::string::npos)
        << err.str();
  }
  // The arguments stay the same for both runs; this one file turns status 2 into status 0. The
  // resources folder is still empty, so the good table can only come from the data path.
  fs::copy(fs::path(CANNON_SOURCE_RESOURCES) / "datos.json", root / "data" / "Resources" / "datos.json");
  {
    std::ostringstream err;
    EXPECT_EQ(SimRunner(ParseSimOptions(args), CANNON_BUILD_DIR).run(err), 0) << err.str();
  }
  fs::remove_all(root);
}
