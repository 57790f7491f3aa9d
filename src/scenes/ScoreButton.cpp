/*
 * Latches a release until it is read; repeated releases count once.
 */
#include "scenes/ScoreButton.h"

void ScoreButton::OnPointerUp(platform::PointerEvent& /*event*/) {
  asked_ = true;
}

bool ScoreButton::TakeAsked() noexcept {
  const bool asked = asked_;
  asked_ = false;
  return asked;
}
