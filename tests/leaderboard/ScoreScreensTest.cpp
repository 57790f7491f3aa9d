// The question whether to share scores, the board screen and the runs they send, on a headless session
// with the replays as a windowed game keeps them and a service that answers as the test says.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "app/leaderboard/ScoreScreens.h"
#include "app/replay/RunReplays.h"
#include "leaderboard/LeaderboardFakes.h"
#include "platform/ui/Text.h"
#include "replay/ReplaySession.h"
#include "texts/Texts.h"

namespace {

using leaderboard_test::HeldTransport;
using leaderboard_test::MemoryStore;

struct ScoreScreensTest : replay_test::ReplaySession {
  MemoryStore files;
  std::deque<HeldTransport::Request> requests;
  std::unique_ptr<RunReplays> runs;
  std::unique_ptr<ScoreScreens> screens;
  ScoreScreens::Sharing kept;
  int keptTimes = 0;

  void begin(std::uint64_t seed, bool withService = true) {
    Texts::SetCurrent(Language::English);
    autoplay = false;
    start(seed);
    recorder.reset();
    runs = std::make_unique<RunReplays>(engine(), files.store());
    runs->setToday([] { return 20270102u; });
    std::unique_ptr<ScoreClient> client;
    if (withService) {
      std::string why;
      client = std::make_unique<ScoreClient>(*ServiceAddress::Parse("http://127.0.0.1:9", why),
                                             std::make_unique<HeldTransport>(requests), files.store(),
                                             [] { return 0.0; });
    }
    ScoreScreens::Hooks hooks;
    hooks.load = [this] { return kept; };
    hooks.keep = [this](const ScoreScreens::Sharing& s) {
      kept = s;
      ++keptTimes;
    };
    hooks.watch = [this](const std::vector<std::uint8_t>& b, std::string& why) {
      return runs->watch(b, why);
    };
    hooks.today = [] { return 20270102u; };
    screens = std::make_unique<ScoreScreens>(engine(), std::move(client), std::move(hooks));
    runs->setOnRun([this](const Replay& r, const std::vector<std::uint8_t>& b) { screens->runEnded(r, b); });
    sessionFrame();
  }
  void end() {
    screens.reset();
    runs->finish();
    runs.reset();
    stop();
  }
  void sessionFrame() {
    if (runs->watching()) {
      runs->stepWatching();
    } else {
      controls->beginFrame();
      runs->beforeFrame(kFrame);
      engine().Frame(kFrame);
      runs->afterFrame();
    }
    screens->afterFrame();
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) sessionFrame();
  }
  void tap(const std::string& name) {
    ASSERT_TRUE(controls->tap(name)) << "no active control named " << name;
    sessionFrame();
    sessionFrame();
  }
  bool shown(const std::string& name) { return static_cast<bool>(engine().Find(name)); }
  std::string text(const std::string& name) {
    const auto o = engine().Find(name);
    if (!o) return "<none>";
    if (const auto t = o->GetComponent<platform::Text>()) return t->text;
    platform::Transform* child = o->transform().Find("Text");
    return child ? child->gameObject().GetComponent<platform::Text>()->text : "<no text>";
  }
  /// Plays a run from the title into whatever comes, until the game-over menu is up.
  void playToTheEnd() {
    tap("Jugar");
    for (int i = 0; i < 60 * 120 && !shown("MenuGameOver"); ++i) {
      controls->joystick(i % 90 < 45 ? 0.7f : -0.7f, 0.5f);
      sessionFrame();
    }
    controls->joystickRelease();
    ASSERT_TRUE(shown("MenuGameOver"));
    sessionFrame();
  }
  void answer(int status, const std::string& body) {
    ASSERT_FALSE(requests.empty());
    HeldTransport::Answer(requests, status, body);
  }
};

