/*
 * Turns named actions into pointer, key and axis input for the engine. A press finds the control's
 * centre on screen, puts a pointer down there and remembers the spot in held_; release lifts it at
 * that spot. A tap is a press whose entry moves to tapsToRelease_, which the next beginFrame
 * empties. The joystick and the free finger have fixed pointers of their own, so they can be down
 * together with pressed controls.
 */
#include "app/controls/GameControls.h"

#include <algorithm>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

std::optional<Vector2> centerOfControl(Engine& engine, const std::string& name) {
  Ref<GameObject> object = engine.Find(name);
  if (!object) return std::nullopt;
  return engine.module<UiSystem>().screenCenterOf(*object);
}

}  // namespace

// Gives each name a pointer id of its own, counting from 10: the first name gets 10, the second
// 11. Entries are not removed, so the map's size is the next unused offset and a name keeps its
// id.
int GameControls::pointerFor(const std::string& name) {
  auto [it, inserted] =
      pointers_.try_emplace(name, kFirstControlPointer + static_cast<int>(pointers_.size()));
  return it->second;
}

void GameControls::beginFrame() {
  for (const auto& [name, position] : tapsToRelease_) engine_.input().pointerUp(pointerFor(name), position);
  tapsToRelease_.clear();
}

bool GameControls::tap(const std::string& name) {
  if (!press(name)) return false;
  // The press moves out of held_, so beginFrame lifts it and a release() of the same name before
  // then returns false.
  tapsToRelease_[name] = held_[name];
  held_.erase(name);
  return true;
}

bool GameControls::press(const std::string& name) {
  const auto center = centerOfControl(engine_, name);
  if (!center) return false;
  const int id = pointerFor(name);
  // A pointer still down from an earlier press or tap is lifted first, so every down is paired
  // with an up; the old tap's pending release is then dropped, or it would end the new press
  // early.
  if (held_.count(name) || tapsToRelease_.count(name)) engine_.input().pointerUp(id, *center);
  tapsToRelease_.erase(name);
  engine_.input().pointerDown(id, *center);
  held_[name] = *center;
  return true;
}

bool GameControls::release(const std::string& name) {
  auto it = held_.find(name);
  if (it == held_.end()) return false;
  engine_.input().pointerUp(pointerFor(name), it->second);
  held_.erase(it);
  return true;
}

void GameControls::key(const std::string& name, bool down) {
  engine_.input().setKey(name, down);
}

void GameControls::axis(const std::string& name, float value) {
  engine_.input().setAxis(name, value);
}

bool GameControls::joystick(float x, float y) {
  // Centre and radius are measured only when the finger goes down, and hold until joystickRelease.
  if (!joystickHeld_) {
    Ref<Joystick> stick = engine_.FindObjectOfType<Joystick>();
    if (!stick) return false;
    Ref<RectTransform> area = stick->background ? stick->background : stick->GetComponent<RectTransform>();
    if (!area) return false;
    const Rect r = area->screenRect();
    joystickCenter_ = r.center();
    // Half the shorter side: a 200 by 120 area gives 60, so a deflection of 0.5 moves the finger
    // 30 from the centre.
    joystickRadius_ = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    engine_.input().pointerDown(kJoystickPointer, joystickCenter_);
    joystickHeld_ = true;
  }
  const Vector2 deflection(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f));
  engine_.input().pointerMove(kJoystickPointer, joystickCenter_ + deflection * joystickRadius_);
  return true;
}

void GameControls::joystickRelease() {
  if (!joystickHeld_) return;
  engine_.input().pointerUp(kJoystickPointer, joystickCenter_);
  joystickHeld_ = false;
}

void GameControls::finger(bool down) {
  // Repeating the current state sends nothing, so downs and ups alternate.
  if (down == fingerDown_) return;
  fingerDown_ = down;
  if (down) {
    freeSpot_ = freeSpot();
    engine_.input().pointerDown(kFreePointer, freeSpot_);
  } else {
    engine_.input().pointerUp(kFreePointer, freeSpot_);
  }
}

Vector2 GameControls::freeSpot() const {
  // On the screen but on no control: try a grid of points, corners and edges first.
  const float w = static_cast<float>(engine_.settings().screenWidth);
  const float h = static_cast<float>(engine_.settings().screenHeight);
  const UiSystem* ui = engine_.findModule<UiSystem>();
  const float fractions[] = {0.02f, 0.98f, 0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
  for (float fy : fractions) {
    for (float fx : fractions) {
      const Vector2 p(w * fx, h * fy);
      if (!ui || !ui->targetAt(p)) return p;
    }
  }
  // Every grid point has a control under it: settle for a point by the screen's corner.
  return {1.0f, 1.0f};
}
