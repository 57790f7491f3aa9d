/*
 * Walks one game through its screens in a given language and checks the visible texts against that
 * language's table. Words::walk sets the language, starts the session, builds the keepers and then
 * calls look on one screen after another. look files texts into seen, for the tests' spot checks,
 * and into foreign, which must end up empty; both lists gather over the whole walk.
 */
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameSession.h"
#include "app/medals/MedalKeeper.h"
#include "app/notices/SaveNotice.h"
#include "app/records/RecordsKeeper.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSystem.h"
#include "scenes/ControlsHint.h"
#include "scenes/MedalBanner.h"
#include "scenes/ScreenExtras.h"
#include "texts/Texts.h"

using namespace e2e;

namespace {

// A store that never manages to save, for the notices.
class FailingStore : public PrefsStore {
 public:
  explicit FailingStore(std::string reason) : reason_(std::move(reason)) {}

 protected:
  bool save() override {
    reportProblem(reason_);
    return false;
  }

 private:
  std::string reason_;
};

// Texts no table holds on purpose: numbers, the rules' own labels.
bool fixedByTheRules(const std::string& text) {
  // Whole-text match: 35, 1.5, 20% and 3/12 pass, while a number with words around it does not.
  // The FPS label is matched by its prefix, whatever follows it.
  static const std::regex number(R"(^[0-9]+([.,][0-9]+)?%?$|^[0-9]+/[0-9]+$)");
  return std::regex_match(text, number) || text == "Max" || text.rfind("FPS : ", 0) == 0;
}

// The table's texts as patterns: each {blank} stands for whatever fills it.
std::vector<std::regex> patterns(Language language) {
  std::vector<std::regex> out;
  // Looks for a blank after escaping, so it expects a backslash before each brace; only lowercase
  // names count as blanks.
  static const std::regex blank(R"(\\\{[a-z]+\\\})");
  for (const auto& [key, text] : Texts::TableOf(language)) {
    // Escaping comes first, so that a question mark or a full stop in a text stands for itself and
    // not for a regex operator.
    std::string escaped = std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    // A text "A {n}?" is escaped to "A \{n\}\?" and ends as "^A (.+)\?$". The blank needs at least
    // one character, so a text whose blank was left empty does not match.
    out.emplace_back("^" + std::regex_replace(escaped, blank, "(.+)") + "$");
  }
  return out;
}

struct Words : GameSession {
  std::unique_ptr<RecordsKeeper> keeper;
  std::unique_ptr<SaveNotice> notice;
  std::unique_ptr<MedalKeeper> medals;
  std::set<std::string> seen;
  std::vector<std::string> foreign;

  void TearDown() override {
    // The medals go first because their records hook reads the keeper; all three go before the
    // engine they were built on.
    medals.reset();
    keeper.reset();
    notice.reset();
    GameSession::TearDown();
    // The current language is static and outlives the session, so it is put back for the tests
    // that follow.
    Texts::SetCurrent(Language::Spanish);
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      // The keeper steps before the medals, whose records hook then reads records already brought
      // up to this frame.
      keeper->afterFrame();
      medals->afterFrame();
      notice->update();
    }
  }
  void press(const std::string& name) {
    // A failed ASSERT leaves only this function: the walk still goes on to its next step, so later
    // failures may follow from the first.
    ASSERT_TRUE(controls->tap(name)) << "no active control named " << name;
    run(2);
  }

  // Every text on screen now: the active labels and this frame's overlay labels.
  void look(const std::string& where) {
    const std::vector<std::regex> table = patterns(Texts::current());
    const auto fromTable = [&](const std::string& text) {
      for (const std::regex& p : table) {
        if (std::regex_match(text, p)) return true;
      }
      return false;
    };
    const auto check = [&](const std::string& text) {
      if (text.empty() || fixedByTheRules(text)) return;
      // Noted before the table check, so seen also holds texts of the wrong language, which the
      // English test relies on when it counts Spanish words.
      seen.insert(text);
      if (!fromTable(text)) foreign.push_back(where + ": \"" + text + "\"");
    };
    for (GameObject* o : engine().objects()) {
      // Inactive objects and those waiting to be removed are not on screen, so their texts are not
      // judged.
      if (!o->activeInHierarchy() || o->removalPending()) continue;
      if (const Ref<Text> t = o->GetComponent<Text>()) check(t->text);
    }
    // Overlay lines are wrapped to the screen: a line is one of a table's texts cut at spaces.
    std::string lines;
    for (const GuiLabel& l : engine().module<UiSystem>().guiLabels()) {
      if (fixedByTheRules(l.text)) continue;
      // Joins the pieces with the space they were cut at until the whole matches a table text,
      // then starts afresh: "A B" and "C" are tried as "A B", then "A B C". Labels must come in
      // reading order for this to work, and whatever is still unmatched after the last one is
      // reported as a single foreign text.
      lines += (lines.empty() ? "" : " ") + l.text;
      if (fromTable(lines)) {
        seen.insert(lines);
        lines.clear();
      }
    }
    if (!lines.empty()) foreign.push_back(where + ": overlay \"" + lines + "\"");
  }

