// Medals and lifetime stats in a windowed game's session, headless: a run counts as it ends and earns
// its medals as they happen (with a banner), a watched replay counts for nothing, the workshop's
// purchases are screws spent, BORRAR TODO leaves medals and stats alone, the MEDALLAS screen shows them,
// and a damaged book is set aside, never written over unread.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/GameControls.h"
#include "app/medals/MedalKeeper.h"
#include "app/replay/ReplayCheck.h"
#include "app/replay/RunReplays.h"
#include "app/windowed/MenuFocus.h"
#include "app/windowed/WindowedSession.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"
#include "scenes/MedalBanner.h"
#include "texts/Texts.h"

namespace {

using Id = MedalList::Id;
using platform::Engine;

constexpr double kFrame = 1.0 / 60.0;

struct MedalSession : ::testing::Test {
  std::map<std::string, std::vector<std::uint8_t>> files;
  /// What the store was asked to set aside, in order, and the saves it took meanwhile.
  std::vector<std::string> asides;
  int saves = 0;
  /// Whether this copy holds the progress (another tab may).
  bool holds = true;
  std::unique_ptr<WindowedSession> session;

  ReplayShelf::Store store() {
    ReplayShelf::Store s;
    s.load = [this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
      const auto it = files.find(name);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    s.save = [this](const std::string& name, const std::vector<std::uint8_t>& b) {
      if (name == "medals") ++saves;
      files[name] = b;
    };
    s.onDamaged = [this](const std::string& name, const std::string& why) {
      asides.push_back(name + ": " + why);
      files[name + ".corrupt"] = files[name];
      files.erase(name);
    };
    s.writable = [this] { return holds; };
    return s;
  }

  void open(std::uint64_t seed, const std::map<std::string, int>& progress = {}) {
    session.reset();
    platform::EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    auto prefs = std::make_unique<platform::MemoryPrefsStore>();
    for (const auto& [key, value] : progress) prefs->setInt(key, value);
    session = std::make_unique<WindowedSession>(settings, std::move(prefs));
    session->registerScenes(seed, false);
    WindowedSession::Parts parts;
    parts.sounds = false;
    parts.replays = store();
    parts.saveRecords = [](const RunRecords&) {};
    session->setUp(std::move(parts));
    engine().LoadScene("PantallaIni");
    frames(3);
  }
  void TearDown() override {
    session.reset();
    Texts::SetCurrent(Language::Spanish);
  }

  Engine& engine() { return session->engine(); }
  const MedalBook& book() { return session->medals().book(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) session->step(kFrame);
  }
  bool until(const std::function<bool()>& done, double limit) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (done()) return true;
      session->step(kFrame);
    }
    return done();
  }
  void tap(const std::string& name) {
    ASSERT_TRUE(session->controls().tap(name)) << "no active control named " << name;
    frames(3);
  }
  std::string text(const std::string& name) {
    const auto o = engine().Find(name);
    return o ? o->GetComponent<platform::Text>()->text : "(" + name + " not shown)";
  }
  MedalBook saved() {
    std::string error;
    const auto& bytes = files.at("medals");
    auto parsed = MedalBook::Parse(std::string(bytes.begin(), bytes.end()), error);
    EXPECT_TRUE(parsed) << error;
    return parsed.value_or(MedalBook{});
  }
  bool earned(Id id) { return book().has(id); }
};

