#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "scenes/SettingsAction.h"
#include "scenes/SettingsMenu.h"

/// A button of the settings panel: its release asks the panel for its action.
class SettingsButton : public platform::Component {
 public:
  platform::Ref<SettingsMenu> menu;
  SettingsAction action = SettingsAction::Language;

  void OnPointerUp(platform::PointerEvent& event) override;
};