TEST_F(ScoreScreensTest, NothingIsSentUntilThePlayerSaysYesUnderAName) {
  begin(33);
  EXPECT_EQ(screens->settingsValue(), "ASK ME");
  playToTheEnd();
  ASSERT_TRUE(shown("PanelCompartir")) << "the first finished run asks";
  EXPECT_TRUE(requests.empty());
  // No name: the answer is not taken.
  screens->typed("   ");
  tap("CompartirSi");
  EXPECT_TRUE(shown("PanelCompartir"));
  EXPECT_EQ(text("AvisoNombre"), Texts::Get("scores.nameEmpty"));
  EXPECT_EQ(keptTimes, 0);
  // Typed as on a keyboard: control characters never go in, a name stops at twenty characters.
  screens->setTyped("");
  screens->typed("An\x01");
  screens->typed("a María Ñ");
  screens->erase();
  screens->erase();
  EXPECT_EQ(screens->typedName(), "Ana María");
  EXPECT_EQ(text("CampoNombre"), "Ana María_");
  screens->typed(std::string(40, 'x'));
  EXPECT_EQ(screens->typedName(), "Ana María" + std::string(11, 'x'));
  screens->setTyped("Ana María");
  EXPECT_TRUE(requests.empty()) << "nothing goes before the answer";
  tap("CompartirSi");
  EXPECT_FALSE(shown("PanelCompartir"));
  EXPECT_EQ(kept.state, ScoreScreens::Sharing::State::Yes);
  EXPECT_EQ(kept.name, "Ana María");
  EXPECT_EQ(screens->settingsValue(), "YES: Ana María");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().method, "POST");
  EXPECT_NE(requests.front().body.find(R"("name":"Ana María")"), std::string::npos);
  answer(422, R"({"error": "the replay does not verify"})");
  sessionFrame();
  EXPECT_EQ(screens->notice(), "The board refused your run: the replay does not verify");
  end();

  // Said no: the next finished run asks nothing and sends nothing.
  kept = {ScoreScreens::Sharing::State::No, "Ana"};
  begin(34);
  playToTheEnd();
  seconds(0.5f);
  EXPECT_FALSE(shown("PanelCompartir"));
  EXPECT_TRUE(requests.empty());
  end();

  // Without a service, nothing is asked either.
  kept = {};
  begin(35, false);
  playToTheEnd();
  seconds(0.5f);
  EXPECT_FALSE(shown("PanelCompartir"));
  EXPECT_EQ(keptTimes, 1);
  end();
}

TEST_F(ScoreScreensTest, TheBoardShowsBothBoardsThePlayersPlaceAndPlaysARunFromIt) {
  // A run to watch, recorded by this session's own game.
  begin(36);
  tap("Jugar");
  seconds(3.0f);
  tap("Pausa");
  tap("Salir");
  ASSERT_TRUE(runs->shelf().last());
  const std::vector<std::uint8_t> run = runs->shelf().last()->bytes;
  end();

  kept = {ScoreScreens::Sharing::State::Yes, "Bea"};
  begin(37);
  ASSERT_TRUE(shown("Tabla"));
  tap("Tabla");
  ASSERT_TRUE(shown("PanelTabla"));
  EXPECT_EQ(text("MensajeTabla"), Texts::Get("board.loading"));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].url, "http://127.0.0.1:9/v1/boards/daily/2027-01-02?top=10&player=Bea");
  EXPECT_EQ(requests[1].url, "http://127.0.0.1:9/v1/boards/all?top=10&player=Bea");
  const std::string key(64, 'c');
  answer(200, R"({"entries": [{"rank": 1, "name": "Ana", "points": 90, "level": 3, "replay": "/v1/replays/)" +
                  key +
                  R"("}, {"rank": 2, "name": "Bea", "points": 40, "level": 2}],
                  "player": {"rank": 2, "name": "Bea", "points": 40, "level": 2}})");
  answer(0, "");
  sessionFrame();
  EXPECT_EQ(text("TextoTabla0"), "1. Ana   90 PTS   LV 3");
  EXPECT_EQ(text("TextoTabla1"), "2. Bea   40 PTS   LV 2");
  EXPECT_EQ(text("TextoTabla2"), "");
  EXPECT_TRUE(shown("VerTabla0"));
  EXPECT_FALSE(shown("VerTabla1")) << "no replay to watch";
  EXPECT_EQ(text("TuPuesto"), "YOUR RANK: 2 (40 POINTS)");
  EXPECT_EQ(text("MensajeTabla"), "");
  tap("TablaSiempre");
  EXPECT_EQ(text("MensajeTabla"), Texts::Get("scores.offline"));
  EXPECT_EQ(text("TextoTabla0"), "");
  tap("TablaHoy");
  tap("VerTabla0");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, "http://127.0.0.1:9/v1/replays/" + key);
  EXPECT_EQ(text("MensajeTabla"), Texts::Get("board.downloading"));
  answer(200, std::string(run.begin(), run.end()));
  sessionFrame();
  EXPECT_TRUE(runs->watching()) << "the board's run plays in the replay viewer";
  for (int i = 0; i < 60 * 30 && runs->watching(); ++i) sessionFrame();
  sessionFrame();
  EXPECT_EQ(engine().activeScene().name, "PantallaIni");
  end();

  // No service configured: the board says so in one line.
  begin(38, false);
  tap("Tabla");
  EXPECT_EQ(text("MensajeTabla"), Texts::Get("scores.noService"));
  tap("CerrarTabla");
  EXPECT_FALSE(shown("PanelTabla"));
  end();
}

}  // namespace
