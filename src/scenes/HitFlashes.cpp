/*
 * Turns drops in health into fading white flashes by comparing each object's health with the value
 * kept from the Update before. Update stamps the clock, notes the watched objects and forgets
 * those no longer found. Amount reads those entries against the stamped clock, so its answers hold
 * still until the next Update.
 */
#include "scenes/HitFlashes.h"

#include <cmath>

#include "boss/BossBehaviour.h"
#include "cannon/CanonMovement.h"
#include "enemies/EnemyMovement.h"
#include "enemies/EnemyPlaneMovement.h"
#include "scenes/ObjectNames.h"

using namespace platform;

namespace {

// Index above, generation below: index 3, generation 2 gives 0x300000002, so two objects that
// share an index but not a generation keep separate entries.
std::uint64_t keyOf(const GameObject& object) {
  return (static_cast<std::uint64_t>(object.id().index) << 32) | object.id().generation;
}

}  // namespace

void HitFlashes::Update(Engine& engine) {
  now_ = engine.time().realtime;
  for (auto& [key, seen] : seen_) seen.present = false;
  for (const EnemyMovement* e : engine.FindObjectsOfType<EnemyMovement>()) note(e->gameObject(), e->health);
  for (const EnemyPlaneMovement* p : engine.FindObjectsOfType<EnemyPlaneMovement>()) {
    note(p->gameObject(), static_cast<float>(p->health));
  }
  for (const BossBehaviour* b : engine.FindObjectsOfType<BossBehaviour>()) note(b->gameObject(), b->health);
  for (const CanonMovement* c : engine.FindObjectsOfType<CanonMovement>())
    note(c->gameObject(), c->health, kCannonFlashSeconds);
  std::erase_if(seen_, [](const auto& entry) { return !entry.second.present; });
}

void HitFlashes::note(const GameObject& object, float health, double flashLength) {
  auto [it, added] = seen_.try_emplace(keyOf(object));
  Seen& seen = it->second;
  seen.flashLength = flashLength;
  // A first sighting only sets the baseline, and a gain in health starts nothing; a fresh hit
  // restarts the flash at full.
  if (!added && health < seen.health) seen.flashUntil = now_ + flashLength;
  seen.health = health;
  seen.present = true;
}

float HitFlashes::Amount(const GameObject& object) const {
  const auto it = seen_.find(keyOf(object));
  if (it != seen_.end()) {
    const double left = it->second.flashUntil - now_;
    return left > 0.0 ? static_cast<float>(left / it->second.flashLength) : 0.0f;
  }
  if (object.tag == object_names::kPickupTag && object.name.rfind(object_names::kScrew, 0) == 0) {
    // Each screw glints in its own moment of a 1.4 s cycle.
    const double phase = std::fmod(now_ / 1.4 + static_cast<double>(object.id().index) * 0.381966, 1.0);
    // Lit for the first tenth of the cycle, fading from 0.75: phase 0.05 gives 0.375.
    return phase < 0.1 ? static_cast<float>(0.75 * (1.0 - phase / 0.1)) : 0.0f;
  }
  return 0.0f;
}