  void walk(Language language, ControlsHint::Device device) {
    Texts::SetCurrent(language);
    start(3, [](Engine& e) {
      // The failing store is there to bring up the save notice, whose saveLocked text both tests
      // look for in seen.
      e.setPrefsStore(std::make_unique<FailingStore>("another copy of the game is using x"));
      ScreenExtras::Attach(e);
    });
    // A record from before (and no hint seen yet), so the game over has a record line to read.
    RunRecords before;
    before.bestPoints = 500;
    keeper = std::make_unique<RecordsKeeper>(engine(), before, [](const RunRecords&) {});
    keeper->setHintDevice(device);
    notice = std::make_unique<SaveNotice>(engine());
    // Some lifetime stats, so every line of them shows.
    MedalBook book;
    // One medal earned beforehand gives the 1/12 that the tests expect in the medals heading.
    book.earn(MedalList::Id::Level9);
    book.stats.runs = 4;
    // 4000 seconds are one hour and 400 seconds over, and 400 / 60 is cut down to 6, hence the "1
    // h 6 min" the tests look for.
    book.stats.secondsPlayed = 4000.0;
    const std::string text = book.Text();
    MedalKeeper::Hooks hooks;
    // The text is captured by copy because the hooks stay with the medals until TearDown, after
    // this function's locals are gone.
    hooks.load = [text] { return std::optional<std::string>(text); };
    hooks.records = [this] { return keeper->records(); };
    medals = std::make_unique<MedalKeeper>(engine(), hooks);
    engine().prefs().setInt("coins", 7);
    run(3);
    look("title");
    press("Medallas");
    look("medals");
    press("CerrarMedallas");
    press("Ajustes");
    look("settings");
    press("CerrarAjustes");
    press("Taller");
    ASSERT_EQ(scene(), "Taller");
    run(2);
    look("workshop");
    press("BorrarTodo");
    look("erase question");
    press("NoBorrar");
    press("Volver");
    press("Jugar");
    ASSERT_EQ(scene(), "Scene1");
    run(2);
    look("run with the first-run notes");
    press("Pausa");
    look("pause");
    press("Reiniciar");
    look("restart question");
    press("NoReiniciar");
    press("Continuar");
    ASSERT_TRUE(until([&] { return director().nivelActual() >= 2 && active("BossParent(Clone)"); }, 75.0f));
    run(2);
    look("boss");
    cannon()->health = 0.0f;
    run(3);
    look("game over");
    EXPECT_TRUE(active("Record"));
    // A medal earned over the game-over screen: the workshop bought full.
    for (const char* upgrade : {"ammo", "damage", "health", "time"}) engine().prefs().setInt(upgrade, 9);
    const auto medalShown = [&] {
      const Ref<MedalBanner> banner = engine().FindObjectOfType<MedalBanner>();
      return banner && !banner->showing().empty();
    };
    // Steps one frame at a time and stops as soon as the banner is up, so look does not come after
    // it has gone; 240 frames is the limit.
    for (int i = 0; i < 240 && !medalShown(); ++i) run(1);
    ASSERT_TRUE(medalShown());
    look("medal banner");
  }
};

}  // namespace

TEST_F(Words, EverySceneAndQuestionSpeaksSpanishFromTheSpanishTable) {
  walk(Language::Spanish, ControlsHint::Device::Touch);
  EXPECT_EQ(foreign, std::vector<std::string>{});
  // A walk that saw nothing would leave foreign empty too, so these texts prove that the screens
  // were really reached and read.
  EXPECT_TRUE(seen.count("JUGAR") && seen.count("¿BORRAR TODO?") && seen.count("↓ ARRASTRA PARA MOVER"));
  EXPECT_TRUE(seen.count("MEDALLAS 1/12") && seen.count("NIVEL 9") &&
              seen.count("Tiempo jugado: 1 h 6 min") && seen.count("¡NUEVA MEDALLA!") &&
              seen.count("TALLER COMPLETO"));
  EXPECT_TRUE(seen.count(Texts::Get(Language::Spanish, "notice.saveLocked")));
}

TEST_F(Words, EverySceneAndQuestionSpeaksEnglishFromTheEnglishTable) {
  // The key device brings up the keyboard hints, where the Spanish walk reads the touch ones.
  walk(Language::English, ControlsHint::Device::Keys);
  EXPECT_EQ(foreign, std::vector<std::string>{});
  EXPECT_TRUE(seen.count("PLAY") && seen.count("ERASE EVERYTHING?") && seen.count("SPACE: FIRE"));
  EXPECT_TRUE(seen.count("MEDALS 1/12") && seen.count("Beat a boss.") &&
              seen.count("Time played: 1 h 6 min") && seen.count("NEW MEDAL!") &&
              seen.count("FULL WORKSHOP"));
  EXPECT_TRUE(seen.count(Texts::Get(Language::English, "notice.saveLocked")));
  // seen holds whole texts, so this finds only exact labels; a Spanish word inside a longer text
  // is left to the foreign check.
  for (const char* spanish : {"JUGAR", "TALLER", "PUNTOS", "FIN DE LA PARTIDA", "MEDALLAS", "ESTADÍSTICAS"}) {
    EXPECT_EQ(seen.count(spanish), 0u) << spanish;
  }
}
