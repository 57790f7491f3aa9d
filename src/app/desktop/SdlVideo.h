#pragma once

#include <string>

namespace desktop {

/// SDL's video and event subsystems for the windows of this process, started on construction and let go
/// on destruction (SDL counts the starts, so a window holding its own start is fine).
///
/// Starting them may fork: with no session bus to reach, the bus library SDL starts forks a launcher.
/// A child forked while another thread holds a lock it then takes (the sanitizers' allocator lock, in
/// the checked build) waits forever, and SDL with it. So a program starts this before any thread of
/// its own.
class SdlVideo {
 public:
  /// `windowClass` is what the desktop knows the windows by (X11 WM_CLASS, Wayland app id); SDL reads it
  /// at start. With `requireDisplay`, throws std::runtime_error, one line, when there is no display to
  /// open a window on (SDL would fall back to a driver that draws nowhere).
  SdlVideo(const std::string& windowClass, bool requireDisplay);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace desktop
