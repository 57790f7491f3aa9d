#pragma once

/// Turns real elapsed time into whole game frames of a fixed length, so the game runs at the same speed
/// whatever rate the display presents at: a 144 Hz display steps a frame on some presents and none on
/// others, a 30 Hz one two frames a present. After a stall (a dragged window, a debugger, a slow disk)
/// it steps at most a few frames and lets the rest of the lost time go, instead of racing to catch up.
/// No window system here: the desktop and web front ends share it.
class FixedStepClock {
 public:
  /// The game's frame: its speeds were tuned at 60 frames a second.
  static constexpr double kStep = 1.0 / 60.0;
  /// Frames stepped at most for one call of advance().
  static constexpr int kMaxFramesPerAdvance = 4;

  explicit FixedStepClock(double step = kStep, int maxFramesPerAdvance = kMaxFramesPerAdvance);

  /// Adds `elapsedSeconds` of real time (negative or not a number counts as none) and returns how many
  /// game frames to step now, 0 to the cap.
  [[nodiscard]] int advance(double elapsedSeconds) noexcept;
  /// Real time until the next frame is due, for a front end that waits between presents.
  [[nodiscard]] double untilNextFrame() const noexcept { return step_ - owed_; }
  /// Forgets time not yet stepped (after the game was hidden or held still on purpose).
  void reset() noexcept { owed_ = 0.0; }

  [[nodiscard]] double step() const noexcept { return step_; }
  [[nodiscard]] int maxFramesPerAdvance() const noexcept { return maxFrames_; }

 private:
  double step_;
  int maxFrames_;
  /// Real time received and not yet stepped, less than one step between calls.
  double owed_ = 0.0;
};
