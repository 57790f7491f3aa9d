/*
 * Builds the boss's state machine from parameters, states with their behaviours, and transitions.
 * Idle and RocketFire each lead only to NormalFire, so rockets always follow normal fire and never
 * lead straight to Idle.
 */
#include "scenes/BossAnimatorController.h"

#include <utility>

#include "boss/AppearAnim.h"
#include "boss/IddleAnimBehaviour.h"
#include "boss/NormalShootBehaviour.h"
#include "boss/RocketShootBehaviour.h"
#include "platform/animation/AnimatorControllerBuilder.h"

std::shared_ptr<const platform::AnimatorController> BuildBossAnimatorController(
    platform::PrefabRef bossAppearPack, const BossFightTimes& times) {
  platform::AnimatorControllerBuilder b("Boss");
  b.Int("StateNum", 0);
  b.Trigger("NormalShoot");
  b.Trigger("Iddle");
  b.Trigger("RocketShoot");

  b.State("Appear", times.appear).Behaviour<AppearAnim>([pack = std::move(bossAppearPack)](AppearAnim& a) {
    a.bossAppearPack = pack;
  });
  b.State("Idle").Loop().Behaviour<IddleAnimBehaviour>();
  // Copies times into the closure, because the reference may be to the default argument, a
  // temporary that ends with the call.
  b.State("NormalFire").Loop().Behaviour<NormalShootBehaviour>([times](NormalShootBehaviour& n) {
    n.minTime = times.normalMin;
    n.maxTime = times.normalMax;
  });
  b.State("RocketFire").Loop().Behaviour<RocketShootBehaviour>([times](RocketShootBehaviour& r) {
    r.minTime = times.rocketMin;
    r.maxTime = times.rocketMax;
  });
  b.DefaultState("Appear");

  // Needs no trigger: exit time 1.0 is the end of the state, after times.appear seconds, 2 by
  // default.
  b.Transition("Appear", "Idle").ExitTime(1.0f);
  b.Transition("Idle", "NormalFire").If("NormalShoot");
  b.Transition("NormalFire", "Idle").If("Iddle");
  b.Transition("NormalFire", "RocketFire").If("RocketShoot");
  b.Transition("RocketFire", "NormalFire").If("NormalShoot");
  return b.Build();
}
