/*
 * Moves a plane and handles its hits and death. A contact with "LimiteDespertador" sets the flag
 * that lets Update move it, and bullet contacts lower the health that Update tests afterwards.
 * Update refreshes the level and screw count before that test, so the drops match the director's
 * current level. Visibility only feeds the director's shared count.
 */
#include "enemies/EnemyPlaneMovement.h"

#include <exception>

#include "enemies/EnemyDrops.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"

using namespace platform;

namespace {
const std::string kPlaneDataBase = "DataBaseHandler";
}

void EnemyPlaneMovement::Start() {
  score1 = GameObject::Find(kPlaneDataBase)->GetComponent<Score1>();
  baseDatos = GameObject::Find(kPlaneDataBase)->GetComponent<BaseDatosHandler>();
  visible = false;
  num = Random::Range(0, 2) == 0 ? -1 : 1;
}

void EnemyPlaneMovement::Update() {
  score1 = GameObject::Find(kPlaneDataBase)->GetComponent<Score1>();
  level = score1->nivelActual();
  numScrew = baseDatos->FindByName("coin")->acAmmo.at(static_cast<size_t>(level));
  if (visible) moverabajo();
  // Everything below runs only in the death frame; the drops come before Destroy because they use
  // this object's position and zone.
  if (health > 0) return;

  MessageCenter::Default().PostNotification(this, "Destruido");
  RandomScrew();
  Debug::Log("Entra en random");
  const EnemyDrops::PickupOffer offer = EnemyDrops::DrawPickup(doubleBullet, healthPickup, ammoPickup);
  randomCollectables(*offer.collectable, offer.numCollectables);
  Destroy(gameObject());
}

void EnemyPlaneMovement::moverabajo() {
  // A fixed step per frame in world axes, whatever the frame time or the plane's rotation.
  const float drift = num == -1 ? -0.01f : 0.01f;
  rb->MovePosition(rb->position() + Vector3(drift, 0.0f, -0.08f));
}

void EnemyPlaneMovement::OnTriggerEnter(Collider& other) {
  const std::string& otherName = other.gameObject().name;
  if (otherName == "LimiteDespertador") visible = true;
  // Any cannon bullet copy hurts a plane, tagged or not.
  if (otherName == "CanonBullet(Clone)") {
    // A flat loss, with no stats record involved: 100 falls to 50 with the bar at 0.5, and the
    // second bullet brings it to 0.
    health -= 50;
    try {
      healthBar->setFillAmount(static_cast<float>(health) / 100.0f);
    } catch (const std::exception& e) {
      Debug::Log(std::string("Murio :") + e.what());
    }
  }
}

Score1& EnemyPlaneMovement::director() {
  // A copy spawned in view is seen in its spawn frame, before it starts; it still has to count.
  if (!score1) score1 = GameObject::Find(kPlaneDataBase)->GetComponent<Score1>();
  return *score1;
}

void EnemyPlaneMovement::OnBecameVisible() {
  // Pairs with the subtraction in OnBecameInvisible; changing one without the other would leave
  // the director's count off.
  director().enemiesOnCamera.fetch_add(1);
}

void EnemyPlaneMovement::OnBecameInvisible() {
  director().enemiesOnCamera.fetch_sub(1);
}

void EnemyPlaneMovement::RandomScrew() {
  EnemyDrops::ScatterScrews(numScrew, screw, *ScrewZone, size, center);
}

void EnemyPlaneMovement::randomCollectables(const PrefabRef& collectable, float numCollectables) {
  // Position is read when a copy is placed: a plane at height 5 puts its pick-up at 2, with x and
  // z unchanged.
  EnemyDrops::SpawnCollectables(collectable, numCollectables, [this] {
    const Vector3 p = transform().position();
    return Vector3(p.x, p.y - 3.0f, p.z);
  });
}
