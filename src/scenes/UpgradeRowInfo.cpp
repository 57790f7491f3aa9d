/*
 * Keeps the words of one upgrade row in step with the saved progress. Update reads the level
 * stored under `key` on every call, so a purchase shows without anyone notifying the row. The
 * level and the "canon" record then go to the static functions, which only turn values into text.
 * `table`, `levelText` and `nextText` are used unchecked and must be set before the first Update;
 * `priceIcon` may be left empty.
 */
#include "scenes/UpgradeRowInfo.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "data/BaseDatosHandler.h"
#include "data/Character.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "texts/Texts.h"

namespace {

// Seconds as a player reads them: two decimals with the language's decimal separator.
std::string seconds(float s) {
  char out[32];
  std::snprintf(out, sizeof out, "%.2f s", static_cast<double>(s));
  std::string text = out;
  const std::string& separator = Texts::Get("number.decimalSeparator");
  // With a comma as separator, 1.5 becomes "1.50 s" and then "1,50 s".
  if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
  return text;
}

std::string percent(float share) {
  // Rounds to the nearest whole, so a share of 0.849 reads "85%".
  return std::to_string(std::lround(share * 100.0f)) + "%";
}

std::string whole(float v) {
  return std::to_string(std::lround(v));
}

template <class T>
bool hasStep(const std::vector<T>& values, int level) {
  // A step needs an entry at `level` and one after it: ten values allow levels 0 to 8. The sign is
  // tested first because -1, cast and increased by one, would wrap to 0 and pass.
  return level >= 0 && static_cast<std::size_t>(level) + 1 < values.size();
}

}  // namespace

std::string UpgradeRowInfo::LevelText(int level) {
  return std::to_string(level) + "/" + std::to_string(kTopLevel);
}

std::string UpgradeRowInfo::NextStepText(const std::string& key, const Character& canon, int level) {
  if (level >= kTopLevel) return Texts::Get("workshop.top");
  // Neither lookup checks its index; hasStep in each branch below must pass first.
  const auto at = [level](const auto& values) { return values[static_cast<std::size_t>(level)]; };
  const auto next = [level](const auto& values) { return values[static_cast<std::size_t>(level) + 1]; };
  const auto step = [](const char* text, std::string from, std::string to) {
    return Texts::Fill(text, {{"from", std::move(from)}, {"to", std::move(to)}});
  };
  if (key == "ammo" && hasStep(canon.acAmmo, level)) {
    return step("workshop.next.ammo", std::to_string(at(canon.acAmmo)), std::to_string(next(canon.acAmmo)));
  }
  if (key == "damage" && hasStep(canon.acDamage, level)) {
    return step("workshop.next.damage", whole(at(canon.acDamage)), whole(next(canon.acDamage)));
  }
  if (key == "health" && hasStep(canon.acHealth, level)) {
    // The record holds the share of each blow the cannon takes.
    return step("workshop.next.health", percent(at(canon.acHealth)), percent(next(canon.acHealth)));
  }
  if (key == "time" && hasStep(canon.acTime, level)) {
    return step("workshop.next.time", seconds(at(canon.acTime)), seconds(next(canon.acTime)));
  }
  // An unknown key, or a record with too few values, leaves the line blank.
  return "";
}

void UpgradeRowInfo::Update() {
  const int level = platform::Prefs::GetInt(key, 0);
  levelText->text = LevelText(level);
  // SetActive is called only when the state has to change, not on every frame.
  if (priceIcon && priceIcon->activeSelf() != (level < kTopLevel)) priceIcon->SetActive(level < kTopLevel);
  const CharacterRef canon = table->FindByName("canon");
  nextText->text = canon ? NextStepText(key, *canon, level) : "";
}
