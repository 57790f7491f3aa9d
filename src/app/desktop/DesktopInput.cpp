/*
 * Turns window events into the engine's input state and, for events the front end must act on,
 * into a returned action. Keys, mouse, fingers and controllers are each tracked here, because
 * several devices can drive the same axis or the fire key and the result has to be worked out
 * again from all of them when one changes. Menu moves made on a controller take a separate path:
 * they queue up as key names until takeMenuKeys collects them. Losing focus or being minimized
 * lets go of everything held.
 */
#include "app/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/controls/KeyAxes.h"
#include "platform/input/InputState.h"

using desktop::WindowEvent;
using desktop::WindowEventType;
using platform::Vector2;

namespace {

// A stick's value past the dead zone, scaled so the edge of the zone is 0 and full lean is 1.
float stick(float v) {
  const float lean = std::abs(v);
  // Written as a negated test so that a NaN reading also counts as centred. Were the zone 0.2, a
  // lean of 0.6 would give (0.6 - 0.2) / 0.8 = 0.5, with the sign put back by copysign.
  if (!(lean > DesktopInput::kStickDeadZone)) return 0.0f;
  return std::copysign(
      std::min(1.0f, (lean - DesktopInput::kStickDeadZone) / (1.0f - DesktopInput::kStickDeadZone)), v);
}

// Gives -1, 0 or 1 for the stick's direction, where `was` is the previous result. With a threshold
// of 0.5, the stick takes hold above 0.5 and lets go at 0.35; the lower limit applies to both
// sides while it is held.
int menuLean(float v, int was) {
  // A little less lean lets go than takes hold, so a stick held at the edge moves the highlight once.
  const float hold = was != 0 ? DesktopInput::kStickMenuLean * 0.7f : DesktopInput::kStickMenuLean;
  return v > hold ? 1 : v < -hold ? -1 : 0;
}

const char* menuKeyFor(const std::string& button) {
  if (button == "dpup") return "up";
  if (button == "dpdown") return "down";
  if (button == "dpleft") return "left";
  if (button == "dpright") return "right";
  if (button == "a") return "return";
  return nullptr;
}

// Window y grows downwards and the engine's grows upwards, so y is flipped: in a frame 800 high, a
// spot 100 from the top becomes 700.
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
      // Releases that happen while another window has the focus may not arrive here, so keys and
      // pointers would otherwise stay stuck down.
      releaseAll();
      return FrontEndAction::FocusLost;
    case WindowEventType::FocusGained:
    case WindowEventType::Restored:
      return FrontEndAction::None;
    case WindowEventType::KeyDown:
      // Without this, holding a toggle key such as M or F11 would flip its setting over and over.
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
      // A press on a bar leaves mouseDown_ false, so the drag and the release that follow are
      // ignored too.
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
      // Tested before fingerPointer, which registers the finger; a touch on a bar must not take up
      // a pointer slot.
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
    case WindowEventType::PadAdded:
    case WindowEventType::PadRemoved:
    case WindowEventType::PadButtonDown:
    case WindowEventType::PadButtonUp:
    case WindowEventType::PadAxis:
      return pad(e);
    case WindowEventType::TextInput:
      // Typed text is a name's, taken before input gets here; it is no key of the game.
      return FrontEndAction::None;
    case WindowEventType::FingerUp: {
      const auto it = fingers_.find(e.finger);
      if (it == fingers_.end()) return FrontEndAction::None;
      // The pointer goes up before the entry is erased, since the id is read from it; erasing then
      // frees the slot for a later touch.
      input_.pointerUp(it->second, heldSpot(e, frame));
      fingers_.erase(it);
      fingerAt_.erase(e.finger);
      return FrontEndAction::None;
    }
  }
  return FrontEndAction::None;
}

