#pragma once

#include <map>
#include <string>

namespace desktop {

struct WindowEvent;

/// Game controllers through SDL's game-controller API: every controller SDL knows a mapping for is
/// opened when it is plugged in (SDL reports the ones present at start the same way) and closed when it
/// is pulled out; its buttons and axes become window events under SDL's names for them.
class GamePads {
 public:
  /// Starts SDL's controller subsystem; without one the game simply sees no controllers.
  GamePads();
  /// Whether SDL's controller subsystem started.
  [[nodiscard]] bool available() const noexcept { return started_; }
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  /// Translates an SDL event about a controller; false for any other event.
  bool translate(const void* sdlEvent, WindowEvent& out);
  /// Controllers open now.
  [[nodiscard]] int count() const noexcept { return static_cast<int>(open_.size()); }
  /// The controller's name as SDL gives it, or "" for an unknown id.
  [[nodiscard]] std::string name(int pad) const;

 private:
  bool started_ = false;
  std::map<int, void*> open_;
};

}  // namespace desktop
