/*
 * Resolves parameter and state names to the indexes used throughout the state machine data, and
 * words parameter types for messages.
 */
#include "platform/animation/AnimatorController.h"

namespace platform {

const char* ParameterTypeName(AnimatorParameterType type) noexcept {
  switch (type) {
    case AnimatorParameterType::Int:
      return "an int";
    case AnimatorParameterType::Float:
      return "a float";
    case AnimatorParameterType::Bool:
      return "a bool";
    case AnimatorParameterType::Trigger:
      return "a trigger";
  }
  // Reached just for a value outside the enumerators.
  return "a parameter";
}

// Exact, case-sensitive linear search. Build() also calls it on a half-filled controller to detect
// duplicates.
int AnimatorController::findParameter(const std::string& name) const noexcept {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::findState(const std::string& name) const noexcept {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace platform
