/*
 * Runs the workshop and game scenes under the test driver and checks the feedback a player gets:
 * row texts, a shaken price, confirm dialogs, a throbbing health bar and the controls hint. A
 * typical test loads a scene, taps objects by name, steps frames, then reads texts, saved values
 * and which objects can be found. Input and component changes take effect as frames are stepped,
 * so the steps between an action and its check matter. One plain test covers the row wording
 * without a scene.
 */
#include <string>

#include "SceneFixture.h"
#include "cannon/CanonMovement.h"
#include "data/BaseDatosHandler.h"
#include "menus/UpgradeButon.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/ConfirmDialog.h"
#include "scenes/ControlsHint.h"
#include "scenes/LowPulse.h"
#include "scenes/PriceShake.h"
#include "scenes/UpgradeRowInfo.h"

using namespace scenes_test;

namespace {

// The scenes' feedback parts, played through the UI as a finger would.
struct Feedback : SceneFixture {
  /// A press at the centre of the named active object and its release in the next frame.
  void tap(const std::string& name) {
    const auto at = engine().module<UiSystem>().screenCenterOf(object(name));
    // ASSERT leaves just this helper, not the test that called it, so a failed lookup is reported
    // and the test goes on without the tap.
    ASSERT_TRUE(at) << name;
    tapAt(*at);
  }
  // Press and release need a frame each; sent within one frame, the press would not have been seen
  // held down.
  void tapAt(Vector2 at) {
    engine().input().pointerDown(7, at);
    driver->step();
    engine().input().pointerUp(7, at);
    driver->step();
  }
  std::string text(const std::string& name) { return component<Text>(object(name)).text; }
  // A missing key reads as 0, so a check for 0 holds both for an erased value and for one never
  // written.
  int pref(const std::string& key) { return engine().prefs().getInt(key, 0); }
};

}  // namespace

TEST(UpgradeRowInfo, TellsTheNextStepInThePlayersWords) {
  Character canon;
  // Two entries per table, the values at levels 0 and 1. That is enough for one step and leaves
  // level 1 without a successor, as a case below needs.
  canon.acAmmo = {60, 75};
  canon.acDamage = {20.0f, 23.0f};
  canon.acHealth = {1.0f, 0.92f};
  canon.acTime = {0.45f, 0.42f};
  struct Case {
    const char* key;
    int level;
    const char* words;
  };
  const Case cases[] = {
      {"ammo", 0, "BALAS 60 → 75"},
      {"damage", 0, "GOLPE 20 → 23"},
      {"health", 0, "DAÑO RECIBIDO 100% → 92%"},
      {"time", 0, "ESPERA 0,45 s → 0,42 s"},
      {"ammo", 9, "AL MÁXIMO"},
      {"time", 9, "AL MÁXIMO"},
      // A table shorter than the levels says nothing rather than read past its end.
      {"ammo", 1, ""},
      {"unknown", 0, ""},
  };
  for (const Case& c : cases) {
    // Level 9 must read as the maximum although the tables hold just two entries, so the cap has
    // to be tested before the table's length. Fractions are shown as percentages, 0.92 as 92%, and
    // seconds with a decimal comma.
    EXPECT_EQ(UpgradeRowInfo::NextStepText(c.key, canon, c.level), c.words) << c.key << " " << c.level;
  }
  EXPECT_EQ(UpgradeRowInfo::LevelText(3), "3/9");
}

