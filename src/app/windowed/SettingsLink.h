#pragma once

#include <functional>
#include <optional>
#include <string>

#include "texts/Language.h"

namespace platform {
class Engine;
}
namespace render {
class SceneFrameBuilder;
}

/// Ties the title's settings panel (SettingsMenu, scene content) to the front end's own settings: what
/// the panel's buttons ask is done through the hooks, and the panel shows the values the hooks give.
/// It also keeps the language the game speaks: the texts, the ad slots' words and, on a change from the
/// panel, the title built again in the new language with the panel open.
class SettingsLink {
 public:
  /// What the front end does for the panel; an empty hook leaves its row doing nothing.
  struct Hooks {
    std::function<bool()> soundOn;
    std::function<float()> volume;
    std::function<void()> toggleSound;
    std::function<void(int)> stepVolume;
    std::function<bool()> fpsShown;
    std::function<void()> toggleFps;
    std::function<bool()> fullscreenAvailable;
    std::function<bool()> fullscreen;
    std::function<void()> toggleFullscreen;
    /// Keeps the player's choice beside the sound settings.
    std::function<void(Language)> keepLanguage;
    /// The online board's row: what it shows, and what pressing it does.
    std::function<std::string()> scoresShown;
    std::function<void()> openScores;
  };

  SettingsLink(platform::Engine& engine, render::SceneFrameBuilder& builder, Hooks hooks);

  /// The language to start in: one asked for on the command line or the address ("es", "en"), else the
  /// player's stored choice, else the locale's.
  [[nodiscard]] static Language StartLanguage(const std::optional<std::string>& asked,
                                              const std::optional<std::string>& stored,
                                              const std::string& locale);

  /// Speaks `language` from the next text looked up on.
  void setLanguage(Language language);
  /// Call after each engine frame.
  void afterFrame();

 private:
  void reopenPanel();

  platform::Engine& engine_;
  render::SceneFrameBuilder& builder_;
  Hooks hooks_;
  bool reopen_ = false;
  int reopenAfter_ = -1;
};