TEST_F(MedalSession, ARunCountsAsItEndsAndItsMedalsAreEarnedAsTheyHappen) {
  open(5, {{"ammo", 9}, {"damage", 9}, {"health", 9}, {"time", 9}});
  EXPECT_TRUE(earned(Id::FullWorkshop)) << "a workshop bought full before earns it on the first look";
  EXPECT_FALSE(session->medals().statLines().empty());
  tap("Jugar");
  ASSERT_EQ(engine().activeScene().name, "Scene1");
  session->frameStep().setAutoplay(true);
  const RunRecorder& recorder = engine().module<RunRecorder>();
  ASSERT_TRUE(until([&] { return recorder.runs().back().bossesBeaten >= 1; }, 240.0));
  EXPECT_TRUE(earned(Id::FirstBoss)) << "earned the frame the boss fell, not at the run's end";
  EXPECT_EQ(book().stats.runs, 0) << "the run is not over yet";
  const auto banner = engine().FindObjectOfType<MedalBanner>();
  ASSERT_TRUE(banner);
  // After the run's own banner of that moment, if one shows.
  EXPECT_TRUE(until([&] { return banner->showing() == Texts::Get("medal.firstBoss.name"); }, 4.0));
  // The player leaves the run from the pause menu.
  session->frameStep().setAutoplay(false);
  tap("Pausa");
  tap("Salir");
  ASSERT_EQ(engine().activeScene().name, "PantallaIni");
  ASSERT_NE(recorder.runs().back().end, RunRecorder::End::Playing);

  const RunRecorder::Run run = recorder.runs().back();
  const LifetimeStats& s = book().stats;
  EXPECT_EQ(s.runs, 1);
  EXPECT_NEAR(s.secondsPlayed, run.seconds, 1e-9);
  EXPECT_EQ(s.turretKills, run.kills.at("turret"));
  EXPECT_EQ(s.drillKills, run.kills.at("drill"));
  EXPECT_EQ(s.planeKills, run.kills.at("plane"));
  EXPECT_EQ(s.screwsEarned, run.coins);
  EXPECT_EQ(s.bossesBeaten, run.bossesBeaten);
  EXPECT_EQ(s.bestPoints, run.points);
  EXPECT_EQ(s.bestLevel, run.level);
  EXPECT_GT(run.points, 0);
  EXPECT_EQ(saved().Text(), book().Text()) << "what is kept is what the session knows";

  // Watching that run again plays it on the same engine; it is not the player's play.
  const MedalBook before = book();
  std::string why;
  ASSERT_TRUE(session->replays().watch(session->replays().shelf().last()->bytes, why)) << why;
  frames(600);
  ASSERT_TRUE(session->replays().watching());
  session->escape();
  frames(3);
  ASSERT_FALSE(session->replays().watching());
  EXPECT_EQ(book(), before);
  EXPECT_EQ(saved().Text(), before.Text());

  // The banner and the screen are the windowed game's own: the run it recorded still verifies headless.
  session.reset();
  ReplayCheck::Options options;
  options.resourcesDir = CANNON_SOURCE_RESOURCES;
  options.dataPath = CANNON_BUILD_DIR;
  const ReplayCheck::Result check = ReplayCheck::Run(files.at("last"), options);
  EXPECT_TRUE(check.verified) << check.reason;
  EXPECT_EQ(check.replayed.bossesBeaten, run.bossesBeaten);

  // The next session reads the same book, and its title shows it.
  open(6);
  EXPECT_EQ(book().Text(), before.Text());
  tap("Medallas");
  ASSERT_TRUE(engine().Find("PanelMedallas"));
  EXPECT_EQ(text("TituloMedallas"),
            "MEDALLAS " + std::to_string(before.earnedCount()) + "/" + std::to_string(MedalList::kCount));
  EXPECT_EQ(text("Estadistica0"), "Partidas: 1");
  tap("CerrarMedallas");
  EXPECT_FALSE(engine().Find("PanelMedallas"));
}

TEST_F(MedalSession, TheKeyboardStartsOnJugarAndReachesTheMedalsScreen) {
  open(12);
  MenuFocus& focus = session->menuFocus();
  ASSERT_TRUE(focus.keyDown("down"));
  ASSERT_TRUE(focus.highlighted());
  EXPECT_EQ(focus.highlighted()->name, "Jugar") << "MEDALLAS above it only opens a panel";
  for (int i = 0; i < 8 && focus.highlighted()->name != "Medallas"; ++i) focus.keyDown("up");
  ASSERT_EQ(focus.highlighted()->name, "Medallas");
  focus.keyDown("return");
  frames(3);
  ASSERT_TRUE(engine().Find("PanelMedallas"));
  focus.keyDown("return");
  frames(3);
  EXPECT_FALSE(engine().Find("PanelMedallas")) << "its way back is where the highlight starts";
}

