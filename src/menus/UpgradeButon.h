#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace platform {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace platform

/// A workshop button: "UpgradeVel", "UpgradeDam", "UpgradeHealth" and "UpgradeTime" each buy one step of
/// their upgrade at the price the "coin" record lists for the current level; "Borrar" erases all progress.
class UpgradeButon : public platform::Component {
 public:
  platform::Ref<platform::Image> UpgradeAmmoBar;
  platform::Ref<platform::Image> UpgradeDamBar;
  platform::Ref<platform::Image> UpgradeHealthBar;
  platform::Ref<platform::Image> UpgradeTimeBar;

  /// This button's copies of the four upgrade levels, read when it starts.
  int damage = 0;
  int health = 0;
  int ammo = 0;
  int time = 0;

  /// The press animation, driven by the bool "isClicked".
  platform::Ref<platform::Animator> upgrade;
  /// Spawned at the coin icon after a purchase.
  platform::PrefabRef SplashParticle;
  /// The coin icon.
  platform::Ref<platform::GameObject> ScrewImage;
  /// The price of the next step, or "Max".
  platform::Ref<platform::Text> CostText;

  /// This button's copy of the coin balance.
  int coins = 0;

  void Start() override;
  void Update() override;
  void OnPointerDown(platform::PointerEvent& event) override;
  void OnPointerUp(platform::PointerEvent& event) override;

  /// Shows the price of this button's next step, or "Max" at the top level.
  void FillCostText();

 private:
  /// The level copy, preference key and bar of this button's upgrade; a null level for other names.
  struct Upgrade {
    int* level = nullptr;
    const char* key = nullptr;
    platform::Ref<platform::Image>* bar = nullptr;
  };
  [[nodiscard]] Upgrade ownUpgrade();
  void buy(const Upgrade& u, int price);
  void eraseAll();
};
