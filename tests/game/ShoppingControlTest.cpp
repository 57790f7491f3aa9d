/*
 * Checks that the balance label shows the stored coins from the first frame and copies them again
 * each frame, falling back to 0 when nothing is stored.
 */
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "menus/ShoppingControl.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace menus_test;

TEST(ShoppingControl, ShowsTheStoredBalanceFromTheStartAndFollowsItEveryFrame) {
  HeadlessDriver driver;
  Ref<ShoppingControl> display;
  driver.registerScene("Taller", [&](Engine& e) {
    GameObject& o = e.CreateObject("Coins");
    display = o.AddComponent<ShoppingControl>();
    display->myCoins = o.AddComponent<Text>();
  });
  driver.loadScene("Taller");
  EXPECT_EQ(display->myCoins->text, "0") << "no balance saved yet";
  Prefs::SetInt("coins", 1234);
  driver.step();
  EXPECT_EQ(display->myCoins->text, "1234");
  EXPECT_EQ(display->coins, 1234);
  // Removes the key itself, so the label must drop from 1234 to 0 and not keep the last number it
  // read.
  Prefs::DeleteAll();
  driver.step();
  EXPECT_EQ(display->myCoins->text, "0");
}
