/*
 * Builds one record per run by watching the scene from the engine's callbacks, and tells a
 * listener of each event as it is noticed. A loaded run scene opens a record, health is sampled
 * around the physics steps, the GUI pass reads level, labels, shots and bosses, and object
 * removals give kills and defeat. All of them write to the last entry of the run list, which has
 * to exist before anything is told. Times count from the moment the run's scene was loaded.
 */
#include "app/records/RunRecorder.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

#include "boss/BossBehaviour.h"
#include "cannon/CanonMovement.h"
#include "enemies/EnemyMovement.h"
#include "enemies/EnemyPlaneMovement.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"
#include "scenes/ObjectNames.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;

namespace {

constexpr const char* kKinds[] = {"turret", "drill", "plane"};
const std::string kDrillCopy = std::string(object_names::kDrill) + "(Clone)";

Ref<CanonMovement> findCannon(const Engine& engine, const platform::FindKey& key) {
  if (const Ref<GameObject> o = engine.Find(key)) return o->GetComponent<CanonMovement>();
  return {};
}

}  // namespace

// The keys are made once here because the lookups repeat every frame; the braces fill keys_ by
// position, so their order must match its members.
RunRecorder::RunRecorder(Engine& engine)
    : engine_(engine),
      keys_{engine.findKey(object_names::kCannon), engine.findKey(object_names::kStatsTable),
            engine.findKey(object_names::kBoss), engine.findKey(object_names::kPointsLabel),
            engine.findKey(object_names::kScrewsLabel)} {}

const char* RunRecorder::EndName(End end) noexcept {
  switch (end) {
    case End::Defeat:
      return "defeat";
    case End::Quit:
      return "quit";
    case End::TimeUp:
      return "timeUp";
    case End::Playing:
      break;
  }
  return "playing";
}

// The listener is called at once with the run as it stands, so a counter has to be raised before
// its event is told. Without a listener or a run, the event is dropped.
void RunRecorder::tell(Event::Kind kind, const char* enemy) {
  if (!listener_ || runs_.empty()) return;
  Event e;
  e.kind = kind;
  e.seconds = engine_.time().time - runStart_;
  e.enemy = enemy;
  listener_(e, runs_.back());
}

void RunRecorder::end(End how) {
  Run& run = runs_.back();
  // The outcome and final time are set first, so the listener sees a finished run with the End
  // event.
  run.end = how;
  run.seconds = engine_.time().time - runStart_;
  tell(Event::Kind::End);
}

void RunRecorder::finish() {
  if (playing()) end(engine_.quitRequested() ? End::Quit : End::TimeUp);
}

void RunRecorder::onSceneLoaded() {
  // Loading any scene while a run is going closes that run as quit, before a new record can take
  // its place at the end of the list.
  if (playing()) end(End::Quit);
  if (engine_.activeScene().name != object_names::kRunScene) return;
  Run run;
  run.seed = seed_;
  // Starting each kind at 0 makes all three appear in the JSON even when none was destroyed.
  for (const char* kind : kKinds) run.kills[kind] = 0;
  runs_.push_back(std::move(run));
  runStart_ = engine_.time().time;
  sawCannon_ = false;
  lastBoss_ = {};
  tell(Event::Kind::Start);
}

void RunRecorder::sampleHealth() {
  if (!playing()) return;
  const Ref<CanonMovement> canon = findCannon(engine_, keys_.cannon);
  if (!canon) return;
  // Health is compared only after onGuiBegin has seen this run's cannon, because lastHealth_ may
  // still hold the previous run's value. A drop between two samples is one hit whatever its size:
  // 10 to 7 adds 1.
  if (sawCannon_ && canon->health < lastHealth_) {
    ++runs_.back().hits;
    tell(Event::Kind::Hit);
  }
  lastHealth_ = canon->health;
}

// Hits land in the physics step; sampling after each step and again before the frame's updates (where
// the cannon finds itself defeated) sees every drop, the last one included.
void RunRecorder::onFixedStep(float) {
  sampleHealth();
}

void RunRecorder::onInput() {
  sampleHealth();
}

int RunRecorder::labelNumber(const platform::FindKey& name, int fallback) const {
  const Ref<GameObject> o = engine_.Find(name);
  if (!o) return fallback;
  const Ref<platform::Text> text = o->GetComponent<platform::Text>();
  if (!text || text->text.empty()) return fallback;
  char* endp = nullptr;
  const long v = std::strtol(text->text.c_str(), &endp, 10);
  // The whole text must be a number: "12" gives 12, while "12x" stops at the x and gives the
  // fallback.
  return *endp == '\0' ? static_cast<int>(v) : fallback;
}

