#include "platform/animation/AnimatorController.h"

namespace platform {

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
