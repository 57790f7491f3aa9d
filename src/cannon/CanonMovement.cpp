#include "cannon/CanonMovement.h"

#include <limits>

#include "cannon/JoyButton.h"
#include "data/BaseDatosHandler.h"
#include "data/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/log/Debug.h"
#include "platform/math/NumberFormat.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"

using platform::Prefs;
using platform::Time;
using platform::Vector3;

namespace {
// A fire level lasts this long before it drops by one.
constexpr float kFireLevelSeconds = 20.0f;
}  // namespace

void CanonMovement::Start() {
  animMain = MainCamera->GetComponent<platform::Animator>();
  animOrt = MainCameraOrt->GetComponent<platform::Animator>();
  // The interval is not loaded yet, so the last shot counts as made at time 0.
  timeToShoot1 = -timeToShoot;
  baseDatos = platform::GameObject::Find("DataBaseHandler")->GetComponent<BaseDatosHandler>();
  platform::MessageCenter::Default().AddObserver(*this, "UpgradeTime");
  level = score->nivelActual();
  joystick = platform::FindObjectOfType<platform::Joystick>();
  button = platform::FindObjectOfType<JoyButton>();
  canon = baseDatos->FindByName("canon");
  turret = baseDatos->FindByName("turret");
  log = baseDatos->FindByName("log");
  cDamage = static_cast<float>(Prefs::GetInt(PrefKeys::kDamage));
  cHealth = Prefs::GetInt(PrefKeys::kHealth);
  // A stored level outside 0..9 converts to an index past the end, so .at() refuses it.
  cTime = baseDatos->FindByName("canon")->acTime.at(static_cast<size_t>(Prefs::GetInt(PrefKeys::kTime)));
  cAmmo = static_cast<float>(
      baseDatos->FindByName("canon")->acAmmo.at(static_cast<size_t>(Prefs::GetInt(PrefKeys::kAmmo))));
  timeToShoot = cTime;
  textBalas = platform::GameObject::Find("NumBalas")->GetComponent<platform::Text>();
  textBalas->text = platform::FormatFloat(cAmmo);
}

bool CanonMovement::receive(const std::string& name, const platform::Notification& /*n*/) {
  if (name != "UpgradeTime") return false;
  UpgradeTime();
  return true;
}

void CanonMovement::UpgradeTime() {
  platform::Debug::Log("Sube de nivel");
  level = level + 1;
}

void CanonMovement::Update() {
  lh = platform::Input::GetAxis("Horizontal");
  lv = platform::Input::GetAxis("Vertical");
  lhj = joystick->Horizontal() * 2.0f;
  lvj = joystick->Vertical() * 2.0f;

  timeToShoot2 = Time::time();
  // The data check keeps reload times above zero; a table that slipped past it shows a full bar.
  TimeShootButton->setFillAmount(timeToShoot > 0.0f ? 1.0f - (timeToShoot2 - timeToShoot1) / timeToShoot
                                                    : 0.0f);

  if (health <= 0.0f) {
    platform::MessageCenter::Default().PostNotification(this, "DestruidoCanon");
    animMain->SetBool("Golpe", false);
    animOrt->SetBool("Golpe", false);
    // The count may already be the largest a store keeps (ads that never reset it): it stays there.
    const int defeats = Prefs::GetInt(PrefKeys::kTimesDefeated);
    Prefs::SetInt(PrefKeys::kTimesDefeated,
                  defeats < std::numeric_limits<int>::max() ? defeats + 1 : defeats);
    // Takes effect when the frame ends, so the rest of this step still runs once.
    platform::Destroy(rb->gameObject());
  }

  // Clear the hit flag as soon as the shake has begun, so each hit shakes once.
  if (animMain->GetNextAnimatorStateInfo(0).IsName("CameraShakeAnim")) animMain->SetBool("Golpe", false);

  Disparar();

  if (bulletLevel != 0) {
    const float left = 1.0f - timeToDowngrade / kFireLevelSeconds;
    bulletImage->setFillAmount(left);
    bulletImageBackground->setFillAmount(left);
    Timer(kFireLevelSeconds);
  } else {
    bulletImage->setFillAmount(0.0f);
    bulletImageBackground->setFillAmount(0.0f);
  }
}

void CanonMovement::FixedUpdate() {
  // The joystick value was doubled, so full speed comes at a quarter of the stick's travel.
  if (lhj > 0.5f) lhj = 0.5f;
  if (lvj > 0.5f) lvj = 0.5f;
  if (lhj < -0.5f) lhj = -0.5f;
  if (lvj < -0.5f) lvj = -0.5f;

  const float step = Time::deltaTime();
  moveInput = Vector3(lh * 2.0f, 0.0f, lv * 1.6f) * moveSpeed * step;
  rb->MovePosition(rb->position() + moveInput);
  moveJInput = Vector3(lhj * cannonVelx, 0.0f, lvj * cannonVelz) * moveSpeed * step;
  rb->MovePosition(rb->position() + moveJInput);

  const Vector3 now = rb->position();
  const float dz = ((now - prevPosition) / step).z;
  prevPosition = now;
  // Without any input, stop a drift along the track that a collision started.
  if (lh == 0.0f && dz != 0.0f && lv == 0.0f && platform::Input::touchCount() == 0)
    rb->velocity = Vector3(0.0f);
}

