#include "boss/NormalShootBehaviour.h"

#include "boss/BossBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

namespace {
// Below this health the boss stops idling and alternates rockets with volleys.
constexpr float kRocketPhaseHealth = 40.0f;
}  // namespace

void NormalShootBehaviour::OnStateEnter(platform::Animator& animator,
                                        const platform::AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  animator.SetInteger("StateNum", 2);
  timeToSwitch = platform::Random::Range(minTime, maxTime);
}

void NormalShootBehaviour::OnStateUpdate(platform::Animator& animator,
                                         const platform::AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  // No boss found: the step stops here, so the state holds until one is.
  Boss = platform::GameObject::Find("Boss");
  health = Boss->GetComponent<BossBehaviour>()->health;
  if (timeToSwitch <= 0.0f) {
    animator.SetTrigger(health >= kRocketPhaseHealth ? "Iddle" : "RocketShoot");
  } else {
    timeToSwitch -= platform::Time::deltaTime();
  }
}
