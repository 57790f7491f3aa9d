#include "app/frame/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace {

// A display's presents jitter around whole frames; time within this share of a step of a whole
// number of steps counts as exactly that many, so a 60 Hz display steps one frame on every present
// instead of now none and now two.
constexpr double kSnapShare = 0.02;

}  // namespace

FixedStepClock::FixedStepClock(double step, int maxFramesPerAdvance)
    : step_(step > 0.0 ? step : kStep), maxFrames_(std::max(1, maxFramesPerAdvance)) {}

int FixedStepClock::advance(double elapsedSeconds) noexcept {
  if (!(elapsedSeconds > 0.0)) return 0;
  // Past the cap the time is let go anyway; keeping the sum small keeps it exact.
  owed_ += std::min(elapsedSeconds, step_ * (maxFrames_ + 1));
  double frames = std::floor(owed_ / step_);
  const double rest = owed_ - frames * step_;
  if (step_ - rest < step_ * kSnapShare) frames += 1.0;
  const int due = static_cast<int>(frames);
  if (due > maxFrames_) {
    owed_ = 0.0;
    return maxFrames_;
  }
  // A snapped frame leaves a small debt (the present came a little early) that later presents pay
  // back, so over time the game keeps to real time exactly.
  owed_ -= frames * step_;
  return due;
}
