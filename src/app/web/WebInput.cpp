/*
 * Turns mouse, touch and key events into calls on the engine's input state, remembering what is
 * held so that a pointer is moved or released only after its press. Key changes also recompute
 * both movement axes from the whole held set. Letting go of everything replays ordinary releases
 * from that memory, at the last known positions.
 */
#include "app/web/WebInput.h"

#include <algorithm>
#include <cctype>

#include "app/controls/KeyAxes.h"
#include "platform/input/InputState.h"

using platform::Vector2;

void WebInput::mouseDown(Vector2 at) {
  if (mouseDown_) return;
  mouseDown_ = true;
  mouseAt_ = at;
  input_.pointerDown(kMousePointer, at);
}

void WebInput::mouseMove(Vector2 at) {
  if (!mouseDown_) return;
  mouseAt_ = at;
  input_.pointerMove(kMousePointer, at);
}

void WebInput::mouseUp(Vector2 at) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  input_.pointerUp(kMousePointer, at);
}

void WebInput::touchStart(long identifier, Vector2 at) {
  // A repeated start for a finger already down is dropped, so it keeps its pointer id and is not
  // pressed twice.
  if (fingers_.count(identifier) != 0) return;
  // The lowest free id, so ids stay small however many touches a session has.
  int pointer = kFirstFingerPointer;
  // With 200 and 202 in use, the search stops at 201.
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const auto& f) { return f.second.pointer == pointer; })) {
    ++pointer;
  }
  fingers_[identifier] = {pointer, at};
  input_.pointerDown(pointer, at);
}

void WebInput::touchMove(long identifier, Vector2 at) {
  const auto it = fingers_.find(identifier);
  if (it == fingers_.end()) return;
  it->second.at = at;
  input_.pointerMove(it->second.pointer, at);
}

void WebInput::touchEnd(long identifier, Vector2 at) {
  const auto it = fingers_.find(identifier);
  // After releaseAll has emptied the map, late events of a finger still on the glass end here.
  if (it == fingers_.end()) return;
  input_.pointerUp(it->second.pointer, at);
  fingers_.erase(it);
}

void WebInput::key(const std::string& name, bool down) {
  if (name.empty()) return;
  if (down) {
    held_.insert(name);
  } else {
    held_.erase(name);
  }
  input_.setKey(name, down);
  refreshAxes();
}

void WebInput::releaseAll() {
  // Iterates a copy, because key() erases from held_ and would invalidate the loop's iterator.
  const std::set<std::string> held = held_;
  for (const std::string& name : held) key(name, false);
  if (mouseDown_) mouseUp(mouseAt_);
  for (const auto& [id, finger] : fingers_) input_.pointerUp(finger.pointer, finger.at);
  fingers_.clear();
}

void WebInput::refreshAxes() {
  // Working from all held keys means releasing one leaves the others' effect in place.
  const platform::Vector2 keys = KeyAxes::FromHeld(held_);
  input_.setAxis("Horizontal", keys.x);
  input_.setAxis("Vertical", keys.y);
}

std::string WebInput::KeyName(const std::string& k) {
  static const std::map<std::string, std::string> kNamed = {
      {"ArrowLeft", "left"}, {"ArrowRight", "right"}, {"ArrowUp", "up"},   {"ArrowDown", "down"},
      {" ", "space"},        {"Escape", "escape"},    {"Enter", "return"}, {"Tab", "tab"},
      {"-", "minus"},        {"+", "plus"},           {"=", "equals"},     {"Backspace", "backspace"},
      {"Spacebar", "space"}, {"Esc", "escape"},       {"Left", "left"},    {"Right", "right"},
      {"Up", "up"},          {"Down", "down"},
  };
  if (const auto it = kNamed.find(k); it != kNamed.end()) return it->second;
  if (k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0]))) {
    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(k[0]))));
  }
  if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F' && std::isdigit(static_cast<unsigned char>(k[1]))) {
    return "f" + k.substr(1);
  }
  // Other names are only lower-cased: "Shift" becomes "shift".
  std::string name = k;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}