TEST_F(MedalSession, PurchasesAreScrewsSpentAndBorrarTodoLeavesMedalsAndStats) {
  open(7, {{"ammo", 8}, {"damage", 9}, {"health", 9}, {"time", 9}, {"coins", 5000}});
  EXPECT_FALSE(earned(Id::FullWorkshop));
  tap("Taller");
  ASSERT_EQ(engine().activeScene().name, "Taller");
  tap("UpgradeVel");
  const int coins = engine().prefs().getInt("coins", 0);
  ASSERT_EQ(engine().prefs().getInt("ammo", 0), 9) << "the last step was bought";
  EXPECT_EQ(book().stats.screwsSpent, 5000 - coins);
  EXPECT_GT(book().stats.screwsSpent, 0);
  EXPECT_TRUE(earned(Id::FullWorkshop));
  ASSERT_TRUE(engine().FindObjectOfType<MedalBanner>());
  frames(2);
  EXPECT_EQ(engine().FindObjectOfType<MedalBanner>()->showing(), Texts::Get("medal.fullWorkshop.name"));

  const MedalBook before = book();
  tap("BorrarTodo");
  tap("Borrar");
  ASSERT_EQ(engine().prefs().getInt("ammo", 0), 0) << "the progress is gone";
  frames(5);
  EXPECT_EQ(book(), before) << "an erase is no purchase, and takes no medal";
  EXPECT_EQ(saved().Text(), before.Text());
  session.reset();
  open(8);
  EXPECT_EQ(book().Text(), before.Text());
}

TEST_F(MedalSession, ADamagedOrOversizedBookIsSetAsideBeforeAnythingIsWritten) {
  MedalBook good;
  good.earn(Id::Veteran);
  const std::string big = good.Text() + std::string(MedalBook::kMaxBytes, ' ');
  for (const std::string& damaged :
       {std::string("{\"earned\": [\"vet"), std::string("\x00\x01\xff", 3), big}) {
    files.clear();
    asides.clear();
    saves = 0;
    files["medals"] = std::vector<std::uint8_t>(damaged.begin(), damaged.end());
    open(9, {{"ammo", 9}, {"damage", 9}, {"health", 9}, {"time", 9}});
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(asides[0].rfind("medals: ", 0), 0u) << asides[0];
    const auto& kept = files.at("medals.corrupt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged) << "set aside whole, not destroyed";
    EXPECT_FALSE(earned(Id::Veteran));
    EXPECT_TRUE(earned(Id::FullWorkshop));
    EXPECT_GE(saves, 1) << "a fresh book is kept once the damaged one is aside";
    session.reset();
  }
}

TEST_F(MedalSession, ACopyWithoutTheProgressWaitsAndThenMergesWhatTheOtherKept) {
  holds = false;
  open(13, {{"ammo", 9}, {"damage", 9}, {"health", 9}, {"time", 9}});
  EXPECT_TRUE(earned(Id::FullWorkshop));
  EXPECT_EQ(saves, 0) << "another tab holds the progress";
  // That tab keeps what it earned meanwhile, then closes.
  MedalBook other;
  other.earn(Id::Veteran);
  other.stats.runs = 30;
  const std::string text = other.Text();
  files["medals"] = std::vector<std::uint8_t>(text.begin(), text.end());
  holds = true;
  frames(2);
  EXPECT_EQ(saves, 1);
  const MedalBook kept = saved();
  EXPECT_TRUE(kept.has(Id::Veteran) && kept.has(Id::FullWorkshop));
  EXPECT_EQ(kept.stats.runs, 30);
  EXPECT_EQ(book(), kept);
}

TEST_F(MedalSession, ABookTheStoreCannotSetAsideIsNeverWrittenOver) {
  const std::string damaged = "{\"earned\": 5}";
  files["medals"] = std::vector<std::uint8_t>(damaged.begin(), damaged.end());
  platform::EngineSettings settings;
  settings.resourcesDir = CANNON_SOURCE_RESOURCES;
  auto prefs = std::make_unique<platform::MemoryPrefsStore>();
  for (const char* key : {"ammo", "damage", "health", "time"}) prefs->setInt(key, 9);
  session = std::make_unique<WindowedSession>(settings, std::move(prefs));
  session->registerScenes(10, false);
  WindowedSession::Parts parts;
  parts.sounds = false;
  parts.replays = store();
  parts.saveRecords = [](const RunRecords&) {};
  // This store's set-aside fails: it leaves the file where it was.
  parts.replays.onDamaged = [this](const std::string& name, const std::string& why) {
    asides.push_back(name + ": " + why);
  };
  session->setUp(std::move(parts));
  engine().LoadScene("PantallaIni");
  frames(5);
  ASSERT_EQ(asides.size(), 1u);
  EXPECT_TRUE(earned(Id::FullWorkshop)) << "the medal is earned for this session";
  const auto& still = files.at("medals");
  EXPECT_EQ(std::string(still.begin(), still.end()), damaged);
}

}  // namespace