FrontEndAction DesktopInput::pad(const WindowEvent& e) {
  if (e.type == WindowEventType::PadAdded) {
    // Indexing creates an empty entry for a new controller and leaves a known one as it was.
    pads_[e.pad];
    return FrontEndAction::None;
  }
  if (e.type == WindowEventType::PadRemoved) {
    // Pulled out with a button held or the stick leaning: that lets go.
    pads_.erase(e.pad);
    refreshAxes();
    refreshFire();
    return FrontEndAction::None;
  }
  Pad& p = pads_[e.pad];
  if (e.type == WindowEventType::PadAxis) {
    int* lean = nullptr;
    const char* keys[2] = {nullptr, nullptr};
    if (e.key == "leftx") {
      p.x = e.x;
      lean = &p.menuX;
      keys[0] = "left";
      keys[1] = "right";
    } else if (e.key == "lefty") {
      p.y = e.x;
      lean = &p.menuY;
      keys[0] = "up";
      keys[1] = "down";
    } else {
      return FrontEndAction::None;
    }
    // A key is queued only when the lean changes to a new direction. Readings of 0, 1, 1, 0 on
    // leftx queue "right" once, and the return to centre queues nothing.
    const int now = menuLean(e.x, *lean);
    if (now != 0 && now != *lean) menuKeys_.emplace_back(keys[now > 0 ? 1 : 0]);
    *lean = now;
    refreshAxes();
    return FrontEndAction::None;
  }
  const bool down = e.type == WindowEventType::PadButtonDown;
  if (down) {
    // A second press of a button already held is dropped, so it can't queue another menu key or
    // toggle pause again.
    if (!p.buttons.insert(e.key).second) return FrontEndAction::None;
    if (const char* k = menuKeyFor(e.key)) menuKeys_.emplace_back(k);
  } else {
    p.buttons.erase(e.key);
  }
  refreshAxes();
  refreshFire();
  return down && e.key == "start" ? FrontEndAction::TogglePause : FrontEndAction::None;
}

std::vector<std::string> DesktopInput::takeMenuKeys() {
  std::vector<std::string> out;
  // Swapping with an empty list hands over the queue and clears it, so each key is delivered once.
  out.swap(menuKeys_);
  return out;
}

bool DesktopInput::padHeld(const char* button) const {
  return std::any_of(pads_.begin(), pads_.end(),
                     [&](const auto& p) { return p.second.buttons.count(button) != 0; });
}

void DesktopInput::refreshFire() {
  // Fire is shared by the space key and the controllers' "a" button, so letting go of one keeps it
  // down while the other is held.
  input_.setKey("space", held_.count("space") != 0 || padHeld("a"));
}

void DesktopInput::releaseAll() {
  // Iterates over a copy because key() erases from held_, which would invalidate the loop's
  // iterator.
  const std::set<std::string> held = held_;
  for (const std::string& name : held) key(name, false);
  if (mouseDown_) {
    mouseDown_ = false;
    // A focus event has no pointer position to use, so the last one stored is sent.
    input_.pointerUp(kMousePointer, mouseAt_);
  }
  for (const auto& [finger, id] : fingers_) input_.pointerUp(id, fingerAt_[finger]);
  fingers_.clear();
  fingerAt_.clear();
  // Controllers stay known; what they held is let go.
  for (auto& [id, p] : pads_) p = Pad{};
  // Has to come after the controllers are cleared: with "a" held, releasing space in the loop
  // above sets it down again through refreshFire, and this pass lets it go.
  refreshAxes();
  refreshFire();
}

void DesktopInput::key(const std::string& name, bool down) {
  if (down) {
    held_.insert(name);
  } else {
    held_.erase(name);
  }
  input_.setKey(name, down);
  // setKey has just written the keyboard's state alone; this puts fire back down if a controller
  // still holds it.
  if (name == "space") refreshFire();
  refreshAxes();
}

void DesktopInput::refreshAxes() {
  const platform::Vector2 keys = KeyAxes::FromHeld(held_);
  float h = keys.x;
  float v = keys.y;
  // Every controller adds its d-pad and its left stick (whose y grows downwards).
  for (const auto& [id, p] : pads_) {
    h += static_cast<float>(p.buttons.count("dpright")) - static_cast<float>(p.buttons.count("dpleft")) +
         stick(p.x);
    v += static_cast<float>(p.buttons.count("dpup")) - static_cast<float>(p.buttons.count("dpdown")) -
         stick(p.y);
  }
  // Contributions are summed first and clamped last, so d-pad right plus a full right stick gives
  // 2, cut to 1, while opposite directions cancel out.
  input_.setAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  input_.setAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

// Also records the finger in fingers_. If the fingers in the first two slots are down and the
// first lifts, the next touch gets the first slot again.
int DesktopInput::fingerPointer(std::int64_t finger) {
  // The lowest free slot, so pointer ids stay small however many touches a session has.
  int id = kFirstFingerPointer;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  fingers_[finger] = id;
  return id;
}
