#pragma once

#include <atomic>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace platform {
class Image;
class Text;
class Transform;
}  // namespace platform

/// One component, four roles chosen by the name of its scene object: the run director on
/// "DataBaseHandler" (level clock, boss timing, fixed waves), the points label on "Puntuacion", the coin
/// counter on "CoinPunt" and the final score on "PuntuacionFinal".
class Score1 : public platform::Component {
 public:
  /// Points label role: shows the points.
  platform::Ref<platform::Text> mytext;
  /// Coin counter role: shows the coins. Final score role: a label on the coin counter's object.
  platform::Ref<platform::Text> coinText;
  /// Final score role: shows the final number.
  platform::Ref<platform::Text> puntText;

 private:
  int points = 0;
  int level = 0;
  int coins = 0;

 public:
  /// True while no boss spawned by the run director is alive.
  bool eliminado = true;
  /// The boss of the current boss level has been spawned.
  bool bossSpawned = false;
  platform::PrefabRef BossParent;
  /// The boss and the fixed waves are placed relative to it; the boss becomes its child.
  platform::Ref<platform::Transform> LimiteSpawn;

 private:
  float timeToUpgrade = 30.0f;

 public:
  /// Enemies visible to a camera. Enemies change it atomically; the director reads and corrects it.
  std::atomic<int> enemiesOnCamera{0};
  /// Enemy templates of the fixed waves.
  platform::PrefabRef plane;
  platform::PrefabRef turret;
  platform::PrefabRef drill;
  /// Spawned at the coin image for each coin collected.
  platform::PrefabRef ScrewSplashEffect;

 private:
  platform::Ref<platform::Image> CoinImage;

 public:
  void Start() override;
  void Update() override;
  bool receive(const std::string& name, const platform::Notification& n) override;

  void Destruido();
  void Coin();
  void BossDestruido();
  /// The level of the run, 0 to 9.
  [[nodiscard]] int nivelActual() const noexcept { return level; }
  /// One step of the level clock; only the run director's clock moves.
  void Timer();

 private:
  void directorStep();
  void finalScoreStep();
  void FixedSpawn();
};
