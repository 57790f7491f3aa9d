#pragma once

#include <string>

#include "data/BaseDatosHandler.h"
#include "data/CharacterRef.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"

/// The ground enemies. A copy named "Drill(Clone)" is a drill: still until woken, then a slow charge down
/// the track and, after 2 s, a fast one with its boost effect. Anything else is a turret: it strafes
/// between the limit markers and, once woken, fires every 3 s. Both lose health to the cannon's bullets and,
/// at 0, post "Destruido", drop screws and perhaps a pick-up, and go.
class EnemyMovement : public platform::Component {
 private:
  [[maybe_unused]] bool limite = false;
  /// Turret strafe: true along its own right axis, false against it.
  bool direct = true;

 public:
  platform::Ref<platform::Rigidbody> rb;
  float moveSpeed = 10.0f;
  float health = 100.0f;

 private:
  /// Woken by "LimiteDespertador"; not the camera visibility.
  bool visible = false;

 public:
  /// The turret's bullet.
  platform::PrefabRef bala;

 private:
  float time1 = 0.0f;
  float time2 = 0.0f;
  float time = 0.0f;
  bool medido = false;
  float timegod = 0.0f;
  platform::Ref<Score1> score1;

 public:
  platform::Ref<platform::Text> texto;
  platform::PrefabRef screw;
  /// The drill's boost effect.
  platform::Ref<platform::GameObject> boostParticlePack;
  /// Screws scatter over the x–z extent of its collider.
  platform::Ref<platform::GameObject> ScrewZone;

 private:
  platform::Vector3 size{0.0f};
  platform::Vector3 center{0.0f};

 public:
  int level = 0;
  int numScrew = 0;

 private:
  float cdamage = 0.0f;

 public:
  platform::Ref<BaseDatosHandler> baseDatos;

 private:
  CharacterRef turret;
  CharacterRef drill;
  float thealth = 0.0f;
  float drillhealth = 0.0f;
  int enemiesOnCamera = 0;

 public:
  platform::PrefabRef ammoPickup;
  platform::PrefabRef healthPickup;
  platform::PrefabRef doubleBullet;
  platform::Ref<platform::Image> healthBar;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  bool receive(const std::string& name, const platform::Notification& n) override;

  /// A level-up; the next frame replaces it with the run director's level.
  void UpgradeTime();

 private:
  [[nodiscard]] bool isDrill() const { return name() == "Drill(Clone)"; }
  [[nodiscard]] Score1& director();
  void moverderecha();
  void moverizquierda();
  void moverabajo();
  void fire();
  void RandomScrew();
  void randomCollectables(const platform::PrefabRef& collectable, float numCollectables);
};
