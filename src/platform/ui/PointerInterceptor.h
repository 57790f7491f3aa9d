#pragma once

namespace platform {

struct PointerEvent;

/// A full-screen layer above every canvas (an interstitial card): it sees each new press first and may
/// swallow it, so nothing under it is pressed.
class PointerInterceptor {
 public:
  virtual ~PointerInterceptor() = default;
  /// True when the press is taken.
  virtual bool interceptPress(const PointerEvent& event) = 0;
};

}  // namespace platform
