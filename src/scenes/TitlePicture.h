#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "scenes/ModelCatalog.h"

/// The picture under the title: the cannon on the road through the fields with enemies and screws up
/// ahead, as on the icon. Front ends draw it behind the title's menu from a view of its own; it is no
/// part of the scene, so the title plays exactly as without it.
class TitlePicture {
 public:
  static constexpr const char* kScene = "PantallaIni";

  struct View {
    platform::Vector3 position{0.0f};
    platform::Vector3 eulerDegrees{0.0f};
    float farPlane = 400.0f;
    /// Overhead, shading into `horizon` at eye level.
    platform::Color sky = platform::Color::white();
    platform::Color horizon = platform::Color::white();
  };

  [[nodiscard]] static const View& Camera();
  /// Every part in world space; translucent parts (shadows) have alpha below 1.
  [[nodiscard]] static const std::vector<ModelCatalog::Part>& Parts();
};
