#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Component.h"

namespace platform {

/// Plays an AnimatorController on its object. AnimatorSystem steps it after Update and the scheduled calls
/// with the scaled frame time; time scale 0 freezes it (no time, hooks or transitions).
/// Each step: advance times (x speed); finish a transition whose duration passed (OnStateExit of the source);
/// else start the first transition that holds, any-state ones first, consuming its triggers (OnStateEnter of
/// the destination at once; duration 0 finishes it too); OnStateUpdate of states not entered this step;
/// tracks. The first step enters the default state. Unused triggers stay set until consumed or reset. A
/// disabled or inactive animator keeps its state.
class Animator : public Component {
 public:
  /// Setting another controller restarts the animator from that controller's default state.
  std::shared_ptr<const AnimatorController> controller;
  /// Playback rate of state times and transitions (negative counts as 0).
  float speed = 1.0f;

  void SetInteger(const std::string& name, int value);
  [[nodiscard]] int GetInteger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  [[nodiscard]] float GetFloat(const std::string& name);
  void SetBool(const std::string& name, bool value);
  [[nodiscard]] bool GetBool(const std::string& name);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  /// The playing state (the default state before the first step). Only layer 0 exists; other layers give
  /// an empty snapshot.
  [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);
  /// The destination of the running transition; empty when none runs.
  [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex);
  [[nodiscard]] bool IsInTransition(int layerIndex);

 protected:
  void onAttached() override;
  void onDetached() override;

 private:
  friend class AnimatorSystem;

  struct Value {
    int i = 0;
    float f = 0.0f;
    bool b = false;  // bools and triggers
  };
  struct Playing {
    int state = -1;
    double time = 0.0;  // seconds into the state; double so long loops keep their exit times
  };

  /// One step of `dt` scaled seconds.
  void step(float dt);
  /// Picks up a changed controller; not while a step runs, so hooks never lose their own behaviours.
  void bind();
  [[nodiscard]] Value* parameter(const std::string& name, AnimatorParameterType type);
  void warnOnce(const std::string& key, const std::string& text);
  [[nodiscard]] bool validLayer(int layerIndex);
  [[nodiscard]] AnimatorStateInfo info(const Playing& p) const;
  [[nodiscard]] bool conditionsHold(const AnimatorTransition& t) const;
  [[nodiscard]] bool exitTimeReached(const AnimatorTransition& t, double previousTime) const;
  [[nodiscard]] const AnimatorTransition* firstReady(double previousTime) const;
  void startTransition(const AnimatorTransition& t);
  void completeTransition();
  enum class Hook { Enter, Update, Exit };
  void call(Hook hook, const Playing& p);
  void writeTracks();

  std::shared_ptr<const AnimatorController> bound_;
  std::vector<Value> values_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  Playing current_;
  Playing next_;
  const AnimatorTransition* transition_ = nullptr;  // running transition, in bound_
  double transitionTime_ = 0.0;
  bool entered_ = false;
  bool stepping_ = false;
  std::set<std::string> warned_;
};

}  // namespace platform
