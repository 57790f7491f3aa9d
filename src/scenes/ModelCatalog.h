#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/camera/Renderer.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

/// The looks front ends draw in place of the game objects' own primitive shapes: a small low-poly model
/// of several parts per kind of object, in the palette's colours. Purely visual: the objects keep their
/// renderers, which still decide when they are seen.
class ModelCatalog {
 public:
  struct Part {
    platform::PrimitiveShape shape = platform::PrimitiveShape::Box;
    platform::Color color = platform::Color::white();
    /// Part to object space.
    platform::Matrix4 local{1.0f};
  };
  struct Look {
    std::vector<Part> parts;
    /// Half size of the shadow on the ground along the world's x and z; zero for none.
    platform::Vector2 shadowRadius{0.0f};
  };

  /// Every look with the names of the objects it is for (a template's placed copy and its clones).
  [[nodiscard]] static const std::vector<std::pair<std::string, Look>>& All();
  /// The look for objects named `name`; an empty one when there is none.
  [[nodiscard]] static const Look& Find(const std::string& name);
};
