#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "scenes/SettingsAction.h"
#include "texts/Language.h"

/// The title's settings panel. The settings belong to the front end (a headless game has none), so
/// the panel only collects what its buttons asked for and shows the values it is given.
class SettingsMenu : public platform::Component {
 public:
  /// The values the panel shows.
  struct Shown {
    Language language = Language::Spanish;
    bool soundOn = true;
    /// 0..100.
    int volumePercent = 100;
    bool fps = false;
    /// The full-screen row shows only where the front end can switch it.
    bool fullscreenAvailable = false;
    bool fullscreen = false;
    /// Whether and under what name scores are shared, as the row says it.
    std::string scores;
  };

  platform::Ref<platform::Text> languageValue;
  platform::Ref<platform::Text> soundValue;
  platform::Ref<platform::Text> volumeValue;
  platform::Ref<platform::Text> fpsValue;
  platform::Ref<platform::Text> fullscreenValue;
  platform::Ref<platform::GameObject> fullscreenRow;
  platform::Ref<platform::Text> scoresValue;

  void Ask(SettingsAction action) { asked_.push_back(action); }
  /// What was asked since the last call, in order.
  [[nodiscard]] std::vector<SettingsAction> TakeAsked();
  void Show(const Shown& shown);

 private:
  std::vector<SettingsAction> asked_;
};
