#pragma once

#include <stdexcept>
#include <string>
#include <vector>

/// A scripted input event: applied at the first frame at or after `time` seconds of game time.
struct InputEvent {
  enum class Action { Tap, Press, Release, Key, Axis, Joystick, JoystickRelease, Finger, Screen, Quit };

  double time = 0.0;
  Action action = Action::Quit;
  std::string name;  // control name, key name or axis name
  float x = 0.0f;    // axis value or joystick deflection
  float y = 0.0f;
  bool down = false;  // key and finger
  int width = 0;      // screen
  int height = 0;
  int line = 0;  // where it came from, for messages
};

/// A line of an input script that does not parse.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The headless game's input script: one event a line, "SECONDS ACTION ARGS", '#' starts a comment.
class InputScript {
 public:
  /// Parses the whole text; throws InputScriptError "<source>:<line>: <message>" at the first bad line.
  [[nodiscard]] static std::vector<InputEvent> Parse(const std::string& text, const std::string& source);
};
