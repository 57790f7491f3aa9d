#pragma once

#include <string>
#include <vector>

#include "platform/core/ObjectId.h"
#include "platform/math/Math.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// Lets the keyboard alone work the menus. While no on-screen joystick is up (the title, the workshop,
/// the pause and game-over menus) the arrow keys and Tab move a highlight over the menu buttons in
/// reading order, and Return or space presses the highlighted one as a tap at its centre would. The
/// highlight shows from the first menu key and hides when the mouse or a finger is used. Each time a
/// menu opens (a scene's, the pause or the game-over menu, a question) the highlight hides and starts
/// again on the menu's first safe button: the first in reading order that neither leaves, restarts nor
/// erases nor only opens a panel (CONTINUAR, JUGAR, NO), so Return pressed at once never throws anything
/// away. A question with a text field (the name to share scores under) starts on the field.
class MenuFocus {
 public:
  /// The pointer id of keyboard presses; clear of the mouse, the fingers and scripted controls.
  static constexpr int kPointer = 95;

  explicit MenuFocus(platform::Engine& engine) : engine_(engine) {}

  /// Call once before each frame: lifts the press made in the previous frame and notices a menu that
  /// opened or closed.
  void beginFrame();
  /// Handles a key pressed down; true when it was a menu key and was used here.
  bool keyDown(const std::string& key);
  /// The mouse or a finger went down: the highlight hides until the next menu key.
  void pointerUsed() noexcept { shown_ = false; }

  /// The highlighted button, or null when none shows.
  [[nodiscard]] const platform::GameObject* highlighted() const;
  /// The menu buttons a tap could reach now, in reading order (top to bottom, then left to right).
  [[nodiscard]] std::vector<platform::GameObject*> buttons() const;
  /// True while no on-screen joystick is up, so the arrows and space belong to the menus.
  [[nodiscard]] bool menuMode() const;
  /// While a question with a text field is open: true unless the highlight shows on one of its buttons,
  /// so the keys that edit text (the caret's arrows, Return to answer) are the field's.
  [[nodiscard]] bool onTextField() const;

 private:
  /// When the buttons up have changed, the highlight goes to the new menu's first safe button.
  void followMenu();
  /// Every active menu button, to tell when a menu opens or closes.
  [[nodiscard]] std::vector<platform::ObjectId> activeButtons() const;

  platform::Engine& engine_;
  std::vector<platform::ObjectId> menu_;
  platform::ObjectId focus_;
  bool shown_ = false;
  bool pressing_ = false;
  platform::Vector2 pressedAt_{0.0f};
};
