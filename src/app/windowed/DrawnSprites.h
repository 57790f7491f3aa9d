#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Sprites the game draws in code instead of shipping a picture: the screw beside every count and price
/// of screws. RGBA8, top row first, with soft (supersampled) edges.
class DrawnSprites {
 public:
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  static constexpr int kSize = 96;

  /// The picture for `name`, or none when the game does not draw one by that name.
  [[nodiscard]] static std::optional<Picture> Make(const std::string& name);
  /// A screw head seen from above: a yellow hexagon with a darker rim, a cross slot and a glint.
  [[nodiscard]] static Picture Screw(int size);
};
