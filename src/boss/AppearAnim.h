#pragma once

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Prefab.h"

/// On the boss's appear state: when the state ends, the appear effect lands in front of and below the
/// object that carries the controller.
class AppearAnim : public platform::StateMachineBehaviour {
 public:
  /// The appear effect's template.
  platform::PrefabRef bossAppearPack;

  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                   int layerIndex) override;
};
