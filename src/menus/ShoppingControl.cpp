/*
 * Rereads the coin balance from preferences on each refresh, 0 when unset, so purchases made
 * elsewhere reach the label.
 */
#include "menus/ShoppingControl.h"

#include <string>

#include "data/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

void ShoppingControl::Start() {
  refresh();
}

void ShoppingControl::Update() {
  refresh();
}

void ShoppingControl::refresh() {
  coins = platform::Prefs::GetInt(PrefKeys::kCoins, 0);
  myCoins->text = std::to_string(coins);
}
