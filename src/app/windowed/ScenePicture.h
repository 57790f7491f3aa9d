#pragma once

#include <memory>
#include <string>

#include "render/Frame.h"

namespace platform {
class Engine;
}
namespace render {
class SceneFrameBuilder;
}
class GameSounds;
class MenuFocus;

/// The picture a windowed front end shows: built from the engine once per frame (with the menu
/// highlight), its effects' sounds played, and kept beside the picture last shown
/// so that a still screen (a menu, a paused run) is drawn once instead of every frame.
class ScenePicture {
 public:
  ScenePicture(render::SceneFrameBuilder& builder, const MenuFocus& focus);

  /// Builds this frame's picture and plays the sounds of the effects it started (sounds may be null).
  void build(platform::Engine& engine, GameSounds* sounds);
  /// Puts a line of text on a dark strip low on the picture just built, over everything (a watched
  /// run's way out, where the hidden controls would be).
  void addCaption(const std::string& text, int screenWidth, int screenHeight);
  /// The picture last built.
  [[nodiscard]] const render::Frame& current() const { return *current_; }
  /// Whether the picture last built differs from the one on screen.
  [[nodiscard]] bool changed() const { return !(*current_ == *shown_); }
  /// Call once the picture last built is on screen.
  void markShown() { std::swap(current_, shown_); }

 private:
  render::SceneFrameBuilder& builder_;
  const MenuFocus& focus_;
  std::unique_ptr<render::Frame> current_ = std::make_unique<render::Frame>();
  std::unique_ptr<render::Frame> shown_ = std::make_unique<render::Frame>();
};
