/*
 * Works the game through its on-screen controls and checks what a pause, an early exit and
 * repeated defeats leave behind. Each test starts a fresh engine and goes from the title into a
 * run. The built-in player or crash() then brings the run to the wanted state, and the test taps
 * the menus itself.
 */
#include <string>

#include "GameSession.h"
#include "platform/time/Time.h"

namespace e2e {

TEST_F(GameSession, PauseFreezesTheRunAndContinueResumesIt) {
  start(3);
  tap("Jugar");
  ASSERT_EQ(scene(), "Scene1");
  autoplay = true;
  seconds(4.0f);
  // The built-in player stops here, so that only the test's own taps reach the controls.
  autoplay = false;

  tap("Pausa");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(active("Menu"));
  EXPECT_FALSE(active("JoystickArea"));
  Transform& limits = engine().Find("Limites")->transform();
  const float z = limits.position().z;
  const float t = Time::time();
  const float health = cannon()->health;
  const std::string ammo = text("NumBalas");
  seconds(3.0f);
  // Exact equality is meant: not even a rounding step may be added during the 180 paused frames.
  EXPECT_EQ(limits.position().z, z) << "the track stands still";
  EXPECT_EQ(Time::time(), t) << "game time stands still";
  EXPECT_EQ(cannon()->health, health);
  EXPECT_EQ(text("NumBalas"), ammo);

  tap("Continuar");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(active("Menu"));
  EXPECT_TRUE(active("JoystickArea"));
  EXPECT_EQ(logged("Pausa"), 1);
  EXPECT_EQ(logged("Continuar"), 1);
  EXPECT_EQ(logged("ContinuarPulsado"), 1);
  seconds(1.0f);
  // One second gives 3 units, but tap() has already run two frames, so up to 62 frames or about
  // 3.1 units may have passed; the tolerance leaves room for that.
  EXPECT_NEAR(limits.position().z - z, 3.0f, 0.2f) << "the track scrolls on at 3 units a second";
}

TEST_F(GameSession, CoinsCollectedInARunAreInTheStoreAfterLeavingIt) {
  start(5);
  tap("Jugar");
  autoplay = true;
  // active() is asked first because text() follows the result of Find() without checking it.
  ASSERT_TRUE(until(
      [&] { return active("Puntuacion") && text("CoinPunt") != "0" && std::stoi(text("CoinPunt")) >= 2; },
      90.0f))
      << "the player picks up screws";
  autoplay = false;
  const int collected = std::stoi(text("CoinPunt"));
  tap("Pausa");
  tap("Salir");
  ASSERT_EQ(scene(), "PantallaIni");
  EXPECT_EQ(Time::timeScale(), 1.0f) << "leaving a paused run releases time";
  EXPECT_EQ(pref("coins"), collected);
  tap("Taller");
  EXPECT_EQ(text("Monedas"), std::to_string(collected));
}

TEST_F(GameSession, TheSecondDefeatShowsAnInterstitialAndResetsTheCount) {
  start(11);
  tap("Jugar");
  ASSERT_TRUE(crash(120.0f));
  // crash() returns as soon as the cannon is gone; one more frame lets the game react to the
  // defeat.
  frame();
  EXPECT_TRUE(active("MenuGameOver"));
  EXPECT_EQ(pref("timesDefeated"), 1);
  EXPECT_EQ(adShows(), 0) << "one defeat shows no ad";

  tap("Jugar");
  ASSERT_EQ(scene(), "Scene1");
  EXPECT_FALSE(active("MenuGameOver")) << "a new run";
  ASSERT_TRUE(crash(120.0f));
  frame();
  EXPECT_EQ(adShows(), 1);
  EXPECT_EQ(logged("Anuncio intersticiaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaal"), 1);
  // The stored count goes from 0 to 1 and back to 0, so a 2 is not left in the store.
  EXPECT_EQ(pref("timesDefeated"), 0);
  EXPECT_TRUE(engine().module<AdsSystem>().interstitialCard()) << "the ad is on the screen";

  // The card takes the first tap; the next one reaches the game-over menu.
  ASSERT_TRUE(controls->tap("Jugar"));
  frame();
  frame();
  EXPECT_FALSE(engine().module<AdsSystem>().interstitialCard());
  EXPECT_TRUE(active("MenuGameOver"));
  tap("Jugar");
  EXPECT_FALSE(active("MenuGameOver"));
  EXPECT_TRUE(cannon());
}

}  // namespace e2e
