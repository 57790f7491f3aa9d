#include "scenes/SettingsMenu.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "texts/Texts.h"

std::vector<SettingsAction> SettingsMenu::TakeAsked() {
  return std::exchange(asked_, {});
}

void SettingsMenu::Show(const Shown& shown) {
  // The language is named in itself, so a player who does not read the other one still finds theirs.
  if (languageValue) languageValue->text = Texts::Get(shown.language, "settings.languageName");
  if (soundValue) soundValue->text = Texts::Get(shown.soundOn ? "settings.on" : "settings.off");
  if (volumeValue) volumeValue->text = std::to_string(shown.volumePercent) + "%";
  if (fpsValue) fpsValue->text = Texts::Get(shown.fps ? "settings.on" : "settings.off");
  if (fullscreenValue) fullscreenValue->text = Texts::Get(shown.fullscreen ? "settings.on" : "settings.off");
  if (scoresValue) scoresValue->text = shown.scores;
  if (fullscreenRow && fullscreenRow->activeSelf() != shown.fullscreenAvailable)
    fullscreenRow->SetActive(shown.fullscreenAvailable);
}