TEST_F(Feedback, WorkshopRowsShowTheLevelAndTheNextStepFromTheTable) {
  load("Taller");
  driver->step();
  EXPECT_EQ(text("NivelAmmoBar"), "0/9");
  // These are the numbers the plain test above sets by hand, but here they come from the scene's
  // own cannon.
  EXPECT_EQ(text("SiguienteAmmoBar"), "BALAS 60 → 75");
  EXPECT_EQ(text("SiguienteDamBar"), "GOLPE 20 → 23");
  EXPECT_EQ(text("SiguienteHealthBar"), "DAÑO RECIBIDO 100% → 92%");
  EXPECT_EQ(text("SiguienteTimeBar"), "ESPERA 0,45 s → 0,42 s");

  // A purchase moves the row on at once.
  engine().prefs().setInt("coins", 100);
  driver->step();
  tap("UpgradeDam");
  EXPECT_EQ(pref("damage"), 1);
  EXPECT_EQ(text("NivelDamBar"), "1/9");
  // The row now describes the step after the one bought: what was the target, 23, has become the
  // current value.
  EXPECT_EQ(text("SiguienteDamBar"), "GOLPE 23 → 26");
  // A purchase that goes through must not count as a refusal, or the price would shake on success.
  EXPECT_EQ(component<PriceShake>(object("UpgradeDam")).refusals(), 0);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(Feedback, ARefusedPurchaseShakesThePriceAndThenPutsItBack) {
  load("Taller");
  GameObject& price = child(object("UpgradeTime"), "Text");
  // Taken before the tap, because once the shake starts the position is no longer the resting one.
  const Vector2 rest = component<RectTransform>(price).anchoredPosition;
  tap("UpgradeTime");  // no screws
  EXPECT_EQ(pref("time"), 0);
  PriceShake& shake = component<PriceShake>(object("UpgradeTime"));
  EXPECT_EQ(shake.refusals(), 1);
  EXPECT_TRUE(shake.shaking());
  float furthest = 0.0f;
  for (int i = 0; i < 10; ++i) {
    driver->step();
    // Keeps the largest offset over ten frames, since a shaking price swings to both sides and any
    // one frame may catch it near its resting place.
    furthest = std::max(furthest, std::abs(component<RectTransform>(price).anchoredPosition.x - rest.x));
    // The shake is sideways only; the height must hold in the very frames where x moves.
    EXPECT_FLOAT_EQ(component<RectTransform>(price).anchoredPosition.y, rest.y);
  }
  EXPECT_GT(furthest, 5.0f) << "the price moved";
  // The ten frames above already used part of the shake, so a further full length is sure to pass
  // its end.
  driver->stepSeconds(PriceShake::kSeconds);
  EXPECT_FALSE(shake.shaking());
  EXPECT_FLOAT_EQ(component<RectTransform>(price).anchoredPosition.x, rest.x) << "back where it was";
  // The other buttons did not shake.
  EXPECT_EQ(component<PriceShake>(object("UpgradeDam")).refusals(), 0);
}

TEST_F(Feedback, EraseAllAsksFirstAndOnlyTheYesErases) {
  load("Taller");
  engine().prefs().setInt("coins", 50);
  engine().prefs().setInt("damage", 3);
  // Sets three different kinds of progress, so that erasing is seen to cover more than the coins.
  engine().prefs().setInt("timesDefeated", 1);
  driver->step();

  tap("BorrarTodo");
  // The dialog is hidden until asked for, and Find tells the two states apart by returning nothing
  // for it while it is closed.
  ASSERT_TRUE(engine().Find("ConfirmarBorrar"));
  EXPECT_EQ(pref("coins"), 50) << "asking erases nothing";
  // The question covers the workshop: VOLVER beneath it is out of reach.
  const Vector2 back = *engine().module<UiSystem>().screenCenterOf(object("Volver"));
  // Asks the UI what a press at that point would hit. Tapping there instead could leave the scene
  // and spoil the rest of the test.
  EXPECT_NE(engine().module<UiSystem>().targetAt(back), &object("Volver"));
  tap("NoBorrar");
  EXPECT_FALSE(engine().Find("ConfirmarBorrar"));
  EXPECT_EQ(pref("coins"), 50);
  EXPECT_EQ(pref("damage"), 3);

  // The question is opened a second time, which also shows that declining it left it usable.
  tap("BorrarTodo");
  tap("Borrar");
  EXPECT_FALSE(engine().Find("ConfirmarBorrar")) << "closed once it has acted";
  EXPECT_EQ(pref("coins"), 0);
  EXPECT_EQ(pref("damage"), 0);
  EXPECT_EQ(pref("timesDefeated"), 0);
  // Level 0 still shows a tenth of the bar, so an erased upgrade is not an empty one.
  EXPECT_FLOAT_EQ(component<Image>(object("DamBarFill")).fillAmount(), 0.1f);
  EXPECT_EQ(text("Monedas"), "0");
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(Feedback, RestartFromThePauseMenuAsksFirst) {
  load("Scene1");
  driver->step();
  // A restart loads a scene of the same name, so the handle is the one thing that tells a new run
  // from the old.
  const int run = engine().activeScene().handle;
  tap("Pausa");
  ASSERT_TRUE(engine().Find("Menu"));
  tap("Reiniciar");
  ASSERT_TRUE(engine().Find("ConfirmarReiniciar"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "still paused while it asks";
  tap("NoReiniciar");
  EXPECT_FALSE(engine().Find("ConfirmarReiniciar"));
  EXPECT_TRUE(engine().Find("Menu")) << "back on the pause menu";
  // The same handle proves that declining did not reload the scene behind the menu.
  EXPECT_EQ(engine().activeScene().handle, run);

  tap("Reiniciar");
  tap("Comenzar");
  driver->step();
  EXPECT_NE(engine().activeScene().handle, run) << "a new run";
  EXPECT_EQ(engine().activeScene().name, "Scene1");
  // The pause had set the time scale to 0; the new run must not start frozen.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(Feedback, AQuestionAskedAndDeclinedLeavesTheGameOverAsItWas) {
  // The restart button in the question started with the menus up, so a later game over finds its menu.
  load("Scene1");
  driver->step();
  tap("Pausa");
  tap("Reiniciar");
  tap("NoReiniciar");
  // Play has to resume before the cannon is brought down, so that the game over happens in a
  // running game and not under the pause menu.
  tap("Continuar");
  object("CanonPro").GetComponent<CanonMovement>()->health = 0.0f;
  // Several frames are given for the zero health to be noticed and the menu to open.
  driver->step(3);
  EXPECT_TRUE(engine().Find("MenuGameOver"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(Feedback, GameOverShowsThePointsBesideTheScrewsAndRunningLowThrobs) {
  load("Scene1");
  driver->step();
  CanonMovement& cannon = *object("CanonPro").GetComponent<CanonMovement>();
  Image& bar = *cannon.healthBar;
  // Both the colour and the fill are copied before the health drops, to serve as the reference for
  // the checks below.
  const Color full = bar.color;
  const float fill = bar.fillAmount();
  cannon.health = 30.0f;
  bool changed = false;
  for (int i = 0; i < 30; ++i) {
    driver->step();
    // Remembers any difference seen during the 30 frames. A throb returns to its full colour now
    // and then, so looking at the last frame alone could miss it.
    changed = changed || !(bar.color.r == full.r && bar.color.g == full.g);
  }
  EXPECT_TRUE(changed) << "the bar throbs when low";
  EXPECT_FLOAT_EQ(bar.fillAmount(), fill) << "only the colour changes; the fill is the game's";
  cannon.health = 90.0f;
  driver->step();
  EXPECT_FLOAT_EQ(bar.color.g, full.g) << "back to its colour";

  // Writes the score straight into the on-screen text; the game-over panel is then expected to
  // show the same "45".
  component<Text>(object("Puntuacion")).text = "45";
  cannon.health = 0.0f;
  driver->step(3);
  ASSERT_TRUE(engine().Find("MenuGameOver"));
  EXPECT_EQ(text("PuntosFinal"), "45");
  EXPECT_TRUE(engine().Find("PuntuacionFinal"));
  EXPECT_FALSE(engine().Find("Record")) << "the record line waits for the front end";
}

TEST_F(Feedback, TheControlsHintLetsPressesThroughAndGoesAtTheFirstTouchOrByItself) {
  load("Scene1");
  driver->step();
  EXPECT_FALSE(engine().Find("PistaControles")) << "hidden unless the front end shows it";
  // Find does not return inactive objects, as the check above shows, so the hidden hint is reached
  // through its parent.
  GameObject& hint = child(object("Canvas"), "PistaControles");
  hint.SetActive(true);
  driver->step();
  ASSERT_TRUE(engine().Find("PistaControles"));
  // A finger on the stick under the note reaches the stick's area, and the note goes.
  const Vector2 note = *engine().module<UiSystem>().screenCenterOf(object("PistaPalanca"));
  // The note lies over the stick but must not catch the press, or the player's first touch would
  // be lost on the hint.
  EXPECT_EQ(engine().module<UiSystem>().targetAt(note), &object("JoystickArea"));
  engine().input().pointerDown(3, note);
  driver->step();
  EXPECT_FALSE(engine().Find("PistaControles"));
  // The finger is lifted before the hint is shown again, so that the second part tests the timeout
  // without a touch.
  engine().input().pointerUp(3, note);
  driver->step();

  hint.SetActive(true);
  // Stops one second short of the limit, where the hint must still be up. The 1.5 seconds that
  // follow carry it half a second past the limit.
  driver->stepSeconds(ControlsHint::kSeconds - 1.0f);
  EXPECT_TRUE(engine().Find("PistaControles"));
  driver->stepSeconds(1.5f);
  EXPECT_FALSE(engine().Find("PistaControles"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
}
