/*
 * Runs the upgrade shop in a headless engine and checks what a tap does to the saved levels, the
 * balance, the bars, the cost labels and the log. A Workshop writes the price table, starts the
 * driver, stores the given values and loads the scene, in that order, so the buttons start from
 * those values. The cases then press buttons and read the results back through its helpers. A
 * level is also the index of its next price: level 2 costs 30 and fills its bar to 0.3.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "data/BaseDatosHandler.h"
#include "data/PrefKeys.h"
#include "menus/ShoppingControl.h"
#include "menus/UpgradeButon.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace menus_test;

namespace {

// Nine prices: a level of 9 must never index the list.
const char* kPrices =
    R"({"dataBase": [{"nombre": "coin", "atDamage": [10, 20, 30, 40, 50, 60, 70, 80, 90]}]})";
const Vector3 kScrewAt{3.0f, 4.0f, 5.0f};
// The buttons that sell something; "Borrar" is left out because it has no price.
const char* const kUpgrades[] = {"UpgradeVel", "UpgradeDam", "UpgradeHealth", "UpgradeTime"};

// The workshop: the stats table, four bars, the four upgrade buttons and "Borrar" (each with a press
// animation and a cost label), the coin icon and the balance display.
class Workshop {
 public:
  explicit Workshop(std::map<std::string, int> saved, bool screwImage = true) {
    // Written before the driver exists, since the driver is given this folder as its settings.
    resources_.write("datos.json", kPrices);
    driver_ =
        std::make_unique<HeadlessDriver>(EngineSettings{resources_.path(), resources_.path(), 1000, 2000});
    // Stored after the driver is made, because the values live in its engine, and before the scene
    // loads, because the buttons show their level as they start.
    for (const auto& [key, value] : saved) Prefs::SetInt(key, value);
    driver_->registerScene("Taller", [screwImage](Engine& e) {
      e.CreateObject("DataBaseHandler").AddComponent<BaseDatosHandler>();
      GameObject& canvas = makeCanvas();
      std::vector<Ref<Image>> bars;
      for (const char* bar : {"AmmoBar", "DamBar", "HealthBar", "TimeBar"}) {
        GameObject& o = canvas.CreateChild(bar);
        o.AddComponent<RectTransform>();
        bars.push_back(o.AddComponent<Image>());
      }
      GameObject& screw = e.CreateObject("Screw");
      screw.transform().setPosition(kScrewAt);
      AnimatorControllerBuilder press("Press");
      press.Bool("isClicked");
      press.State("Idle");
      const auto controller = press.Build();
      const auto splash = MakePrefab("ScrewSplash", [](GameObject&) {});
      float x = 0;
      for (const char* name : {"UpgradeVel", "UpgradeDam", "UpgradeHealth", "UpgradeTime", "Borrar"}) {
        // Places the buttons at x = 110, 220 and so on up to 550, so each has its own spot to
        // press.
        GameObject& button = makeBox(canvas, name, x += 110, 500);
        Text& cost = button.CreateChild("Cost").AddComponent<Text>();
        cost.text = "-";
        Animator& animator = button.AddComponent<Animator>();
        animator.controller = controller;
        UpgradeButon& b = button.AddComponent<UpgradeButon>();
        // All five buttons get the same four bars. The object's name is what tells a button which
        // bar and key are its own.
        b.UpgradeAmmoBar = bars[0];
        b.UpgradeDamBar = bars[1];
        b.UpgradeHealthBar = bars[2];
        b.UpgradeTimeBar = bars[3];
        b.upgrade = animator;
        b.SplashParticle = splash;
        // Left unset on request, which makes a purchase stop partway and exposes the order of its
        // writes.
        if (screwImage) b.ScrewImage = screw;
        b.CostText = cost;
      }
      GameObject& balance = canvas.CreateChild("Coins");
      balance.AddComponent<RectTransform>();
      balance.AddComponent<ShoppingControl>().myCoins = balance.AddComponent<Text>();
    });
    driver_->loadScene("Taller");
  }

  HeadlessDriver& driver() { return *driver_; }
  Engine& engine() { return driver_->engine(); }
  // The namespace is needed: inside the class a plain tap would find this one-argument member and
  // not the shared helper.
  void tap(const std::string& button) { menus_test::tap(*driver_, only(engine(), button)); }
  float bar(const std::string& name) { return only(engine(), name).GetComponent<Image>()->fillAmount(); }
  std::vector<float> bars() { return {bar("AmmoBar"), bar("DamBar"), bar("HealthBar"), bar("TimeBar")}; }
  std::string cost(const std::string& button) {
    return only(engine(), button).transform().Find("Cost")->gameObject().GetComponent<Text>()->text;
  }
  std::string balance() { return only(engine(), "Coins").GetComponent<Text>()->text; }
  bool clicked(const std::string& button) {
    return only(engine(), button).GetComponent<Animator>()->GetBool("isClicked");
  }
  const std::map<std::string, int>& saved() { return engine().prefs().values(); }
  const std::vector<std::string>& log() { return driver_->log().lines(); }
  size_t splashes() { return named(engine(), "ScrewSplash(Clone)").size(); }

 private:
  // Declared before the driver so that it is destroyed after it, and the folder outlives the
  // engine that reads it.
  TempResources resources_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace

TEST(Workshop, FreshInstallShowsLevelZeroEverywhere) {
  Workshop w({});
  // A bar shows (level + 1) / 10, so level 0 is already a tenth full.
  EXPECT_EQ(w.bars(), (std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f}));
  for (const char* b : kUpgrades) EXPECT_EQ(w.cost(b), "10") << b;
  EXPECT_EQ(w.cost("Borrar"), "-") << "the erase button has no price";
  EXPECT_EQ(w.balance(), "0");
  EXPECT_TRUE(w.log().empty());
}

TEST(Workshop, BalanceEqualToThePriceBuysTheStepAndLeavesNothing) {
  Workshop w({{"coins", 30}, {"damage", 2}});
  EXPECT_EQ(w.cost("UpgradeDam"), "30");
  EXPECT_FLOAT_EQ(w.bar("DamBar"), 0.3f);
  w.tap("UpgradeDam");
  EXPECT_EQ(w.saved().at("damage"), 3);
  // The key stays in the store with the value 0; at() would throw if the purchase had removed it.
  EXPECT_EQ(w.saved().at("coins"), 0);
  EXPECT_FLOAT_EQ(w.bar("DamBar"), 0.4f);
  EXPECT_EQ(w.log(), (std::vector<std::string>{"UpgradeDam3"}));
  const auto splash = named(w.engine(), "ScrewSplash(Clone)");
  ASSERT_EQ(splash.size(), 1u);
  EXPECT_EQ(splash[0]->transform().position(), kScrewAt);
  EXPECT_EQ(splash[0]->transform().rotation(), kIdentity) << "the all-zero rotation is no rotation";
  EXPECT_EQ(w.cost("UpgradeDam"), "40");
  EXPECT_EQ(w.balance(), "0");
}

TEST(Workshop, EachButtonRaisesOnlyItsOwnKeyAndBar) {
  struct Case {
    const char* button;
    const char* key;
    size_t bar;  // index in bars()
  };
  const Case cases[] = {{"UpgradeVel", "ammo", 0},
                        {"UpgradeDam", "damage", 1},
                        {"UpgradeHealth", "health", 2},
                        {"UpgradeTime", "time", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Workshop w({{"coins", 15}});
    w.tap(c.button);
    std::map<std::string, int> expected{{"coins", 5}, {c.key, 1}};
    // Comparing the whole map also shows that no other upgrade's key was created. 15 coins minus
    // the first price of 10 leave 5.
    EXPECT_EQ(w.saved(), expected);
    std::vector<float> bars{0.1f, 0.1f, 0.1f, 0.1f};
    bars[c.bar] = 0.2f;
    EXPECT_EQ(w.bars(), bars);
    EXPECT_EQ(w.log(), (std::vector<std::string>{std::string(c.button) + "1"}));
    EXPECT_EQ(w.cost(c.button), "20");
  }
}

TEST(Workshop, BuyingTheLastStepFillsTheBarAndShowsMax) {
  // Level 8 is the last one with a price, 90 at index 8. Buying it leaves 910 coins and reaches
  // level 9, where the bar is 10 / 10 full and "Max" stands in for a price.
  Workshop w({{"coins", 1000}, {"health", 8}});
  EXPECT_EQ(w.cost("UpgradeHealth"), "90");
  w.tap("UpgradeHealth");
  EXPECT_EQ(w.saved().at("health"), 9);
  EXPECT_EQ(w.saved().at("coins"), 910);
  EXPECT_FLOAT_EQ(w.bar("HealthBar"), 1.0f);
  EXPECT_EQ(w.cost("UpgradeHealth"), "Max");
  EXPECT_EQ(w.log(), (std::vector<std::string>{"UpgradeHealth9"}));
}

TEST(Workshop, RefusedPurchasesChangeNothingButTheAnimationStillReturns) {
  struct Case {
    const char* why;
    std::map<std::string, int> saved;
  };
  const Case cases[] = {
      {"every upgrade at the top, whatever the balance",
       {{"coins", 1000000}, {"ammo", 9}, {"damage", 9}, {"health", 9}, {"time", 9}}},
      {"one coin short of every price",
       {{"coins", 19}, {"ammo", 1}, {"damage", 1}, {"health", 1}, {"time", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Workshop w(c.saved);
    for (const char* b : kUpgrades) {
      // Press and release are sent in separate frames so that the flag can be read while the
      // button is held. The centre is an optional and is read unchecked, so the button must have a
      // place on screen.
      const Vector2 centre = *w.engine().module<UiSystem>().screenCenterOf(only(w.engine(), b));
      w.driver().input().pointerDown(0, centre);
      w.driver().step();
      EXPECT_TRUE(w.clicked(b)) << b;
      w.driver().input().pointerUp(0, centre);
      w.driver().step();
      EXPECT_FALSE(w.clicked(b)) << b;
    }
    // At level 1 the next price is 20, so 19 coins buy nothing, and neither the level nor the
    // balance may move.
    EXPECT_EQ(w.saved(), c.saved);
    EXPECT_TRUE(w.log().empty()) << "no message and no error";
    EXPECT_EQ(w.splashes(), 0u);
  }
}

TEST(Workshop, BorrarErasesEveryKeyAndEveryButtonStartsOverFromLevelZero) {
  Workshop w({{"coins", 500}, {"ammo", 4}, {"damage", 3}, {"health", 2}, {"time", 7}, {"timesDefeated", 1}});
  w.tap("Borrar");
  // The balance is back as 0 after the erase, while the four level keys are gone and read as level
  // 0.
  EXPECT_EQ(w.saved(), (std::map<std::string, int>{{"coins", 0}})) << "timesDefeated is erased too";
  EXPECT_EQ(w.bars(), (std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f}));
  // The labels and bars return to level 0 without the scene being loaded again.
  for (const char* b : kUpgrades) EXPECT_EQ(w.cost(b), "10") << b;
  EXPECT_EQ(w.balance(), "0");
  EXPECT_TRUE(w.log().empty());

  Prefs::SetInt("coins", 10);
  w.driver().step();
  w.tap("UpgradeTime");
  EXPECT_EQ(w.saved().at("time"), 1) << "from 0, not from the level the button started with";
  EXPECT_EQ(w.saved().at("coins"), 0);
  EXPECT_EQ(w.log(), (std::vector<std::string>{"UpgradeTime1"}));
}

TEST(Workshop, TheLevelIsWrittenBeforeTheBalance) {
  // Without a coin icon the purchase stops at the splash: the level is in, the balance not yet.
  Workshop w({{"coins", 10}}, false);
  w.tap("UpgradeDam");
  EXPECT_EQ(w.saved(), (std::map<std::string, int>{{"coins", 10}, {"damage", 1}}));
  // The purchase is logged before the missing icon is reported, so the order is level, message,
  // splash, balance.
  EXPECT_EQ(w.log(), (std::vector<std::string>{"UpgradeDam1", missing("GameObject")}));
}

TEST(Workshop, TwoPurchasesReleasedInOneFramePayForBoth) {
  // Damage at level 0 costs 10 and health at level 1 costs 20, together exactly the 30 coins.
  Workshop w({{"coins", 30}, {"health", 1}});
  auto& ui = w.engine().module<UiSystem>();
  const Vector2 dam = *ui.screenCenterOf(only(w.engine(), "UpgradeDam"));
  const Vector2 health = *ui.screenCenterOf(only(w.engine(), "UpgradeHealth"));
  w.driver().input().pointerDown(0, dam);
  w.driver().input().pointerDown(1, health);
  // Both releases are queued before the single step, so both purchases run in one frame. If each
  // worked from the 30 coins held at its start, the later write would leave 10 or 20 and not 0.
  w.driver().input().pointerUp(0, dam);
  w.driver().input().pointerUp(1, health);
  w.driver().step();
  EXPECT_EQ(w.saved(), (std::map<std::string, int>{{"coins", 0}, {"damage", 1}, {"health", 2}}));
}
