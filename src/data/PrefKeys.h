#pragma once

/// Every key the game keeps in the preference store.
namespace PrefKeys {
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kDamage = "damage";
inline constexpr const char* kHealth = "health";
inline constexpr const char* kTime = "time";
inline constexpr const char* kAmmo = "ammo";
inline constexpr const char* kTimesDefeated = "timesDefeated";
inline constexpr const char* kAll[] = {kCoins, kDamage, kHealth, kTime, kAmmo, kTimesDefeated};
}  // namespace PrefKeys
