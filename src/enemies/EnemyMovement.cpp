/*
 * Drives turrets and drills frame by frame, with the object's name choosing between the two
 * behaviours. Start finds the run director and the stats table on "DataBaseHandler" and keeps the
 * records that later hits are scaled by. Trigger contacts turn a turret, wake an enemy or lower
 * its health; Update then acts on that state, so death and its drops follow in Update rather than
 * in the contact itself. The visibility callbacks keep a count on the director, apart from the
 * waking flag.
 */
#include "enemies/EnemyMovement.h"

#include <exception>

#include "data/PrefKeys.h"
#include "enemies/EnemyDrops.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
const std::string kEnemyDataBase = "DataBaseHandler";
}

void EnemyMovement::Start() {
  score1 = GameObject::Find(kEnemyDataBase)->GetComponent<Score1>();
  MessageCenter::Default().AddObserver(*this, "UpgradeTime");
  baseDatos = GameObject::Find(kEnemyDataBase)->GetComponent<BaseDatosHandler>();
  // Read once, so an enemy keeps the damage level that was saved when it started. A missing record
  // or a level past the end of the array throws here.
  cdamage =
      baseDatos->FindByName("canon")->acDamage.at(static_cast<size_t>(Prefs::GetInt(PrefKeys::kDamage, 0)));
  turret = baseDatos->FindByName("turret");
  drill = baseDatos->FindByName("drill");
  if (isDrill()) boostParticlePack->SetActive(false);
}

void EnemyMovement::Update() {
  level = score1->nivelActual();
  score1 = GameObject::Find(kEnemyDataBase)->GetComponent<Score1>();
  numScrew = baseDatos->FindByName("coin")->acAmmo.at(static_cast<size_t>(level));

  // Testing here rather than on contact means several hits between two frames still give one
  // notification and one set of drops.
  if (health <= 0.0f) {
    MessageCenter::Default().PostNotification(this, "Destruido");
    RandomScrew();
    const EnemyDrops::PickupOffer offer = EnemyDrops::DrawPickup(doubleBullet, healthPickup, ammoPickup);
    randomCollectables(*offer.collectable, offer.numCollectables);
    // Gone at the end of the frame: this frame's movement and firing still run.
    Destroy(gameObject());
  }

  if (!isDrill()) {
    if (direct) {
      moverderecha();
    } else {
      moverizquierda();
    }
  } else if (visible) {
    moverabajo();
  }
  fire();
}

void EnemyMovement::moverderecha() {
  rb->velocity = transform().right() * moveSpeed * 10.0f * Time::deltaTime();
}

void EnemyMovement::moverizquierda() {
  rb->velocity = -transform().right() * moveSpeed * 10.0f * Time::deltaTime();
}

void EnemyMovement::moverabajo() {
  // The first woken frame stamps the start of the charge: woken at 10 s, a drill is slow until 12
  // s and fast from then on.
  if (!medido) {
    timegod = Time::time();
    medido = true;
  }
  if (timegod > Time::time() - 2.0f) {
    rb->velocity = transform().up() * moveSpeed * 8.0f * Time::deltaTime();
  } else {
    rb->velocity = transform().up() * moveSpeed * 60.0f * Time::deltaTime();
    boostParticlePack->SetActive(true);
  }
}

void EnemyMovement::fire() {
  time2 = Time::time();
  time = time2 - time1;
  // time1 starts at 0 and moves only when a shot is fired, so a turret first woken at 20 s fires
  // in its next Update without a further wait.
  if (time < 3.0f || !visible || isDrill()) return;
  time1 = Time::time();
  const Vector3 p = rb->position();
  GameObject& shot = Instantiate(bala, Vector3(p.x, p.y + 0.38f, p.z + 0.3f), kIdentity);
  shot.GetComponent<Rigidbody>()->velocity = -transform().forward() * moveSpeed * 80.0f * Time::deltaTime();
}

void EnemyMovement::OnTriggerEnter(Collider& other) {
  thealth = turret->atHealth.at(static_cast<size_t>(level));
  drillhealth = drill->aehitDamage.at(static_cast<size_t>(level));
  const std::string& otherName = other.gameObject().name;
  if (otherName == "Limite (2)" && !isDrill()) direct = false;
  if (otherName == "Limite (3)" && !isDrill()) direct = true;
  // Removal at this marker posts nothing and drops nothing; only Update's death branch does that.
  if (otherName == "DestructorEn") Destroy(gameObject());
  if (otherName == "CanonBullet(Clone)" && other.gameObject().CompareTag("BulletGood")) {
    // The record's entry multiplies the hit, so a larger one means a weaker enemy: damage 20 at
    // 0.5 takes 10, leaving 90 of 100 and a bar at 0.9.
    health -= cdamage * (isDrill() ? drillhealth : thealth);
    try {
      healthBar->setFillAmount(health / 100.0f);
    } catch (const std::exception& e) {
      Debug::Log(std::string("Murio :") + e.what());
    }
  }
  // "CanonBulletE(Clone)" (the cannon's other shot) does nothing here.
  if (otherName == "LimiteDespertador") visible = true;
}

Score1& EnemyMovement::director() {
  // A copy spawned in view is seen in its spawn frame, before it starts; it still has to count.
  if (!score1) score1 = GameObject::Find(kEnemyDataBase)->GetComponent<Score1>();
  return *score1;
}

void EnemyMovement::OnBecameVisible() {
  director().enemiesOnCamera.fetch_add(1);
  Debug::Log(std::to_string(enemiesOnCamera));
}

void EnemyMovement::OnBecameInvisible() {
  director().enemiesOnCamera.fetch_sub(1);
}

bool EnemyMovement::receive(const std::string& name, const Notification& /*n*/) {
  if (name != "UpgradeTime") return false;
  UpgradeTime();
  return true;
}

void EnemyMovement::UpgradeTime() {
  level += 1;
}

void EnemyMovement::RandomScrew() {
  EnemyDrops::ScatterScrews(numScrew, screw, *ScrewZone, size, center);
}

void EnemyMovement::randomCollectables(const PrefabRef& collectable, float numCollectables) {
  EnemyDrops::SpawnCollectables(collectable, numCollectables, [this] { return transform().position(); });
}
