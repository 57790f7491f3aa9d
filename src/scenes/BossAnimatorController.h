#pragma once

#include <memory>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Prefab.h"

/// How long the boss spends in its states, in seconds. Fire-state durations are drawn from
/// [min, max] on each entry; idle always lasts 2 to 4 s.
struct BossFightTimes {
  float appear = 2.0f;
  // Volleys leave every 0.8 s and the pattern first changes after 4 s, so 3 to 5 s shows three to seven
  // volleys, and the idle pauses between fire periods give the player about as long to shoot back.
  float normalMin = 3.0f;
  float normalMax = 5.0f;
  // Rockets leave at least 1.5 s and two frames apart; at most 3 s keeps it to two homing rockets per
  // period, and normal fire between periods leaves time to shoot them down.
  float rocketMin = 2.0f;
  float rocketMax = 3.0f;
};

/// The boss's controller: states "Appear" (then "Idle" on its own), "Idle", "NormalFire" and
/// "RocketFire", driven by the triggers "NormalShoot", "Iddle" and "RocketShoot", publishing the
/// state in the integer "StateNum" (0 until idle is first entered, so the boss holds fire as it
/// appears). Every transition switches at once: a cross-fade would keep the old state's behaviour
/// running and setting its trigger, which would then cut the next visit to a later state short.
[[nodiscard]] std::shared_ptr<const platform::AnimatorController> BuildBossAnimatorController(
    platform::PrefabRef bossAppearPack, const BossFightTimes& times = {});
