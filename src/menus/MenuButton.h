#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {
class GameObject;
}

/// Every menu button of the three scenes. Its object's name decides what a release does; it also shows
/// the pause and game-over menus, hides the joystick, freezes or releases game time and swaps the game
/// scene's two cameras.
class MenuButton : public platform::Component {
 private:
  /// The pause menu "Menu", if it was active when the button started.
  platform::Ref<platform::GameObject> menu;
  /// The game-over menu "MenuGameOver", if it was active when the button started.
  platform::Ref<platform::GameObject> menuGameOver;

 public:
  platform::Ref<platform::GameObject> joystick;

 private:
  /// The game scene's cameras "MainCamera" and "MainCameraOrt".
  platform::Ref<platform::GameObject> camara;
  platform::Ref<platform::GameObject> camaraort;

 public:
  void Start() override;
  void OnPointerUp(platform::PointerEvent& event) override;
  bool receive(const std::string& name, const platform::Notification& n) override;

  /// Game over: shows the game-over menu and hides the joystick; time keeps running.
  void DestruidoCanon();

 private:
  void toggleCamera();
};
