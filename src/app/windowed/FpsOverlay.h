#pragma once

namespace platform {
class Engine;
}

/// The game's frame-rate overlay (`FpsViewer`), for players who ask for it: hidden unless --show-fps
/// turns it on, and F3 turns it on and off while playing. When on, every scene shows exactly one, from
/// the next scene load on as well as now.
class FpsOverlay {
 public:
  /// Call before the first scene loads.
  FpsOverlay(platform::Engine& engine, bool shown);
  FpsOverlay(const FpsOverlay&) = delete;
  FpsOverlay& operator=(const FpsOverlay&) = delete;

  void setShown(bool shown);
  void toggle() { setShown(!shown_); }
  [[nodiscard]] bool shown() const noexcept { return shown_; }

 private:
  /// Adds the overlay to the active scene or removes it, as `shown_` says.
  void apply();

  platform::Engine& engine_;
  bool shown_;
};
