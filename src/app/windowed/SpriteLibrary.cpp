#include "app/windowed/SpriteLibrary.h"

#include <exception>

#include "app/windowed/DrawnSprites.h"
#include "platform/log/Debug.h"
#include "render/Image.h"
#include "render/Renderer.h"

// Tries the cache first, then the sprites drawn in code, then the PNG file, so a drawn sprite wins
// over a file of the same name.
render::TextureId SpriteLibrary::texture(const std::string& name) {
  const auto it = loaded_.find(name);
  if (it != loaded_.end()) return it->second;
  render::TextureId id = 0;
  if (const auto drawn = DrawnSprites::Make(name)) {
    id = renderer_.createTexture(drawn->width, drawn->height, drawn->rgba.data());
    loaded_[name] = id;
    return id;
  }
  const std::string file = dir_ + name + ".png";
  try {
    const render::Image image = render::Image::readPng(file);
    id = renderer_.createTexture(image.width(), image.height(), image.pixels().data());
  } catch (const std::exception& e) {
    platform::Debug::Log("sprite \"" + name + "\" has no picture (" + e.what() +
                         "); drawn as a plain colour");
  }
  // A failure is kept too, as 0, so a missing file is read and logged once, not at every lookup.
  loaded_[name] = id;
  return id;
}
