#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class BaseDatosHandler;
class Character;
namespace platform {
class Text;
}

/// The words beside a workshop upgrade: its level out of nine, and what the next step gives, read from
/// the stats table's "canon" record ("BALAS 60 → 75"), so the player knows what the screws buy.
class UpgradeRowInfo : public platform::Component {
 public:
  static constexpr int kTopLevel = 9;

  /// The progress key of the upgrade: "ammo", "damage", "health" or "time".
  std::string key;
  platform::Ref<BaseDatosHandler> table;
  platform::Ref<platform::Text> levelText;
  platform::Ref<platform::Text> nextText;
  /// The screw beside the price: hidden once the price reads "Max".
  platform::Ref<platform::GameObject> priceIcon;

  /// "3/9".
  [[nodiscard]] static std::string LevelText(int level);
  /// What the step from `level` gives for `key`, or that the top is reached.
  [[nodiscard]] static std::string NextStepText(const std::string& key, const Character& canon, int level);

  void Update() override;
};
