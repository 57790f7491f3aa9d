/*
 * Gives space and return to the menus through a callback that holds the engine by reference and
 * looks for a joystick anew on each such key.
 */
#include "scenes/MenuKeys.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"

bool MenuKeys::MenuUp(const platform::Engine& engine) {
  return !engine.FindObjectOfType<platform::Joystick>();
}

void MenuKeys::Install(platform::Engine& engine) {
  engine.input().setKeyTaker(
      [&engine](const std::string& name) { return (name == "space" || name == "return") && MenuUp(engine); });
}
