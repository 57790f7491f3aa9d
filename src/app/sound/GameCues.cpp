/*
 * Turns the state of the game between frames into a list of sounds by comparing it with what the
 * previous call remembered. A log sink gathers the lines written during a frame; afterFrame lets
 * the menu watcher read them, runs the run watcher only in the run scene, then empties the sink.
 * Both watchers store the new state as they go, so a change sounds once. On a scene change they
 * still run, but only to set starting values, and their sounds are thrown away.
 */
#include "app/sound/GameCues.h"

#include <algorithm>
#include <cctype>

#include "boss/BossBehaviour.h"
#include "cannon/CanonMovement.h"
#include "menus/MenuButton.h"
#include "menus/UpgradeButon.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "run/Score1.h"
#include "scenes/ConfirmDialog.h"
#include "scenes/LowPulse.h"
#include "scenes/ObjectNames.h"
#include "scenes/PriceShake.h"

using platform::Engine;
using platform::GameObject;
using platform::ObjectId;

/// Keeps the log's lines of the current frame.
class GameCues::LineSink final : public platform::LogSink {
 public:
  void write(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

namespace {

bool alive(const Engine& engine, ObjectId id) {
  return !id.isNull() && engine.isAlive(id);
}

bool contains(const std::vector<ObjectId>& ids, ObjectId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void add(std::vector<Sound>& out, Sound s) {
  if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}

// A name in the log followed by a number: what an upgrade button writes after a purchase.
bool isPurchaseLine(const std::string& line, const std::string& button) {
  // The line must be longer than the name, since all_of is true for an empty range and a bare name
  // would pass. For a button named Ammo, "Ammo12" passes while "Ammo" and "Ammo x" do not.
  if (line.size() <= button.size() || line.compare(0, button.size(), button) != 0) return false;
  return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(button.size()), line.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

GameCues::GameCues(Engine& engine) : engine_(engine), sink_(std::make_unique<LineSink>()) {
  platform::Debug::AddSink(sink_.get());
}

GameCues::~GameCues() {
  // Runs before sink_ is destroyed, so the log doesn't keep a pointer to a freed sink.
  platform::Debug::RemoveSink(sink_.get());
}

void GameCues::reset() {
  cannon_ = {};
  health_ = 0.0f;
  lowHealthSaid_ = false;
  lowAmmoSaid_ = false;
  level_ = 0;
  bosses_.clear();
  rockets_.clear();
  pickups_.clear();
  dialogClicks_ = 0;
  refusals_ = 0;
}

std::vector<Sound> GameCues::afterFrame() {
  std::vector<Sound> out;
  const platform::Scene& scene = engine_.activeScene();
  if (scene.handle != sceneHandle_) {
    // A new scene: what the old one had is gone, not destroyed in play.
    sceneHandle_ = scene.handle;
    // Forgetting comes first, so the watchers below measure the new scene from zero and leave its
    // counters, level and objects as the baseline for the next frame.
    reset();
    watchMenus(out);
    out.clear();
    sink_->lines.clear();
    if (scene.name == object_names::kRunScene) watchRun(out);
    out.clear();
    return out;
  }
  watchMenus(out);
  if (scene.name == object_names::kRunScene) watchRun(out);
  sink_->lines.clear();
  return out;
}

void GameCues::watchMenus(std::vector<Sound>& out) {
  const std::vector<GameObject*>& objects = engine_.objectsInOrder();
  for (const std::string& line : sink_->lines) {
    for (GameObject* o : objects) {
      if (o->name == line && o->GetComponent<MenuButton>()) {
        add(out, Sound::MenuClick);
        break;
      }
      if (o->GetComponent<UpgradeButon>() && isPurchaseLine(line, o->name)) {
        add(out, Sound::Purchase);
        break;
      }
    }
  }
  // The scenes' own feedback keeps counts; a count that grew is a click or a refusal this frame.
  long long clicks = 0;
  long long refusals = 0;
  for (GameObject* o : objects) {
    if (platform::Ref<ConfirmDialog> d = o->GetComponent<ConfirmDialog>()) clicks += d->clicks();
    if (platform::Ref<PriceShake> p = o->GetComponent<PriceShake>()) refusals += p->refusals();
  }
  // The counts are sums over the objects present, so a sum can also fall when one goes; storing it
  // either way keeps later growth visible.
  if (clicks > dialogClicks_) add(out, Sound::MenuClick);
  if (refusals > refusals_) add(out, Sound::Refused);
  dialogClicks_ = clicks;
  refusals_ = refusals;
}

void GameCues::watchRun(std::vector<Sound>& out) {
  const platform::Ref<CanonMovement> cannon = engine_.FindObjectOfType<CanonMovement>();
  // Read before cannon_ is replaced below: it tells whether the cannon remembered from the last
  // call still lives.
  const bool hadCannon = alive(engine_, cannon_);
  if (cannon) {
    const ObjectId id = cannon->gameObject().id();
    // First sight of this cannon: its present health and low states become the baseline, so a
    // cannon that starts low raises no warning.
    if (!(id == cannon_)) {
      cannon_ = id;
      health_ = cannon->health;
      lowHealthSaid_ = LowPulse::Low(LowPulse::Watch::Health, cannon->health);
      lowAmmoSaid_ = LowPulse::Low(LowPulse::Watch::Ammo, cannon->cAmmo);
    }
    if (cannon->health < health_) add(out, Sound::CannonHit);
    health_ = cannon->health;
    cannonAt_ = cannon->gameObject().transform().position();
    const bool lowHealth = LowPulse::Low(LowPulse::Watch::Health, cannon->health);
    if (lowHealth && !lowHealthSaid_) add(out, Sound::LowHealth);
    lowHealthSaid_ = lowHealth;
    const bool lowAmmo = LowPulse::Low(LowPulse::Watch::Ammo, cannon->cAmmo);
    if (lowAmmo && !lowAmmoSaid_) add(out, Sound::LowAmmo);
    lowAmmoSaid_ = lowAmmo;
  } else if (!cannon_.isNull() && !hadCannon) {
    // The cannon went in this frame: its health ran out.
    cannon_ = {};
    // With cannon_ now null this branch can't run again until another cannon has been seen, so the
    // end sounds once.
    add(out, Sound::CannonHit);
    add(out, Sound::GameOver);
  }

  if (platform::Ref<GameObject> data = engine_.Find(object_names::kStatsTable)) {
    if (platform::Ref<Score1> director = data->GetComponent<Score1>()) {
      if (director->nivelActual() > level_) add(out, Sound::LevelUp);
      level_ = director->nivelActual();
    }
  }

  std::vector<ObjectId> bosses;
  for (BossBehaviour* b : engine_.FindObjectsOfType<BossBehaviour>()) bosses.push_back(b->gameObject().id());
  for (ObjectId id : bosses) {
    if (!contains(bosses_, id)) add(out, Sound::BossArrives);
  }
  // Asks the engine and not the new list, so a boss that is merely not found while still alive
  // isn't counted as beaten.
  for (ObjectId id : bosses_) {
    if (!engine_.isAlive(id)) add(out, Sound::BossDefeated);
  }
  bosses_ = std::move(bosses);

  // Pick-ups and rockets by the names their templates give their copies.
  std::vector<ObjectId> rockets;
  std::vector<Pickup> pickups;
  for (GameObject* o : engine_.objectsInOrder()) {
    const std::string& n = o->name;
    if (n == "Rocket(Clone)") {
      rockets.push_back(o->id());
      if (!contains(rockets_, o->id())) add(out, Sound::RocketLaunch);
    } else if (n == "Health(Clone)") {
      pickups.push_back({o->id(), Sound::HealthPickup, o->transform().position()});
    } else if (n == "Bullets(Clone)") {
      pickups.push_back({o->id(), Sound::AmmoPickup, o->transform().position()});
    } else if (n == "DoubleBullet(Clone)") {
      pickups.push_back({o->id(), Sound::DoublePickup, o->transform().position()});
    }
  }
  if (cannon || hadCannon) {
    // pickups_ still holds the last call's list, with each position as it was then. With a reach
    // of 2.5, an offset of 1.5 by 2 gives 2.25 + 4 = 6.25 and just counts; y is ignored.
    for (const Pickup& p : pickups_) {
      const platform::Vector3 d = p.position - cannonAt_;
      // Gone beside the cannon: it drove over it. Gone anywhere else: left behind and cleared away.
      if (!engine_.isAlive(p.id) && d.x * d.x + d.z * d.z <= kPickupReach * kPickupReach) add(out, p.sound);
    }
  }
  rockets_ = std::move(rockets);
  pickups_ = std::move(pickups);
}