// After the frame's updates, before its removals: what the player would see on this frame's screen.
void RunRecorder::onGuiBegin() {
  if (!playing()) return;
  Run& run = runs_.back();
  run.seconds = engine_.time().time - runStart_;
  if (const Ref<GameObject> data = engine_.Find(keys_.statsTable)) {
    if (const Ref<Score1> director = data->GetComponent<Score1>()) {
      // The highest level seen is kept, so a lower reading later in the run cannot reduce it.
      run.level = std::max(run.level, director->nivelActual());
    }
  }
  // The previous value is the fallback, so a label that is gone, empty or not a number leaves the
  // last good reading in place.
  run.points = labelNumber(keys_.pointsLabel, run.points);
  run.coins = labelNumber(keys_.screwsLabel, run.coins);
  if (const Ref<CanonMovement> canon = findCannon(engine_, keys_.cannon)) {
    if (!sawCannon_) {
      sawCannon_ = true;
      lastHealth_ = canon->health;
      // The first sight of the cannon only sets the starting values, so a shot time already there
      // is not counted as a shot.
      lastShotTime_ = canon->timeToShoot1;
    } else if (canon->timeToShoot1 != lastShotTime_) {
      // Only a shot moves the time of the last shot.
      ++run.shots;
      lastShotTime_ = canon->timeToShoot1;
      tell(Event::Kind::Shot);
    }
  }
  // A beaten boss leaves its empty parent behind; the boss itself goes.
  if (const Ref<GameObject> boss = engine_.Find(keys_.boss); boss && !(boss->id() == lastBoss_)) {
    // Comparing ids counts a boss once however many frames it stays, and a new one with the same
    // name again.
    ++run.bossesSeen;
    lastBoss_ = boss->id();
    tell(Event::Kind::BossSeen);
  }
  // Told last, so the listener gets this frame's totals after its Shot and BossSeen events.
  tell(Event::Kind::Frame);
}

void RunRecorder::onObjectRemoving(GameObject& object, bool sceneUnload) {
  // Objects that go with their scene were not beaten, so they count for nothing.
  if (sceneUnload || !playing()) return;
  Run& run = runs_.back();
  // Enemies and the boss remove themselves the frame their health is found spent; anything else that
  // removes them (leaving the screen, the track's destructors) leaves their health above zero.
  if (const Ref<EnemyMovement> enemy = object.GetComponent<EnemyMovement>(); enemy && enemy->health <= 0.0f) {
    // Drills are told apart only by the name of their copies; any other object with EnemyMovement
    // counts as a turret.
    const char* kind = object.name == kDrillCopy ? "drill" : "turret";
    ++run.kills[kind];
    tell(Event::Kind::Kill, kind);
  } else if (const Ref<EnemyPlaneMovement> plane = object.GetComponent<EnemyPlaneMovement>();
             plane && plane->health <= 0) {
    ++run.kills["plane"];
    tell(Event::Kind::Kill, "plane");
  } else if (const Ref<BossBehaviour> boss = object.GetComponent<BossBehaviour>();
             boss && !(boss->health > 0.0f)) {
    ++run.bossesBeaten;
    tell(Event::Kind::BossBeaten);
  } else if (const Ref<CanonMovement> canon = object.GetComponent<CanonMovement>();
             canon && canon->health <= 0.0f) {
    end(End::Defeat);
  }
}

nlohmann::json RunRecorder::ToJson(const Run& r) {
  // Made an object from the start, so a run without kinds still writes {} and not null.
  nlohmann::json kills = nlohmann::json::object();
  for (const auto& [kind, n] : r.kills) kills[kind] = n;
  // Seconds to the tenth, as a person reads a clock.
  return {{"seed", r.seed},
          {"end", EndName(r.end)},
          {"level", r.level},
          {"seconds", std::round(r.seconds * 10.0) / 10.0},
          {"points", r.points},
          {"coins", r.coins},
          {"bossesSeen", r.bossesSeen},
          {"bossesBeaten", r.bossesBeaten},
          {"shots", r.shots},
          {"hits", r.hits},
          {"kills", kills}};
}

nlohmann::json RunRecorder::json() const {
  // With no runs yet this gives an empty array, not null.
  nlohmann::json out = nlohmann::json::array();
  for (const Run& r : runs_) out.push_back(ToJson(r));
  return out;
}
