/*
 * Latches button releases for polling; several before one poll count once.
 */
#include "scenes/FrontEndButton.h"

void FrontEndButton::OnPointerUp(platform::PointerEvent& /*event*/) {
  asked_ = true;
}

bool FrontEndButton::TakeAsked() noexcept {
  const bool asked = asked_;
  asked_ = false;
  return asked;
}
