#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Sprites the game draws in code instead of shipping a picture: the screw beside every count and price
/// of screws, and the medals' icons. RGBA8, top row first, with soft (supersampled) edges.
class DrawnSprites {
 public:
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  /// A colour with straight (not premultiplied) alpha, each part 0..1.
  struct Rgba {
    float r, g, b, a;
  };
  /// The colour of a picture at (x, y), each -1..1 across it, y down.
  using Shader = std::function<Rgba(float x, float y)>;
  static constexpr int kSize = 96;

  /// A square picture of `size` pixels, each the average of 4 x 4 samples of `shader`.
  [[nodiscard]] static Picture Paint(int size, const Shader& shader);
  /// `top` laid over `under`.
  [[nodiscard]] static Rgba Over(Rgba under, Rgba top);
  /// The screw's colour at (x, y).
  [[nodiscard]] static Rgba ScrewAt(float x, float y);

  /// The picture for `name`, or none when the game does not draw one by that name.
  [[nodiscard]] static std::optional<Picture> Make(const std::string& name);
  /// A screw head seen from above: a yellow hexagon with a darker rim, a cross slot and a glint.
  [[nodiscard]] static Picture Screw(int size);
};
