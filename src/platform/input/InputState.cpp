/*
 * Stores the axes, keys and fingers a front end feeds in and answers reads from them. Finger
 * presses, moves and releases update fingers_ at once and queue in pending_ until
 * takePointerChanges empties it. Keys pass an optional taker: a name it claims goes into taken_
 * and reads as up until setKey reports the release or releaseAll runs. The Input functions read
 * the current engine's state.
 */
#include "platform/input/InputState.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

void InputState::setAxis(const std::string& name, float value) {
  axes_[name] = std::clamp(value, -1.0f, 1.0f);
}

float InputState::axis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::setKey(const std::string& name, bool down) {
  // An unseen key is created as up, so its first down counts as a press; a repeated down while
  // held doesn't ask the taker here.
  bool& held = keys_[name];
  // A press made while the taker owns the key is its own until released, whoever reads it later.
  if (down && !held && taker_ && taker_(name)) taken_.insert(name);
  if (!down) taken_.erase(name);
  held = down;
}

bool InputState::key(const std::string& name) const {
  auto it = keys_.find(name);
  if (it == keys_.end() || !it->second) return false;
  if (taken_.count(name) != 0) return false;
  // Held into a moment the taker owns it: it stays the taker's, even after, until the key comes up.
  if (taker_ && taker_(name)) {
    taken_.insert(name);
    return false;
  }
  return true;
}

void InputState::pointerDown(int id, Vector2 position) {
  fingers_[id] = Finger{position, position};
  pending_.push_back({id, PointerPhase::Down, position});
}

void InputState::pointerMove(int id, Vector2 position) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  it->second.position = position;
  pending_.push_back({id, PointerPhase::Move, position});
}

void InputState::pointerUp(int id, Vector2 position) {
  // A release for an id that isn't down queues nothing, so a repeated Up is dropped.
  if (fingers_.erase(id) == 0) return;
  pending_.push_back({id, PointerPhase::Up, position});
}

void InputState::holdFinger(int id, Vector2 position, Vector2 pressPosition) {
  fingers_[id] = Finger{position, pressPosition};
}

std::vector<InputState::PointerChange> InputState::takePointerChanges() {
  std::vector<PointerChange> out;
  out.swap(pending_);
  return out;
}

void InputState::releaseAll() {
  // The ids are copied first because pointerUp erases from fingers_, which would invalidate a loop
  // over it. The Up changes stay queued for the next take.
  std::vector<int> ids;
  for (const auto& [id, finger] : fingers_) ids.push_back(id);
  for (int id : ids) pointerUp(id, fingers_[id].position);
  for (auto& [name, value] : axes_) value = 0.0f;
  for (auto& [name, down] : keys_) down = false;
  taken_.clear();
}

float Input::GetAxis(const std::string& name) {
  return Engine::current().input().axis(name);
}
bool Input::GetKey(const std::string& name) {
  return Engine::current().input().key(name);
}
int Input::touchCount() {
  return Engine::current().input().touchCount();
}

}  // namespace platform