void CanonMovement::Disparar() {
  const bool fireInput = button->pulsado || platform::Input::GetKey("space");
  const bool reloaded = (timeToShoot2 - timeToShoot1) > timeToShoot;
  if (!fireInput || !reloaded) return;
  if (!(cAmmo > 0.0f)) return;

  cAmmo = cAmmo - 1.0f;
  textBalas->text = platform::FormatFloat(cAmmo);
  timeToShoot1 = Time::time();
  button->pulsado = false;

  // Straight bullets carry a muzzle flash; fan bullets spread sideways along the cannon's forward axis.
  const Vector3 pairRight(0.4f, 0.38f, 0.8f);
  const Vector3 pairLeft(-0.4f, 0.38f, 0.8f);
  const Vector3 fanLeft(-0.8f, 0.38f, 0.8f);
  const Vector3 fanRight(0.8f, 0.38f, 0.8f);
  switch (bulletLevel) {
    case 0:
      fireBullet(Vector3(0.0f, 0.38f, 0.3f), false, 0.0f, true);
      break;
    case 1:
      fireBullet(pairRight, false, 0.0f, true);
      fireBullet(pairLeft, false, 0.0f, true);
      break;
    case 2:
      fireBullet(pairRight, false, 0.0f, true);
      fireBullet(pairLeft, false, 0.0f, true);
      fireBullet(fanLeft, true, -20.0f, false);
      fireBullet(fanRight, true, 20.0f, false);
      break;
    case 3:
      fireBullet(pairRight, false, 0.0f, true);
      fireBullet(pairLeft, false, 0.0f, true);
      fireBullet(fanLeft, true, -20.0f, false);
      fireBullet(fanRight, true, 20.0f, false);
      fireBullet(fanLeft, true, -5.0f, false);
      fireBullet(fanRight, true, 5.0f, false);
      break;
    default:
      break;
  }
}

void CanonMovement::fireBullet(const Vector3& offset, bool angled, float sideways, bool flash) {
  const Vector3 d = -transform().right();
  const Vector3 f = transform().forward();
  // Set once at spawn from this frame's step, as the game always has.
  const float s = moveSpeed * Time::deltaTime();
  const platform::Quaternion rotation = angled ? platform::Euler(15.0f, 0.0f, 0.0f) : platform::kIdentity;

  platform::GameObject& bullet = platform::Instantiate(bala, rb->position() + offset, rotation);
  bullet.GetComponent<platform::Rigidbody>()->velocity =
      sideways == 0.0f ? 100.0f * s * d : s * (100.0f * d + sideways * f);
  bullet.transform().SetParent(&transform(), true);

  if (flash) {
    const platform::Transform& at = muzzleFlash->transform();
    platform::GameObject& copy = platform::Instantiate(*muzzleFlash, at.position(), at.rotation());
    copy.transform().SetParent(&transform(), true);
  }
}

void CanonMovement::Timer(float time) {
  if (timeToDowngrade >= time) {
    bulletLevel = bulletLevel - 1;
    if (bulletLevel == 0) {
      bulletImage->setFillAmount(0.0f);
      bulletImageBackground->setFillAmount(0.0f);
    }
    timeToDowngrade = 0.0f;  // the surplus over the window is dropped
  } else {
    timeToDowngrade = timeToDowngrade + Time::deltaTime();
  }
}

void CanonMovement::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& o = other.gameObject();
  // One tag per object, so at most one of these applies.
  if (o.CompareTag("Bullet") || o.CompareTag("Enemy")) hit(o);
  if (o.CompareTag("Coin")) pickUp(o);
}

void CanonMovement::hit(platform::GameObject& o) {
  if (o.CompareTag("Bullet")) {
    health = health - canon->acHealth.at(static_cast<size_t>(cHealth)) *
                          static_cast<float>(turret->atDamage.at(static_cast<size_t>(level)));
    healthBar->setFillAmount(health / 100.0f);
    platform::Destroy(o);
    animMain->SetBool("Golpe", true);
    return;
  }
  animMain->SetBool("Golpe", true);
  const bool boss = o.name == "BossParent(Clone)" || o.name == "Boss";
  // The cannon rams every enemy but the boss away; no points for that.
  if (!boss) platform::Destroy(o);
  const size_t l = static_cast<size_t>(level);
  if (o.name == "Drill(Clone)" || o.name == "PlaneTogether(Clone)") {
    health = health - turret->aehitDamage.at(l) * canon->acHealth.at(static_cast<size_t>(cHealth));
  }
  if (o.name == "Tronco") {
    health = health - log->aehitDamage.at(l) * canon->acHealth.at(static_cast<size_t>(cHealth));
  } else {
    health = health - turret->aehitDamage.at(l) * 0.5f * canon->acHealth.at(static_cast<size_t>(cHealth));
  }
  healthBar->setFillAmount(health / 100.0f);
}

void CanonMovement::pickUp(platform::GameObject& o) {
  // Each name is tested on its own; "Coin"-tagged objects with other names stay where they are.
  if (o.name == "CoinParent(Clone)") {
    platform::MessageCenter::Default().PostNotification(this, "Coin");
    platform::Instantiate(screwSplash, o.transform().position(), platform::Euler(90.0f, 0.0f, 0.0f));
    platform::Destroy(o);
  }
  if (o.name == "Bullets(Clone)") {
    cAmmo = cAmmo + 20.0f;
    textBalas->text = platform::FormatFloat(cAmmo);
    platform::Instantiate(screwSplash, o.transform().position(), o.transform().rotation());
    platform::Destroy(o);
  }
  if (o.name == "Health(Clone)") {
    health = health > 80.0f ? 100.0f : health + 20.0f;
    healthBar->setFillAmount(health / 100.0f);
    platform::Destroy(o);
  }
  if (o.name == "DoubleBullet(Clone)") {
    if (bulletLevel <= 2) bulletLevel = bulletLevel + 1;
    timeToDowngrade = 0.0f;
    platform::Destroy(o);
  }
}
