/*
 * Runs the boss's attacks from the animator's "StateNum" and takes the damage of bullets that
 * touch it. Update checks for death first, then runs only the clocks of the current fire state. A
 * clock that runs out clears a fired flag; the fire method called next spawns once and sets the
 * flag again. OnTriggerEnter reads the records and the damage level loaded in Start, so Start must
 * have run before the first hit.
 */
#include "boss/BossBehaviour.h"

#include "data/BaseDatosHandler.h"
#include "data/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

using platform::Time;
using platform::Vector3;

namespace {
constexpr int kNormalFire = 2;
constexpr int kRocketFire = 3;
// Rockets only leave once the boss is this badly hurt.
constexpr float kRocketHealth = 60.0f;
}  // namespace

void BossBehaviour::Start() {
  baseDatos = platform::GameObject::Find("DataBaseHandler")->GetComponent<BaseDatosHandler>();
  Boss = baseDatos->FindByName("boss");
  canon = baseDatos->FindByName("canon");
  cDamage = platform::Prefs::GetInt(PrefKeys::kDamage, 0);
}

void BossBehaviour::Update() {
  const int s = animator->GetInteger("StateNum");
  // Written as a negated test so that a NaN health also counts as dead.
  if (!(health > 0.0f)) {
    platform::MessageCenter::Default().PostNotification(this, "BossDestruido");
    platform::Destroy(gameObject());
    return;
  }
  if (s == kRocketFire) {
    if (health > kRocketHealth) return;
    // The flag is clear at first, so a rocket leaves on the first frame here and the rest of the
    // 1.5 s is waiting. The reset frame launches nothing; the next rocket leaves one frame later.
    if (timeToRocket > 0.0f) {
      platform::Debug::Log("Dispara");
      timeToRocket -= Time::deltaTime();
      DispararCohete();
    } else {
      disparadoRocket = false;
      timeToRocket = 1.5f;
    }
  } else if (s == kNormalFire) {
    // Checked before the pattern switch, so a reload that falls on a toggle frame is kept for the
    // new pattern's first volley.
    if (timeToShoot <= 0.0f) {
      disparado = false;
      timeToShoot = 0.8f;
    }
    if (timeToSwitch <= 0.0f) {
      // The toggle frame fires nothing and stops both clocks.
      timeToSwitch = 3.0f;
      disparo = disparo == 1 ? 2 : 1;
    } else {
      timeToShoot -= Time::deltaTime();
      timeToSwitch -= Time::deltaTime();
      if (disparo == 1) {
        DispararV1();
      } else {
        DispararV2();
      }
    }
  }
}

void BossBehaviour::DispararV1() {
  volley(posCanon1, posCanon2);
}

void BossBehaviour::DispararV2() {
  volley(posCanon3, posCanon4);
}

void BossBehaviour::volley(float firstOffset, float secondOffset) {
  // Both patterns share this flag, so switching pattern does not bring the next volley forward.
  if (disparado) return;
  const Vector3 p = transform().position();
  // The speed carries this frame's time step: it is fixed once, at spawn.
  const Vector3 velocity = transform().up() * static_cast<float>(moveSpeed) * 80.0f * Time::deltaTime();
  for (float offset : {firstOffset, secondOffset}) {
    platform::GameObject& bullet =
        platform::Instantiate(bala, Vector3(p.x + offset, p.y, p.z), platform::Euler(0.0f, 0.0f, 0.0f));
    bullet.GetComponent<platform::Rigidbody>()->velocity = velocity;
  }
  disparado = true;
}

void BossBehaviour::DispararCohete() {
  if (!disparadoRocket) {
    const int k = platform::Random::Range(1, 5);
    const platform::Quaternion r = platform::Euler(180.0f, 0.0f, -90.0f);
    const Vector3 p = transform().position();
    const Vector3 q(p.x + muzzle(k), p.y, p.z - 1.0f);
    platform::Instantiate(rocket, q, r);
    platform::Instantiate(boomEffect, q, r);
  }
  disparadoRocket = true;
}

// Any number other than 1 to 3 means muzzle 4.
float BossBehaviour::muzzle(int k) const {
  switch (k) {
    case 1:
      return posCanon1;
    case 2:
      return posCanon2;
    case 3:
      return posCanon3;
    default:
      return posCanon4;
  }
}

void BossBehaviour::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("BulletGood")) return;
  platform::Transform& bullet = other.transform();
  platform::Instantiate(boomEffect, bullet.position(), bullet.rotation());
  // Integer division makes levels 0 to 2 share entry 0. If the product is 5, health goes from 100
  // to 95 and the bar to 0.95. An index past the end throws here, before health changes.
  health -=
      canon->acDamage.at(static_cast<size_t>(cDamage)) * Boss->atHealth.at(static_cast<size_t>(level / 3));
  healthBar->setFillAmount(health / 100.0f);
  platform::Destroy(other.gameObject());
}
