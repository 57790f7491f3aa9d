/*
 * Turns an input script file into events and plays them into the running game. Load reads the
 * whole file as bytes and leaves the grammar to InputScript::Parse. After that, apply walks the
 * list with next_, which only moves forward, so each event is handed on once and the list must
 * already be in time order.
 */
#include "app/common/ScriptedInput.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"

std::vector<InputEvent> ScriptedInput::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read input file " + file);
  std::stringstream text;
  text << in.rdbuf();
  return InputScript::Parse(text.str(), file);
}

void ScriptedInput::apply(double runSeconds, GameControls& controls, platform::Engine& engine,
                          std::vector<std::string>& problems) {
  // The small tolerance absorbs rounding in a clock summed from frame steps: ten steps of 0.1 give
  // 0.9999999999999999, and an event at 1.0 is still due then.
  while (next_ < events_.size() && events_[next_].time <= runSeconds + 1e-9) {
    const InputEvent& e = events_[next_++];
    bool ok = true;
    switch (e.action) {
      case InputEvent::Action::Tap:
        ok = controls.tap(e.name);
        break;
      case InputEvent::Action::Press:
        ok = controls.press(e.name);
        break;
      case InputEvent::Action::Release:
        ok = controls.release(e.name);
        break;
      case InputEvent::Action::Key:
        controls.key(e.name, e.down);
        break;
      case InputEvent::Action::Axis:
        controls.axis(e.name, e.x);
        break;
      case InputEvent::Action::Joystick:
        ok = controls.joystick(e.x, e.y);
        break;
      case InputEvent::Action::JoystickRelease:
        controls.joystickRelease();
        break;
      case InputEvent::Action::Finger:
        controls.finger(e.down);
        break;
      case InputEvent::Action::Screen:
        if (onScreen_) onScreen_(e.width, e.height);
        break;
      case InputEvent::Action::Quit:
        // This does not leave the loop: later events that are already due are still applied.
        engine.requestQuit();
        break;
    }
    if (!ok)
      problems.push_back("input line " + std::to_string(e.line) + ": nothing to act on for '" + e.name + "'");
  }
}
