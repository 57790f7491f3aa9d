#include "app/desktop/BackgroundLoads.h"

#include <utility>

#include "render/FontAtlas.h"
#include "scenes/MusicSynth.h"

BackgroundLoads::BackgroundLoads(std::string fontPath, bool music) {
  font_ = std::async(std::launch::async,
                     [path = std::move(fontPath)] { return std::make_unique<render::FontAtlas>(path); });
  // The clip is made on its first data(); no other thread touches it before waitForMusic() returns.
  if (music) music_ = std::async(std::launch::async, [] { (void)MusicSynth::MenuTheme()->data(); });
}

BackgroundLoads::~BackgroundLoads() {
  if (font_.valid()) font_.wait();
  if (music_.valid()) music_.wait();
}

std::unique_ptr<render::FontAtlas> BackgroundLoads::takeFont() {
  return font_.get();
}

void BackgroundLoads::waitForMusic() {
  if (music_.valid()) music_.get();
}
