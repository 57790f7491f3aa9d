#pragma once

#include "data/CharacterRef.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace platform {
class Animator;
class Image;
}  // namespace platform

class BaseDatosHandler;

/// The boss's fight: volleys in normal fire, homing rockets in rocket fire, hits from the cannon's
/// bullets and death. The animator's state behaviours choose the state; this only reads "StateNum".
class BossBehaviour : public platform::Component {
 public:
  /// Bullet template; its copies need a Rigidbody.
  platform::PrefabRef bala;
  /// Homing rocket template.
  platform::PrefabRef rocket;
  /// Volley pattern in use: 1 (muzzles 1 and 2) or 2 (muzzles 3 and 4).
  int disparo = 1;
  /// The controller whose "StateNum" says what the boss does: 2 normal fire, 3 rocket fire.
  platform::Ref<platform::Animator> animator;
  /// Bullet speed factor.
  int moveSpeed = 0;
  /// The stats table, found on "DataBaseHandler" at start.
  platform::Ref<BaseDatosHandler> baseDatos;
  /// Its fill shows health / 100.
  platform::Ref<platform::Image> healthBar;
  /// Read each frame by the normal-fire state to choose what follows it.
  float health = 100.0f;
  /// The "boss" record.
  CharacterRef Boss;
  /// The "canon" record.
  CharacterRef canon;
  /// Explosion shown at each hit and at each rocket launch.
  platform::PrefabRef boomEffect;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

  /// Pattern-1 volley from muzzles 1 and 2, once per volley period.
  void DispararV1();
  /// Pattern-2 volley from muzzles 3 and 4, once per volley period.
  void DispararV2();
  /// One rocket from a random muzzle, once per rocket period.
  void DispararCohete();

 private:
  void volley(float firstOffset, float secondOffset);
  [[nodiscard]] float muzzle(int k) const;

  // Each timer runs only in frames of its own state and keeps its value between visits.
  float timeToShoot = 0.8f;
  float timeToSwitch = 4.0f;
  float timeToRocket = 1.5f;
  bool disparado = false;
  bool disparadoRocket = false;
  // Muzzle x offsets from the boss, in world units.
  float posCanon1 = -2.3f;
  float posCanon2 = 1.2f;
  float posCanon3 = -1.2f;
  float posCanon4 = 2.4f;
  // Picks the "boss" multiplier as level / 3; nothing raises it.
  int level = 0;
  // The cannon's damage upgrade, read once at start.
  int cDamage = 0;
};
