/*
 * Carries what the settings panel asks to the front end's hooks and brings the hooks' values back
 * to the panel, once per engine frame. A language change goes further: it switches the texts and
 * the ad words, then loads the active scene again under the same name. The panel is opened again
 * in a later call, once the active scene's handle shows that the new scene has taken over.
 */
#include "app/windowed/SettingsLink.h"

#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "render/SceneFrameBuilder.h"
#include "scenes/ConfirmDialog.h"
#include "scenes/ObjectNames.h"
#include "scenes/SettingsMenu.h"
#include "texts/Texts.h"

namespace {
constexpr const char* kTitleCanvas = object_names::kTitleMenu;
constexpr const char* kPanel = object_names::kSettingsPanel;
}  // namespace

SettingsLink::SettingsLink(platform::Engine& engine, render::SceneFrameBuilder& builder, Hooks hooks)
    : engine_(engine), builder_(builder), hooks_(std::move(hooks)) {
  setLanguage(Texts::current());
}

// A code that Texts does not know counts as no choice and falls through to the next source, so a
// mistyped request still leaves the player's stored language in force.
Language SettingsLink::StartLanguage(const std::optional<std::string>& asked,
                                     const std::optional<std::string>& stored, const std::string& locale) {
  if (asked) {
    if (const auto language = Texts::FromCode(*asked)) return *language;
  }
  if (stored) {
    if (const auto language = Texts::FromCode(*stored)) return *language;
  }
  return Texts::FromLocale(locale);
}

// The language is switched before the lookups because Texts::Get answers in the current one. The
// builder holds its own ad words, so they have to be handed over again at each change.
void SettingsLink::setLanguage(Language language) {
  Texts::SetCurrent(language);
  render::SceneFrameBuilder::AdWords words;
  words.label = Texts::Get("ad.label");
  words.closing = Texts::Get("ad.closing");
  builder_.setAdWords(std::move(words));
}

void SettingsLink::afterFrame() {
  // The reloaded scene has the same name as the old one, so only the handle tells them apart.
  if (reopen_ && engine_.activeScene().handle != reopenAfter_) reopenPanel();
  const platform::Ref<SettingsMenu> menu = engine_.FindObjectOfType<SettingsMenu>();
  if (!menu) return;
  // Calling an empty std::function throws, so a hook that was not supplied is skipped.
  const auto call = [](const auto& hook, auto... args) {
    if (hook) hook(args...);
  };
  for (const SettingsAction action : menu->TakeAsked()) {
    switch (action) {
      case SettingsAction::Language: {
        const Language next = Texts::Next(Texts::current());
        setLanguage(next);
        call(hooks_.keepLanguage, next);
        platform::Debug::Log(std::string("settings: language ") + Texts::Code(next));
        // Every caption of the title was written in the old language: build it again, panel open.
        reopen_ = true;
        reopenAfter_ = engine_.activeScene().handle;
        engine_.LoadScene(engine_.activeScene().name);
        break;
      }
      case SettingsAction::Sound:
        call(hooks_.toggleSound);
        break;
      case SettingsAction::VolumeDown:
        call(hooks_.stepVolume, -1);
        break;
      case SettingsAction::VolumeUp:
        call(hooks_.stepVolume, 1);
        break;
      case SettingsAction::Fps:
        call(hooks_.toggleFps);
        break;
      case SettingsAction::Fullscreen:
        call(hooks_.toggleFullscreen);
        break;
      case SettingsAction::Scores:
        call(hooks_.openScores);
        break;
    }
  }
  // Read after the actions above, so a switch pressed in this frame already shows its new value.
  // Without a hook the row shows a default: sound on, volume 100, the others off or blank.
  SettingsMenu::Shown shown;
  shown.language = Texts::current();
  shown.soundOn = hooks_.soundOn ? hooks_.soundOn() : true;
  // Rounded, not cut: a volume of 0.346 shows as 35, not 34.
  shown.volumePercent = hooks_.volume ? static_cast<int>(std::lround(hooks_.volume() * 100.0f)) : 100;
  shown.fps = hooks_.fpsShown && hooks_.fpsShown();
  shown.fullscreenAvailable = hooks_.fullscreenAvailable && hooks_.fullscreenAvailable();
  shown.fullscreen = hooks_.fullscreen && hooks_.fullscreen();
  shown.scores = hooks_.scoresShown ? hooks_.scoresShown() : "";
  menu->Show(shown);
}

void SettingsLink::reopenPanel() {
  // Cleared before the search, so a scene without the canvas or the panel ends the attempt instead
  // of repeating it every frame.
  reopen_ = false;
  const platform::Ref<platform::GameObject> canvas = engine_.Find(kTitleCanvas);
  platform::Transform* panel = canvas ? canvas->transform().Find(kPanel) : nullptr;
  if (!panel) return;
  if (const platform::Ref<ConfirmDialog> dialog = panel->gameObject().GetComponent<ConfirmDialog>())
    dialog->Open();
}
