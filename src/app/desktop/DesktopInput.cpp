#include "app/desktop/DesktopInput.h"

#include <algorithm>
#include <optional>

#include "platform/input/InputState.h"

using desktop::WindowEvent;
using desktop::WindowEventType;
using platform::Vector2;

namespace {

Vector2 engineSpot(PixelPoint inFrame, const PortraitFrame& frame) {
  return {inFrame.x, static_cast<float>(frame.height()) - inFrame.y};
}

// Where a new press lands in the engine's screen; empty on a bar.
std::optional<Vector2> pressSpot(const WindowEvent& e, const PortraitFrame& frame) {
  const auto inFrame = frame.toFrame(e.x, e.y);
  if (!inFrame) return std::nullopt;
  return engineSpot(*inFrame, frame);
}

// Where a pointer already held down is now: on a bar it stays at the frame's edge.
Vector2 heldSpot(const WindowEvent& e, const PortraitFrame& frame) {
  return engineSpot(frame.clampToFrame(e.x, e.y), frame);
}

}  // namespace

FrontEndAction DesktopInput::handle(const WindowEvent& e, const PortraitFrame& frame) {
  switch (e.type) {
    case WindowEventType::Quit:
      return FrontEndAction::Quit;
    case WindowEventType::Resized:
      return FrontEndAction::Resized;
    case WindowEventType::Exposed:
      return FrontEndAction::Redraw;
    case WindowEventType::FocusLost:
    case WindowEventType::Minimized:
      releaseAll();
      return FrontEndAction::FocusLost;
    case WindowEventType::FocusGained:
    case WindowEventType::Restored:
      return FrontEndAction::None;
    case WindowEventType::KeyDown:
      if (e.repeat) return FrontEndAction::None;
      key(e.key, true);
      if (e.key == "escape") return FrontEndAction::TogglePause;
      if (e.key == "f11" || (e.key == "return" && e.alt)) return FrontEndAction::ToggleFullscreen;
      if (e.key == "m") return FrontEndAction::ToggleMute;
      if (e.key == "f3") return FrontEndAction::ToggleFps;
      if (e.key == "minus") return FrontEndAction::VolumeDown;
      if (e.key == "plus" || e.key == "equals") return FrontEndAction::VolumeUp;
      return FrontEndAction::None;
    case WindowEventType::KeyUp:
      key(e.key, false);
      return FrontEndAction::None;
    case WindowEventType::MouseDown: {
      if (e.button != 1 || mouseDown_) return FrontEndAction::None;
      const auto spot = pressSpot(e, frame);
      if (!spot) return FrontEndAction::None;
      mouseDown_ = true;
      mouseAt_ = *spot;
      input_.pointerDown(kMousePointer, mouseAt_);
      return FrontEndAction::None;
    }
    case WindowEventType::MouseMove:
      if (!mouseDown_) return FrontEndAction::None;
      mouseAt_ = heldSpot(e, frame);
      input_.pointerMove(kMousePointer, mouseAt_);
      return FrontEndAction::None;
    case WindowEventType::MouseUp:
      if (e.button != 1 || !mouseDown_) return FrontEndAction::None;
      mouseDown_ = false;
      input_.pointerUp(kMousePointer, heldSpot(e, frame));
      return FrontEndAction::None;
    case WindowEventType::FingerDown: {
      if (fingers_.count(e.finger) != 0) return FrontEndAction::None;
      const auto spot = pressSpot(e, frame);
      if (!spot) return FrontEndAction::None;
      const int id = fingerPointer(e.finger);
      fingerAt_[e.finger] = *spot;
      input_.pointerDown(id, fingerAt_[e.finger]);
      return FrontEndAction::None;
    }
    case WindowEventType::FingerMove: {
      const auto it = fingers_.find(e.finger);
      if (it == fingers_.end()) return FrontEndAction::None;
      fingerAt_[e.finger] = heldSpot(e, frame);
      input_.pointerMove(it->second, fingerAt_[e.finger]);
      return FrontEndAction::None;
    }
    case WindowEventType::FingerUp: {
      const auto it = fingers_.find(e.finger);
      if (it == fingers_.end()) return FrontEndAction::None;
      input_.pointerUp(it->second, heldSpot(e, frame));
      fingers_.erase(it);
      fingerAt_.erase(e.finger);
      return FrontEndAction::None;
    }
  }
  return FrontEndAction::None;
}

void DesktopInput::releaseAll() {
  const std::set<std::string> held = held_;
  for (const std::string& name : held) key(name, false);
  if (mouseDown_) {
    mouseDown_ = false;
    input_.pointerUp(kMousePointer, mouseAt_);
  }
  for (const auto& [finger, id] : fingers_) input_.pointerUp(id, fingerAt_[finger]);
  fingers_.clear();
  fingerAt_.clear();
}

void DesktopInput::key(const std::string& name, bool down) {
  if (down) {
    held_.insert(name);
  } else {
    held_.erase(name);
  }
  input_.setKey(name, down);
  refreshAxes();
}

void DesktopInput::refreshAxes() {
  const auto heldAny = [&](const char* a, const char* b) {
    return held_.count(a) != 0 || held_.count(b) != 0;
  };
  // Opposite keys held together cancel out; nothing held is exactly 0.
  const float right = heldAny("right", "d") ? 1.0f : 0.0f;
  const float left = heldAny("left", "a") ? 1.0f : 0.0f;
  const float up = heldAny("up", "w") ? 1.0f : 0.0f;
  const float down = heldAny("down", "s") ? 1.0f : 0.0f;
  input_.setAxis("Horizontal", right - left);
  input_.setAxis("Vertical", up - down);
}

int DesktopInput::fingerPointer(std::int64_t finger) {
  // The lowest free slot, so pointer ids stay small however many touches a session has.
  int id = kFirstFingerPointer;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  fingers_[finger] = id;
  return id;
}
