#pragma once

#include <map>
#include <string>

#include "render/UiList.h"

namespace render {
class Renderer;
}

/// The textures UI images name by sprite: the ones the game draws in code (DrawnSprites), else
/// `<resources>/sprites/<name>.png`, made on first use. A sprite without either is drawn as a plain
/// colour, after one log line.
class SpriteLibrary {
 public:
  SpriteLibrary(render::Renderer& renderer, std::string resourcesDir)
      : renderer_(renderer), dir_(std::move(resourcesDir) + "/sprites/") {}

  /// The texture for `name`, or 0 when there is none.
  [[nodiscard]] render::TextureId texture(const std::string& name);

 private:
  render::Renderer& renderer_;
  std::string dir_;
  std::map<std::string, render::TextureId> loaded_;
};
