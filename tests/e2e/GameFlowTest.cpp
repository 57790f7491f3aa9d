#include <string>

#include "GameSession.h"
#include "platform/time/Time.h"

namespace e2e {
namespace {

constexpr std::uint64_t kSeed = 7;
// A balance from earlier sessions, so the workshop purchase does not hang on this run's luck.
constexpr int kEarlierCoins = 20;

}  // namespace

TEST_F(GameSession, TitleRunBossDefeatTitleWorkshopPurchaseAndBack) {
  start(kSeed, [](Engine& e) { e.prefs().setInt("coins", kEarlierCoins); });
  ASSERT_EQ(scene(), "PantallaIni");
  EXPECT_TRUE(active("Music"));
  tap("Jugar");
  ASSERT_EQ(scene(), "Scene1");
  EXPECT_FALSE(active("Music")) << "a run ends the menu music";
  EXPECT_FALSE(active("Menu"));
  EXPECT_FALSE(active("MenuGameOver"));
  EXPECT_EQ(text("NumBalas"), "60");

  // The built-in player takes the run up to the first boss (and, should a run end first, the next one).
  autoplay = true;
  ASSERT_TRUE(until([&] { return count("Boss") == 1; }, 240.0f)) << "no boss within four minutes of play";
  EXPECT_EQ(director().nivelActual(), 2);
  if (recorder->runs().size() == 1) {
    EXPECT_EQ(logged("Sube de nivel"), 2) << "one line per level-up";
  }
  EXPECT_FALSE(director().eliminado);

  // The fight: the player shoots the boss until its bar has dropped.
  ASSERT_TRUE(until([&] { return fill("BossHealthFill") < 0.85f; }, 30.0f));

  // The defeat: the test takes the stick and parks the cannon where both volley patterns meet it.
  autoplay = false;
  const int defeatsBefore = pref("timesDefeated");
  ASSERT_TRUE(until(
      [&] {
        steerTo(1.8f);
        return cannon() == nullptr;
      },
      60.0f));
  frame();
  EXPECT_TRUE(active("MenuGameOver"));
  EXPECT_FALSE(active("JoystickArea")) << "game over hides the joystick";
  EXPECT_EQ(Time::timeScale(), 1.0f) << "game over does not pause";
  EXPECT_EQ(pref("timesDefeated"), (defeatsBefore + 1) % 2) << "a second defeat shows an ad and resets it";
  EXPECT_EQ(text("PuntuacionFinal"), text("CoinPunt"));
  // Earlier runs' coins, and this run's as its label shows them now.
  int collected = std::stoi(text("CoinPunt"));
  for (size_t i = 0; i + 1 < recorder->runs().size(); ++i) collected += recorder->runs()[i].coins;
  EXPECT_EQ(pref("coins"), kEarlierCoins + collected) << "every coin went to the store as it was picked up";

  tap("Salir");
  ASSERT_EQ(scene(), "PantallaIni");
  Ref<GameObject> music = engine().Find("Music");
  ASSERT_TRUE(music);
  tap("Taller");
  ASSERT_EQ(scene(), "Taller");
  EXPECT_EQ(engine().Find("Music"), music) << "the music plays on from the title into the workshop";
  EXPECT_EQ(count("Music"), 1);
  const int balance = pref("coins");
  EXPECT_EQ(text("Monedas"), std::to_string(balance));
  EXPECT_EQ(engine().Find("UpgradeDam")->transform().Find("Text")->gameObject().GetComponent<Text>()->text,
            "15");
  EXPECT_FLOAT_EQ(fill("DamBarFill"), 0.1f);

  tap("UpgradeDam");
  EXPECT_EQ(pref("damage"), 1);
  EXPECT_EQ(pref("coins"), balance - 15);
  EXPECT_EQ(logged("UpgradeDam1"), 1);
  EXPECT_FLOAT_EQ(fill("DamBarFill"), 0.2f);
  EXPECT_EQ(engine().Find("UpgradeDam")->transform().Find("Text")->gameObject().GetComponent<Text>()->text,
            "25");
  EXPECT_EQ(text("Monedas"), std::to_string(balance - 15));

  tap("Volver");
  EXPECT_EQ(scene(), "PantallaIni");
  EXPECT_EQ(engine().Find("Music"), music);
}

}  // namespace e2e
