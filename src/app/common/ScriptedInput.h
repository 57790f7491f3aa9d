#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/common/GameControls.h"
#include "app/common/InputScript.h"

namespace platform {
class Engine;
}

/// Plays an input script (the headless game's format) against the running game: each event is applied
/// at the first frame at or after its time on the run clock.
class ScriptedInput {
 public:
  /// Called for a "screen W H" line; the window decides what a new size means.
  using ScreenHandler = std::function<void(int width, int height)>;

  /// Reads and parses the file; throws InputScriptError (or std::runtime_error naming the file) on bad
  /// input, with a one-line message.
  [[nodiscard]] static std::vector<InputEvent> Load(const std::string& file);
  /// Scripts stop here: an hour of dense input is a few megabytes.
  static constexpr std::size_t kMostScriptBytes = 64u << 20;

  ScriptedInput(std::vector<InputEvent> events, ScreenHandler onScreen)
      : events_(std::move(events)), onScreen_(std::move(onScreen)) {}

  /// Applies every event due by `runSeconds`. Events that find nothing to act on return their message
  /// through `problems` (one line each).
  void apply(double runSeconds, GameControls& controls, platform::Engine& engine,
             std::vector<std::string>& problems);
  [[nodiscard]] bool finished() const noexcept { return next_ >= events_.size(); }

 private:
  std::vector<InputEvent> events_;
  ScreenHandler onScreen_;
  std::size_t next_ = 0;
};
