#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/controls/GameControls.h"
#include "app/controls/InputScript.h"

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

  /// Applies every event due by `runSeconds`. An event that finds nothing to act on returns its message
  /// through `problems` the first time that problem (the same action on the same name) comes up; the
  /// repeats are only counted, for tally().
  void apply(double runSeconds, GameControls& controls, platform::Engine& engine,
             std::vector<std::string>& problems);
  [[nodiscard]] bool finished() const noexcept { return next_ >= events_.size(); }
  /// One line for each problem that came up more than once, with how often: for the end of a run.
  [[nodiscard]] std::vector<std::string> tally() const;

 private:
  struct Seen {
    std::string message;
    long long count = 0;
  };

  std::vector<InputEvent> events_;
  ScreenHandler onScreen_;
  std::size_t next_ = 0;
  // By action and name, in the order they first came up.
  std::map<std::string, std::size_t> problemIndex_;
  std::vector<Seen> problems_;
};
