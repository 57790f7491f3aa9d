/*
 * Subtracts opposite directions to turn held keys into steering: "right" with "left" gives 0, and
 * "right" with "d" still gives 1.
 */
#include "app/controls/KeyAxes.h"

platform::Vector2 KeyAxes::FromHeld(const std::set<std::string>& held) {
  const auto heldAny = [&](const char* a, const char* b) { return held.count(a) != 0 || held.count(b) != 0; };
  const float right = heldAny("right", "d") ? 1.0f : 0.0f;
  const float left = heldAny("left", "a") ? 1.0f : 0.0f;
  const float up = heldAny("up", "w") ? 1.0f : 0.0f;
  const float down = heldAny("down", "s") ? 1.0f : 0.0f;
  return {right - left, up - down};
}
