/*
 * Hands each label to UiSystem with its rectangle in both vertical directions.
 */
#include "platform/ui/GUI.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void GUI::Label(const Rect& pixelRect, const std::string& text, const GUIStyle& style) {
  Engine& engine = Engine::current();
  const float screenHeight = static_cast<float>(engine.settings().screenHeight);
  // On a screen 600 high, y 10 and height 20 give 570, the bottom edge counted upwards.
  const Rect flipped{pixelRect.x, screenHeight - pixelRect.y - pixelRect.height, pixelRect.width,
                     pixelRect.height};
  engine.module<UiSystem>().addLabel(GuiLabel{pixelRect, flipped, text, style});
}

}  // namespace platform
