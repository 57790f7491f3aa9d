#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"

namespace platform {

/// Builds an AnimatorController in scene code, by name:
///
///   AnimatorControllerBuilder b("Camera");
///   b.Bool("Golpe");
///   b.State("Idle").Loop();
///   b.State("CameraShakeAnim", 0.3f).Position({{0.0f, {0, 0, 0}}, {0.1f, {0.2f, 0, 0}}, {0.3f, {0, 0, 0}}});
///   b.Transition("Idle", "CameraShakeAnim").If("Golpe").Duration(0.05f);
///   b.Transition("CameraShakeAnim", "Idle").ExitTime(1.0f);
///   auto controller = b.Build();
///
/// The first state added is the default unless DefaultState names another. Names are resolved by Build,
/// which throws std::invalid_argument with a one-line reason for any inconsistency.
class AnimatorControllerBuilder {
 public:
  /// Sets up the state it was returned for; valid while the builder lives.
  class StateBuilder {
   public:
    StateBuilder& Loop(bool loop = true);
    /// Keyframed local position (time in seconds within the clip).
    StateBuilder& Position(std::vector<Keyframe<Vector3>> keys);
    /// Keyframed local rotation as Euler angles in degrees, interpolated per angle.
    StateBuilder& EulerRotation(std::vector<Keyframe<Vector3>> keys);
    /// Keyframed local rotation, interpolated along the shortest arc.
    StateBuilder& Rotation(std::vector<Keyframe<Quaternion>> keys);
    StateBuilder& Scale(std::vector<Keyframe<Vector3>> keys);
    /// Adds a behaviour factory; each animator calls it once to get its own instance.
    StateBuilder& Behaviour(StateBehaviourFactory factory);
    /// Adds a behaviour of type B, default-constructed, then given to `configure` (if any) to set fields.
    template <class B, class Configure = std::nullptr_t>
    StateBuilder& Behaviour(Configure configure = nullptr) {
      static_assert(std::is_base_of_v<StateMachineBehaviour, B>, "B must derive from StateMachineBehaviour");
      if constexpr (std::is_same_v<Configure, std::nullptr_t>) {
        return Behaviour(StateBehaviourFactory(
            []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<B>(); }));
      } else {
        return Behaviour(StateBehaviourFactory([configure]() -> std::unique_ptr<StateMachineBehaviour> {
          auto made = std::make_unique<B>();
          configure(*made);
          return made;
        }));
      }
    }

   private:
    friend class AnimatorControllerBuilder;
    StateBuilder(AnimatorControllerBuilder& owner, size_t index) : owner_(&owner), index_(index) {}
    AnimatorState& state() const;
    AnimatorControllerBuilder* owner_;
    size_t index_;
  };

  /// Sets up the transition it was returned for; valid while the builder lives.
  class TransitionBuilder {
   public:
    /// The bool is true, or the trigger is set (the firing transition consumes it).
    TransitionBuilder& If(const std::string& parameter);
    /// The bool is false.
    TransitionBuilder& IfNot(const std::string& parameter);
    TransitionBuilder& Greater(const std::string& parameter, float threshold);
    TransitionBuilder& Less(const std::string& parameter, float threshold);
    TransitionBuilder& Equals(const std::string& parameter, float threshold);
    TransitionBuilder& NotEqual(const std::string& parameter, float threshold);
    /// Waits until the source state's normalised time reaches `normalizedTime`.
    TransitionBuilder& ExitTime(float normalizedTime);
    /// Cross-fade length in seconds; 0 (the default) switches at once.
    TransitionBuilder& Duration(float seconds);
    /// Any-state transitions only (default true): may restart the state that is playing.
    TransitionBuilder& CanTransitionToSelf(bool allowed);

   private:
    friend class AnimatorControllerBuilder;
    TransitionBuilder(AnimatorControllerBuilder& owner, size_t index) : owner_(&owner), index_(index) {}
    TransitionBuilder& add(AnimatorConditionMode mode, const std::string& parameter, float threshold);
    AnimatorControllerBuilder* owner_;
    size_t index_;
  };

  explicit AnimatorControllerBuilder(std::string name = "");

  AnimatorControllerBuilder& Int(const std::string& name, int defaultValue = 0);
  AnimatorControllerBuilder& Float(const std::string& name, float defaultValue = 0.0f);
  AnimatorControllerBuilder& Bool(const std::string& name, bool defaultValue = false);
  AnimatorControllerBuilder& Trigger(const std::string& name);

  /// Adds a state whose clip lasts `length` seconds.
  StateBuilder State(const std::string& name, float length = 1.0f);
  AnimatorControllerBuilder& DefaultState(const std::string& name);

  /// Transitions are tried in the order they are added (any-state ones before a state's own).
  TransitionBuilder Transition(const std::string& from, const std::string& to);
  TransitionBuilder AnyStateTransition(const std::string& to);

  /// The finished controller; the builder can go on to build variants.
  [[nodiscard]] std::shared_ptr<const AnimatorController> Build() const;

 private:
  struct DraftCondition {
    AnimatorConditionMode mode;
    std::string parameter;
    float threshold;
  };
  struct DraftTransition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<DraftCondition> conditions;
    AnimatorTransition settings;
  };

  AnimatorControllerBuilder& addParameter(AnimatorParameter parameter);
  [[nodiscard]] AnimatorTransition resolve(const AnimatorController& c, const DraftTransition& t) const;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<DraftTransition> transitions_;
  std::string defaultState_;
};

}  // namespace platform
