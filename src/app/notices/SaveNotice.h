#pragma once

#include <string>

#include "app/notices/SaveNoticeLabel.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
}

/// Keeps a line saying progress cannot be saved, in the player's language, on screen while the preference
/// store reports that saving fails (another copy holds the file, the folder is read-only ...), in every
/// scene, and takes it away once saving works again. The store's own reason goes to the log. It also
/// tells, once, what a front end's store found as it started.
class SaveNotice {
 public:
  explicit SaveNotice(platform::Engine& engine) : engine_(engine) {}

  /// A line told once, on screen for this many seconds of real time from the first frame it shows.
  static constexpr double kToldSeconds = 6.0;

  /// Call once a frame, after the engine's frame.
  void update();
  /// Says `line` (already in the player's language) once, for a few seconds, in the same place: what
  /// the store found at start-up (a damaged save set aside, no storage at all). A lasting problem's line
  /// takes its place while the problem lasts.
  void tell(std::string line);
  /// The line shown now; empty while saving works and nothing is being told.
  [[nodiscard]] const std::string& shown() const noexcept { return shown_; }

 private:
  platform::Engine& engine_;
  std::string shown_;
  std::string told_;
  double toldUntil_ = -1.0;
  platform::Ref<SaveNoticeLabel> label_;
};
