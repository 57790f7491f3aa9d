#pragma once

#include <sys/types.h>
#include <string>

namespace render_test {

/// A private Xvfb for tests on machines with no display (CI). It picks a free display number itself
/// (-displayfd), so parallel test processes never race for one; the server stops with this object.
class XvfbServer {
 public:
  /// Starts Xvfb and waits until it accepts clients; throws std::runtime_error if it does not.
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  /// False when `display` is a local one (":N") whose server does not take connections; other forms
  /// (remote hosts) are assumed to work.
  [[nodiscard]] static bool displayAnswers(const std::string& display);
  /// The display name, e.g. ":3".
  [[nodiscard]] const std::string& display() const noexcept { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace render_test
