#pragma once

#include <string>

#include "data/BaseDatosHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "run/Score1.h"

/// The plane: asleep until woken by "LimiteDespertador", then flies down the track a fixed step per frame,
/// drifting to a side drawn at start. Every cannon bullet takes 50; at 0 it posts "Destruido", drops its
/// screws and perhaps a pick-up 3 below it, and goes.
class EnemyPlaneMovement : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody> rb;
  /// Woken by "LimiteDespertador"; cleared at start whatever the template says.
  bool visible = false;
  float moveSpeed = 100.0f;

 private:
  /// Drift side, −1 or +1.
  int num = 0;

 public:
  int health = 100;

 private:
  platform::Ref<Score1> score1;
  int level = 0;

 public:
  platform::Ref<platform::Image> healthBar;
  platform::PrefabRef screw;
  /// Screws scatter over the x–z extent of its collider.
  platform::Ref<platform::GameObject> ScrewZone;

 private:
  platform::Vector3 size{0.0f};
  platform::Vector3 center{0.0f};

 public:
  platform::Ref<BaseDatosHandler> baseDatos;
  int numScrew = 0;

 private:
  [[maybe_unused]] int enemiesOnCamera = 0;

 public:
  platform::PrefabRef ammoPickup;
  platform::PrefabRef healthPickup;
  platform::PrefabRef doubleBullet;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  [[nodiscard]] Score1& director();
  void moverabajo();
  void RandomScrew();
  void randomCollectables(const platform::PrefabRef& collectable, float numCollectables);
};
