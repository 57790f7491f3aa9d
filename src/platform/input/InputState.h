#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// Raw input as a front end feeds it: axes, keys and fingers. Pointer presses and releases queue up and
/// are handed to the UI once per frame.
class InputState {
 public:
  enum class PointerPhase { Down, Move, Up };
  struct PointerChange {
    int pointerId;
    PointerPhase phase;
    Vector2 position;  // screen pixels, origin bottom-left
  };
  struct Finger {
    Vector2 position;
    Vector2 pressPosition;
  };

  void setAxis(const std::string& name, float value);
  [[nodiscard]] float axis(const std::string& name) const;
  void setKey(const std::string& name, bool down);
  /// Whether the key is held for the game: a held key that the taker claimed reads as up.
  [[nodiscard]] bool key(const std::string& name) const;

  /// Asked, when a key goes down and when the game reads a held key, whether something else owns that
  /// key right now (a menu's press key while a menu is up). A key it claims stays claimed until released.
  using KeyTaker = std::function<bool(const std::string& name)>;
  void setKeyTaker(KeyTaker taker) { taker_ = std::move(taker); }

  void pointerDown(int id, Vector2 position);
  void pointerMove(int id, Vector2 position);
  void pointerUp(int id, Vector2 position);
  /// A finger that is already down, put back without a press event (a replay starting mid-session).
  void holdFinger(int id, Vector2 position, Vector2 pressPosition);

  [[nodiscard]] int touchCount() const noexcept { return static_cast<int>(fingers_.size()); }
  [[nodiscard]] const std::map<int, Finger>& fingers() const noexcept { return fingers_; }

  /// The changes queued since the last call; the UI takes them once per frame.
  [[nodiscard]] std::vector<PointerChange> takePointerChanges();
  /// The changes queued so far, left in the queue (for a recorder that watches what the game will get).
  [[nodiscard]] const std::vector<PointerChange>& pendingPointerChanges() const noexcept { return pending_; }
  [[nodiscard]] const std::map<std::string, float>& axes() const noexcept { return axes_; }
  [[nodiscard]] const std::map<std::string, bool>& keys() const noexcept { return keys_; }
  void releaseAll();

 private:
  std::map<std::string, float> axes_;
  std::map<std::string, bool> keys_;
  KeyTaker taker_;
  /// Held keys the taker claimed; they read as up until released.
  mutable std::set<std::string> taken_;
  std::map<int, Finger> fingers_;
  std::vector<PointerChange> pending_;
};

/// Input as components see it.
class Input {
 public:
  /// "Horizontal" and "Vertical": −1..1, exactly 0 when nothing is held.
  [[nodiscard]] static float GetAxis(const std::string& name);
  [[nodiscard]] static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
  [[nodiscard]] static bool GetKey(const std::string& name);
  /// Fingers on the screen, on controls or not; the mouse's left button counts as one.
  [[nodiscard]] static int touchCount();
};

}  // namespace platform
