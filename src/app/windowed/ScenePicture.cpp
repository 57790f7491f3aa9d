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
