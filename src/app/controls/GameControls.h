#pragma once

#include <map>
#include <string>

#include "platform/math/Math.h"

namespace platform {
class Engine;
}

/// Plays the game through the input layer only, as a person would: presses UI controls by name where
/// they are on screen, drags the on-screen joystick, holds keys. Used by scripted input and autoplay.
class GameControls {
 public:
  explicit GameControls(platform::Engine& engine) : engine_(engine) {}

  /// Call once before each frame: releases the taps pressed in the previous frame.
  void beginFrame();

  /// Press now and release in the next frame. False if no active control has that name.
  bool tap(const std::string& name);
  bool press(const std::string& name);
  bool release(const std::string& name);

  void key(const std::string& name, bool down);
  void axis(const std::string& name, float value);

  /// A finger on the on-screen joystick at this deflection (−1..1 each). False if there is no joystick.
  bool joystick(float x, float y);
  void joystickRelease();
  [[nodiscard]] bool joystickHeld() const noexcept { return joystickHeld_; }

  /// A finger on the screen away from every control.
  void finger(bool down);

 private:
  static constexpr int kJoystickPointer = 1;
  static constexpr int kFreePointer = 2;
  static constexpr int kFirstControlPointer = 10;

  int pointerFor(const std::string& name);
  [[nodiscard]] platform::Vector2 freeSpot() const;

  platform::Engine& engine_;
  std::map<std::string, int> pointers_;
  std::map<std::string, platform::Vector2> held_;
  std::map<std::string, platform::Vector2> tapsToRelease_;
  bool joystickHeld_ = false;
  platform::Vector2 joystickCenter_{0.0f};
  float joystickRadius_ = 1.0f;
  bool fingerDown_ = false;
  platform::Vector2 freeSpot_{0.0f};
};
