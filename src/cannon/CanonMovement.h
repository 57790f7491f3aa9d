#pragma once

#include <string>

#include "data/CharacterRef.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace platform {
class Animator;
class Image;
class Joystick;
class Rigidbody;
class Text;
}  // namespace platform
class BaseDatosHandler;
class JoyButton;
class Score1;

/// The player's cannon: set-up from the stats table and the upgrades, keyboard and joystick movement,
/// firing, hits and pick-ups, and its own defeat.
class CanonMovement : public platform::Component {
 public:
  /// Speed factor for movement and for bullet speed.
  float moveSpeed = 0.0f;
  float moveSpeedTouch = 0.0f;
  /// Keyboard displacement of the last physics step.
  platform::Vector3 moveInput{0.0f};
  platform::Vector3 moveVelocity{0.0f};
  /// Joystick displacement of the last physics step.
  platform::Vector3 moveJInput{0.0f};
  /// Keyboard axes of this frame.
  float lh = 0.0f;
  float lv = 0.0f;
  /// Joystick values × 2, clamped to ±0.5 in the physics step.
  float lhj = 0.0f;
  float lvj = 0.0f;
  platform::Vector3 vel{0.0f};
  platform::Vector3 moveInput2{0.0f};
  platform::Ref<platform::Rigidbody> rb;
  /// Position at the previous physics step.
  platform::Vector3 prevPosition{0.0f};
  /// Joystick gains along x and z.
  float cannonVelx = 1.8f;
  float cannonVelz = 1.8f;
  platform::Ref<platform::Joystick> joystick;
  platform::Ref<JoyButton> button;
  /// The bullet template (named "CanonBullet", tagged "BulletGood").
  platform::PrefabRef bala;
  /// Reload indicator.
  platform::Ref<platform::Image> TimeShootButton;
  /// Damage upgrade level; kept for the record, the targets read the damage themselves.
  float cDamage = 0.0f;
  /// Health upgrade level: index into acHealth of "canon".
  int cHealth = 0;
  /// Ammunition left (always whole).
  float cAmmo = 0.0f;
  /// Seconds between shots from the stats table.
  float cTime = 0.0f;
  CharacterRef canon;
  CharacterRef turret;
  CharacterRef log;
  platform::Ref<BaseDatosHandler> baseDatos;
  platform::Ref<Score1> score;
  /// The cannon's copy of the run level.
  int level = 0;
  platform::Ref<platform::Image> healthBar;
  float health = 100.0f;
  /// Copied at its own place on straight shots.
  platform::Ref<platform::GameObject> muzzleFlash;
  platform::PrefabRef screwSplash;
  /// Elapsed time of the last shot.
  float timeToShoot1 = 0.0f;
  /// Elapsed time at the current frame.
  float timeToShoot2 = 0.0f;
  /// Minimum seconds between shots.
  float timeToShoot = 0.0f;
  platform::Ref<platform::GameObject> MainCamera;
  platform::Ref<platform::GameObject> MainCameraOrt;
  platform::Ref<platform::Animator> animMain;
  platform::Ref<platform::Animator> animOrt;
  /// Ammunition label.
  platform::Ref<platform::Text> textBalas;
  /// Fire pattern level, 0 to 3.
  int bulletLevel = 0;
  /// Seconds towards the next fire-level drop.
  float timeToDowngrade = 0.0f;
  platform::Ref<platform::Image> bulletImage;
  platform::Ref<platform::Image> bulletImageBackground;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  bool receive(const std::string& name, const platform::Notification& n) override;

  /// Follows the run director's level-up.
  void UpgradeTime();
  /// Fires a volley of the current fire level when the input, the reload and the ammunition allow.
  void Disparar();
  /// The fire-level countdown: one level down once `time` seconds have gathered.
  void Timer(float time);

 private:
  void fireBullet(const platform::Vector3& offset, bool angled, float sideways, bool flash);
  void hit(platform::GameObject& other);
  void pickUp(platform::GameObject& other);
};
