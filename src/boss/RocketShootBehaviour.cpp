/*
 * Draws a random stay on entry and counts it down by frame time before setting the trigger to
 * leave.
 */
#include "boss/RocketShootBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

void RocketShootBehaviour::OnStateEnter(platform::Animator& animator,
                                        const platform::AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  // BossBehaviour::Update launches rockets while this is 3, provided health is 60 or less.
  animator.SetInteger("StateNum", 3);
  timeToSwitch = platform::Random::Range(minTime, maxTime);
}

void RocketShootBehaviour::OnStateUpdate(platform::Animator& animator,
                                         const platform::AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  if (timeToSwitch <= 0.0f) {
    animator.SetTrigger("NormalShoot");
  } else {
    timeToSwitch -= platform::Time::deltaTime();
  }
}
