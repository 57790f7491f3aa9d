#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/EngineModule.h"

namespace platform {

class Animator;
class Engine;

/// Steps every active, enabled animator once per frame, in the order their objects were created. Animators
/// made while it steps join from the next frame.
class AnimatorSystem : public EngineModule {
 public:
  explicit AnimatorSystem(Engine& engine);
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  void onAnimate(float dt) override;

  // Called by Animator.
  void add(Animator& animator);
  void remove(Animator& animator);

  [[nodiscard]] std::size_t animatorCount() const noexcept;

 private:
  void insert(Animator& animator);

  Engine& engine_;
  std::vector<Animator*> animators_;
  std::vector<Animator*> pending_;
  bool stepping_ = false;
};

}  // namespace platform
