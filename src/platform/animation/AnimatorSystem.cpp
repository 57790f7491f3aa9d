/*
 * Steps the registered animators in order of their objects' sequence numbers and lets the list
 * change while it is being walked. During a walk, add parks newcomers in pending_ and remove
 * blanks slots, so no element shifts under the index. When the walk ends, onAnimate drops the
 * blanks and merges the newcomers.
 */
#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace platform {

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {}

void AnimatorSystem::onAnimate(float dt) {
  stepping_ = true;
  // By index: a removed animator leaves a null behind until the walk ends.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a || !a->isActiveAndEnabled()) continue;
    engine_.callGuarded([&] { a->step(dt); });
  }
  stepping_ = false;
  // Nulls must go before the inserts, because insert's comparison dereferences the stored
  // pointers.
  std::erase(animators_, nullptr);
  for (Animator* a : pending_) insert(*a);
  pending_.clear();
}

void AnimatorSystem::insert(Animator& animator) {
  // Objects' creation order; animators added to one object keep the order they were added in.
  const auto at = std::upper_bound(animators_.begin(), animators_.end(), &animator,
                                   [](const Animator* a, const Animator* b) {
                                     return a->gameObject().sequence() < b->gameObject().sequence();
                                   });
  animators_.insert(at, &animator);
}

void AnimatorSystem::add(Animator& animator) {
  if (stepping_) {
    pending_.push_back(&animator);
  } else {
    insert(animator);
  }
}

void AnimatorSystem::remove(Animator& animator) {
  // An animator added and removed within the same walk is only in pending_; left there, it would
  // be inserted after the walk as a dangling pointer.
  std::erase(pending_, &animator);
  if (stepping_) {
    std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
  } else {
    std::erase(animators_, &animator);
  }
}

size_t AnimatorSystem::animatorCount() const noexcept {
  return pending_.size() + static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                             [](const Animator* a) { return a != nullptr; }));
}

}  // namespace platform
