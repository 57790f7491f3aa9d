/*
 * Queues the button's action on its SettingsMenu, which must be set beforehand.
 */
#include "scenes/SettingsButton.h"

void SettingsButton::OnPointerUp(platform::PointerEvent& /*event*/) {
  menu->Ask(action);
}
