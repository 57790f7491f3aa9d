/*
 * Checks the services around the object model: message delivery, Euler angles, number text, seeded
 * random draws, saved preferences and packaged text files. Tests of static services that need an
 * engine create a HeadlessDriver first, while the pure functions and the file store are used
 * directly. The preference and resource tests work on real files in a temporary folder of their
 * own and delete it at the end. Several tests count log lines as well, since what is logged, and
 * what stays silent, is part of the behaviour they fix.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/math/NumberFormat.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/messaging/Notification.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class Listener : public Component {
 public:
  int pings = 0;
  // Registration happens in Start, so a frame must have run before a posted message can arrive.
  void Start() override { MessageCenter::Default().AddObserver(*this, "Ping"); }
  bool receive(const std::string& name, const Notification&) override {
    // The result says whether the message was handled; names other than "Ping" are turned down and
    // not counted.
    if (name != "Ping") return false;
    ++pings;
    return true;
  }
};

// Never registers itself. It gets a message only because a sibling on the same object did.
class AlsoListens : public Component {
 public:
  int pings = 0;
  bool receive(const std::string& name, const Notification&) override {
    if (name != "Ping") return false;
    ++pings;
    return true;
  }
};

// Registers but does not override receive, so delivery finds an observer with nothing to call.
class Deaf : public Component {
 public:
  void Start() override { MessageCenter::Default().AddObserver(*this, "Ping"); }
};

// The tolerance absorbs rounding: the sine and cosine of right angles are not exact in float.
void expectVec(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Clears leftovers of an earlier run with the same process id; the id keeps test processes running
// at once out of each other's folders.
fs::path freshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("cannon-test-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(MessageCenter, DeliversToEveryComponentOfTheObserversObjectAndSkipsTheRest) {
  HeadlessDriver driver;
  Ref<Listener> a;
  Ref<AlsoListens> aSibling;
  Ref<Listener> removed;
  driver.registerScene("S", [&](Engine& e) {
    auto& obj = e.CreateObject("A");
    a = obj.AddComponent<Listener>();
    aSibling = obj.AddComponent<AlsoListens>();
    e.CreateObject("Deaf").AddComponent<Deaf>();
    removed = e.CreateObject("Gone").AddComponent<Listener>();
  });
  driver.loadScene("S");
  // This listener registered during the first frame, so the post below meets an observer whose
  // object is gone.
  Destroy(removed->gameObject());
  driver.step();
  MessageCenter::Default().PostNotification(nullptr, "Ping");
  MessageCenter::Default().PostNotification(nullptr, "Nobody");
  // Exactly one, although two components on the object receive messages: each gets the post once.
  EXPECT_EQ(a->pings, 1);
  EXPECT_EQ(aSibling->pings, 1) << "a sibling component with the operation receives it too";
  EXPECT_TRUE(driver.log().lines().empty()) << "objects without the operation are skipped silently";
}

TEST(Euler, ConventionAndRoundTrip) {
  // Fixes the order of the axes. Z turns (0, 1, 0) into (-1, 0, 0), then Y by -90 turns that into
  // (0, 0, -1). With Y first, the up vector would not move and the result would be (-1, 0, 0).
  expectVec(Euler(0, -90, 90) * Vector3(0, 1, 0), {0, 0, -1});
  expectVec(Euler(0, 90, 0) * Vector3(1, 0, 0), {0, 0, -1});
  expectVec(Euler(90, 0, 0) * Vector3(0, 0, 1), {0, -1, 0});
  // Includes negative angles, angles above 180, and x = 90, where different y and z pairs describe
  // the same rotation.
  const Vector3 cases[] = {{0, 270, 90}, {15, 0, 0}, {-30, 45, 10}, {350, 10, 200}, {90, 30, 0}, {0, 0, 0}};
  for (const Vector3& angles : cases) {
    const Vector3 back = ToEuler(Euler(angles));
    for (int i = 0; i < 3; ++i) {
      // Angles come back in [0, 360), so an input of -30 cannot return unchanged.
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    const Quaternion q1 = Euler(angles), q2 = Euler(back);
    // Compares rotations, not angles, since several angle triples can mean the same turn. A
    // quaternion and its negative are the same rotation too, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-5f) << angles.x << "," << angles.y << "," << angles.z;
  }
  // A zero quaternion has no length to normalise by; identity takes its place.
  EXPECT_EQ(SanitizeRotation(Quaternion(0, 0, 0, 0)), kIdentity);
}

TEST(NumberFormat, ShortestSevenDigitForm) {
  // One third is cut to seven significant digits, whole numbers carry no decimal point, and small
  // values switch to an exponent of at least two digits.
  const std::pair<float, const char*> cases[] = {
      {30.0f, "30"},           {0.5f, "0.5"},    {-2.25f, "-2.25"},      {1.0f / 3.0f, "0.3333333"},
      {60.0f, "60"},           {1e-5f, "1E-05"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"},
      {123456.7f, "123456.7"}, {0.0f, "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatFloat(value), text);
  // Here the count of decimals is fixed: 12.345 becomes 12.3 and -3 keeps its zero as -3.0.
  EXPECT_EQ(FormatVector(Vector2(12.345f, -3.0f), 1), "(12.3, -3.0)");
}

TEST(Random, RangesAndRepeatability) {
  Random::InitState(7);
  std::set<int> seen;
  // Enough draws that each of the ten integers should turn up, which the set's size checks after
  // the loop.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10) << "the top of an integer range is excluded";
    seen.insert(v);
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    // Unlike the integer range, the float range may return its upper end.
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 10u);
  // With equal bounds the bound itself comes back, for integers too, although their top is
  // otherwise excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  Random::InitState(42);
  const int a1 = Random::Range(0, 1000);
  const float a2 = Random::value();
  // The same seed must replay the same sequence across both kinds of draw, so the calls are
  // repeated in the same order.
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000), a1);
  EXPECT_EQ(Random::value(), a2);
}

TEST(Prefs, RoundTripDefaultsEraseAndSurviveANewProcess) {
  const fs::path dir = freshDir("prefs");
  // The "sub" folder does not exist yet, so saving has to create it.
  const std::string file = (dir / "sub" / "prefs.json").string();
  {
    HeadlessDriver driver;
    driver.engine().setPrefsStore(std::make_unique<FilePrefsStore>(file));
    driver.registerScene("S", [](Engine&) {});
    driver.loadScene("S");
    EXPECT_EQ(Prefs::GetInt("coins"), 0);
    EXPECT_EQ(Prefs::GetInt("coins", 5), 5);
    Prefs::SetInt("coins", 12);
    Prefs::SetInt("damage", 3);
    driver.step();  // the frame's end saves
  }
  {
    // Opened after the driver and its store are gone, so these values can only come from the file.
    FilePrefsStore reopened(file);
    EXPECT_EQ(reopened.getInt("coins"), 12);
    EXPECT_EQ(reopened.getInt("damage"), 3);
    reopened.deleteAll();
    EXPECT_EQ(reopened.getInt("coins"), 0);
    reopened.saveIfDirty();
  }
  EXPECT_TRUE(FilePrefsStore(file).values().empty());
  // The temporary file must not be left behind once a save has finished.
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  fs::remove_all(dir);
}

TEST(Prefs, CorruptFileIsSetAsideLoggedAndNeverOverwritten) {
  // Besides broken syntax this covers a wrong top-level type, wrong value types and numbers
  // outside 32 bits: -2147483649 is one below the minimum. One bad value rejects the file even
  // when "coins" itself is fine. The last entry is valid JSON after 2 MiB of spaces, so only its
  // size can get it refused.
  const std::string bad[] = {"{ not json",
                             "[1,2]",
                             "{\"coins\": \"many\"}",
                             "{\"coins\": 1.5}",
                             "{\"coins\": 99999999999}",
                             "{\"coins\": 18446744073709551615}",  // would wrap to -1 read as signed
                             "{\"coins\": -2147483649}",
                             "{\"coins\": 1e400}",  // beyond a double: a different JSON error type
                             "{\"coins\": 3, \"x\": [1e400]}",
                             "{\"coins\": 1, \"damage\": 2",
                             std::string(2u << 20, ' ') + "{}"};  // no progress file is this large
  for (const std::string& content : bad) {
    const fs::path dir = freshDir("corrupt");
    const std::string file = (dir / "prefs.json").string();
    std::ofstream(file) << content;
    MemoryLogSink log;
    // Added before the store is built, because the constructor reads the file and logs. Removed
    // again before the sink goes out of scope.
    Debug::AddSink(&log);
    FilePrefsStore store(file);
    Debug::RemoveSink(&log);
    // Keeps failure messages short; one of the inputs is 2 MiB long.
    const std::string shown = content.substr(0, 60);
    EXPECT_EQ(log.lines().size(), 1u) << shown;
    EXPECT_TRUE(store.values().empty()) << shown;
    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      // rfind with position 0 is a starts-with test; whatever follows the prefix is left open.
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
        ++asideCount;
        std::ifstream in(entry.path());
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Compared inside EXPECT_TRUE so that a failure does not print both full texts.
        EXPECT_TRUE(kept == content) << "the old bytes are kept as they were: " << shown;
      }
    }
    EXPECT_EQ(asideCount, 1);
    store.setInt("coins", 1);
    store.saveIfDirty();
    // Flushed before the next line opens a second store on the same path, which must find the
    // saved value.
    store.flush();
    EXPECT_EQ(FilePrefsStore(file).getInt("coins"), 1) << "play goes on from an empty store";
    fs::remove_all(dir);
  }
}

TEST(Resources, PackagedTextAndPathsThatLeaveTheFolderAreRefused) {
  const fs::path dir = freshDir("res");
  std::ofstream(dir / "datos.json") << "{\"a\": 1}";
  // This file really exists, so "../outside" is refused for its path and not because nothing is
  // there.
  std::ofstream(dir.parent_path() / "outside.json") << "secret";
  EngineSettings settings;
  // Set before the driver is built, since the settings are handed to its constructor.
  settings.resourcesDir = dir.string();
  HeadlessDriver driver(settings);
  // The name is given without its extension; "datos" finds datos.json.
  EXPECT_EQ(Resources::LoadText("datos").value_or(""), "{\"a\": 1}");
  EXPECT_FALSE(Resources::LoadText("missing"));
  EXPECT_FALSE(Resources::LoadText("../outside"));
  EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
  EXPECT_THROW((void)TextFile::ReadAllText((dir / "nope.json").string()), std::runtime_error);
  EXPECT_FALSE(TextFile::ParseJson("{\n  \"a\": 1,\n  oops\n}", "datos.json"));
  // Only the parse error is logged. The missing and refused paths above return empty without a
  // line.
  ASSERT_EQ(driver.log().lines().size(), 1u);
  // The message starts with file, line and column: "oops" stands on the third line after two
  // spaces, hence 3:3.
  EXPECT_EQ(driver.log().lines()[0].rfind("datos.json:3:3: ", 0), 0u) << driver.log().lines()[0];
  fs::remove_all(dir);
}

TEST(Prefs, TwoCorruptFilesInOneSecondAreBothKeptAndAFolderIsNeverSetAside) {
  const fs::path dir = freshDir("twice");
  const std::string file = (dir / "prefs.json").string();
  MemoryLogSink log;
  Debug::AddSink(&log);
  // Each constructor moves the broken file away, so the second write creates a new one. Both moves
  // normally fall within the same second, so the names they are kept under need more than a time
  // to differ.
  for (const char* content : {"first broken", "second broken"}) {
    std::ofstream(file) << content;
    FilePrefsStore store(file);
  }
  std::set<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Lock files may lie beside the data and are not kept copies.
    if (entry.path().extension() == ".lock") continue;
    std::ifstream in(entry.path());
    kept.insert(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  EXPECT_EQ(kept, (std::set<std::string>{"first broken", "second broken"}));

  const std::string folder = (dir / "taken.json").string();
  fs::create_directories(folder);
  FilePrefsStore blocked(folder);
  Debug::RemoveSink(&log);
  EXPECT_FALSE(blocked.writable());
  EXPECT_TRUE(fs::is_directory(folder)) << "a folder at the path is left where it is";
  // Setting and saving on a store that cannot write must leave the folder alone.
  blocked.setInt("coins", 3);
  blocked.saveIfDirty();
  EXPECT_TRUE(fs::is_directory(folder));
  fs::remove_all(dir);
}
