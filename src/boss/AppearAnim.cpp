#include "boss/AppearAnim.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

void AppearAnim::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& /*state*/,
                             int /*layerIndex*/) {
  const platform::Vector3 p = animator.transform().position();
  // An all-zero rotation value: the engine applies it as no rotation.
  platform::Instantiate(bossAppearPack, platform::Vector3(p.x, p.y - 2.0f, p.z + 2.0f),
                        platform::Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
}
