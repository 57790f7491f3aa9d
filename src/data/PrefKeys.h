#pragma once

#include <limits>

#include "platform/prefs/PrefsRules.h"

/// Every key the game keeps in the preference store.
namespace PrefKeys {
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kDamage = "damage";
inline constexpr const char* kHealth = "health";
inline constexpr const char* kTime = "time";
inline constexpr const char* kAmmo = "ammo";
inline constexpr const char* kTimesDefeated = "timesDefeated";
inline constexpr const char* kAll[] = {kCoins, kDamage, kHealth, kTime, kAmmo, kTimesDefeated};
inline constexpr int kTopLevel = 9;

/// What each key may hold: upgrade levels 0 to 9, counts 0 and up. A saved value outside its range
/// (a hand edit, damage) is brought into it rather than throwing away the rest of the progress.
inline platform::PrefsRules Rules() {
  constexpr int kMost = std::numeric_limits<int>::max();
  platform::PrefsRules rules;
  rules.allow(kCoins, 0, kMost).allow(kTimesDefeated, 0, kMost);
  for (const char* level : {kDamage, kHealth, kTime, kAmmo}) rules.allow(level, 0, kTopLevel);
  return rules;
}
}  // namespace PrefKeys
