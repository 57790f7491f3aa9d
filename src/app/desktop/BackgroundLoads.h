#pragma once

#include <future>
#include <memory>
#include <string>

namespace render {
class FontAtlas;
}

/// Start-up work that needs no window, done on other threads while the window and its GL context open
/// (the slowest stretch of a launch): the UI font read and parsed, and the title music synthesised when
/// it will be heard. Each result is taken on the main thread before its first use.
class BackgroundLoads {
 public:
  BackgroundLoads(std::string fontPath, bool music);
  /// Waits for whatever is still running; nothing it made is used.
  ~BackgroundLoads();
  BackgroundLoads(const BackgroundLoads&) = delete;
  BackgroundLoads& operator=(const BackgroundLoads&) = delete;

  /// The font, waiting for it if need be; throws what loading it threw. Once only.
  [[nodiscard]] std::unique_ptr<render::FontAtlas> takeFont();
  /// Returns once the title music's samples are made (at once when they were not asked for).
  void waitForMusic();

 private:
  std::future<std::unique_ptr<render::FontAtlas>> font_;
  std::future<void> music_;
};
