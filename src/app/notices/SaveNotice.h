#pragma once

#include <string>

#include "app/notices/SaveNoticeLabel.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
}

/// Keeps a line saying progress cannot be saved, in the player's language, on screen while the preference
/// store reports that saving fails (another copy holds the file, the folder is read-only ...), in every
/// scene, and takes it away once saving works again. The store's own reason goes to the log.
class SaveNotice {
 public:
  explicit SaveNotice(platform::Engine& engine) : engine_(engine) {}

  /// Call once a frame, after the engine's frame.
  void update();
  /// The line shown now; empty while saving works.
  [[nodiscard]] const std::string& shown() const noexcept { return shown_; }

 private:
  platform::Engine& engine_;
  std::string shown_;
  platform::Ref<SaveNoticeLabel> label_;
};
