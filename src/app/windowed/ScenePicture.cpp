#include "app/windowed/ScenePicture.h"

#include "app/sound/GameSounds.h"
#include "app/windowed/MenuFocus.h"
#include "app/windowed/SoundEffects.h"
#include "render/SceneFrameBuilder.h"

ScenePicture::ScenePicture(render::SceneFrameBuilder& builder, const MenuFocus& focus)
    : builder_(builder), focus_(focus) {}

void ScenePicture::build(platform::Engine& engine, GameSounds* sounds) {
  builder_.setHighlight(focus_.highlighted());
  builder_.build(engine, *current_);
  if (sounds) sounds->afterFrame(SoundEffects::FromBursts(builder_.startedBursts()));
}

void ScenePicture::addCaption(const std::string& text, int screenWidth, int screenHeight) {
  const auto w = static_cast<float>(screenWidth);
  const auto h = static_cast<float>(screenHeight);
  // Sized from the screen's width, as the reference layout is: the same look on every phone shape.
  const float size = w * 0.05f;
  const float stripWidth = w * 0.7f;
  const float stripHeight = size * 1.8f;
  render::UiRect strip;
  // Under the stick and FUEGO (hidden) and their ammunition count, over the page notices' stretch.
  strip.rect = {(w - stripWidth) * 0.5f, h * 0.86f - stripHeight * 0.5f, stripWidth, stripHeight};
  strip.color = {0.0f, 0.0f, 0.0f, 0.55f};
  strip.radius = stripHeight * 0.5f;
  current_->ui.add(strip);
  render::UiText line;
  line.text = text;
  line.rect = strip.rect;
  line.pixelSize = size;
  line.color = {1.0f, 1.0f, 1.0f, 1.0f};
  current_->ui.add(line);
}
