/*
 * Counts a random wait down by frame time, then sets the trigger that leads to normal fire.
 */
#include "boss/IddleAnimBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

void IddleAnimBehaviour::OnStateEnter(platform::Animator& animator,
                                      const platform::AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  // BossBehaviour::Update has no branch for 1, so the boss holds its fire and its attack clocks
  // stand still.
  animator.SetInteger("StateNum", 1);
  timeToSwitch = platform::Random::Range(minTime, maxTime);
}

void IddleAnimBehaviour::OnStateUpdate(platform::Animator& animator,
                                       const platform::AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  if (timeToSwitch <= 0.0f) {
    animator.SetTrigger("NormalShoot");
  } else {
    timeToSwitch -= platform::Time::deltaTime();
  }
}
