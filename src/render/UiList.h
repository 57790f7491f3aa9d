#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace render {

// UI coordinates are window pixels with the origin at the TOP-LEFT and y growing downwards (the same
// as SDL's mouse and touch positions). Rectangles are glm::vec4{x, y, width, height}.

/// A texture made by Renderer::createTexture; 0 means none (a solid colour).
using TextureId = std::uint32_t;

enum class Align : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };
enum class BarFill : std::uint8_t { Horizontal, Vertical, Radial360 };

struct UiRect {
  glm::vec4 rect{0.0f};
  glm::vec4 color{1.0f};
  TextureId texture = 0;
  /// Texture coordinates u0, v0, u1, v1 with v = 0 at the image's top row.
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  /// Rounded corners of this radius in pixels (plain colour only; 0 is square).
  float radius = 0.0f;

  friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// A bar filled to `fill` (0..1, clamped). Horizontal fills from the left, Vertical from the bottom,
/// Radial360 fills the ellipse inside the rect clockwise from `radialStart`; `reverse` flips the direction.
struct UiBar {
  glm::vec4 rect{0.0f};
  float fill = 1.0f;
  BarFill mode = BarFill::Horizontal;
  glm::vec4 color{1.0f};
  /// Drawn over the unfilled part; fully transparent draws nothing there.
  glm::vec4 background{0.0f};
  bool reverse = false;
  /// Radial only: the hole in the middle as a fraction of the radius (0 = a pie, 0.8 = a thin ring).
  float innerRadius = 0.0f;
  /// Radial only: where the fill starts, in radians clockwise from the top (pi starts at the bottom).
  float radialStart = 0.0f;

  friend bool operator==(const UiBar&, const UiBar&) = default;
};

/// A text label laid out inside rect. Lines break at '\n' only. The string is copied when added.
struct UiText {
  std::string_view text;
  glm::vec4 rect{0.0f};
  /// Font height in pixels (ascender to descender).
  float pixelSize = 24.0f;
  glm::vec4 color{1.0f};
  Align align = Align::Center;
  VAlign valign = VAlign::Middle;
};

/// A filled disc, or a ring when innerRadius > 0.
struct UiCircle {
  glm::vec2 center{0.0f};
  float radius = 0.0f;
  glm::vec4 color{1.0f};
  float innerRadius = 0.0f;

  friend bool operator==(const UiCircle&, const UiCircle&) = default;
};

/// A button: its rect in `pressedColor` while pressed, else `color`, with an optional centred label.
struct UiButton {
  glm::vec4 rect{0.0f};
  glm::vec4 color{1.0f};
  glm::vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
  bool pressed = false;
  TextureId texture = 0;
  std::string_view label;
  float labelSize = 24.0f;
  glm::vec4 labelColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// An on-screen stick seen from above: a base (a disc with a rim and four marks for the directions), a
/// shaft from its centre and a knob on top, displaced by `axes` (-1..1 each, +y up, kept inside the unit
/// disc) times baseRadius, so the picture shows how far and which way it is pushed.
struct UiJoystick {
  glm::vec2 center{0.0f};
  float baseRadius = 80.0f;
  float knobRadius = 36.0f;
  glm::vec2 axes{0.0f};
  glm::vec4 baseColor{1.0f, 1.0f, 1.0f, 0.35f};
  glm::vec4 knobColor{1.0f, 1.0f, 1.0f, 0.8f};

  friend bool operator==(const UiJoystick&, const UiJoystick&) = default;
};

/// The UI of one frame, drawn in the order it was added (later items on top). clear() keeps the
/// storage, so refilling it every frame does not allocate once it has grown.
class UiList {
 public:
  /// A label as stored: its text lives in the list's own character pool.
  struct TextItem {
    std::size_t offset = 0;
    std::size_t length = 0;
    glm::vec4 rect{0.0f};
    float pixelSize = 24.0f;
    glm::vec4 color{1.0f};
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;

    friend bool operator==(const TextItem&, const TextItem&) = default;
  };
  using Command = std::variant<UiRect, UiBar, TextItem, UiCircle, UiJoystick>;

  void add(const UiRect& rect);
  void add(const UiBar& bar);
  void add(const UiText& text);
  void add(const UiCircle& circle);
  void add(const UiButton& button);
  void add(const UiJoystick& joystick);
  void clear();

  [[nodiscard]] bool empty() const noexcept { return commands_.empty(); }
  [[nodiscard]] const std::vector<Command>& commands() const noexcept { return commands_; }
  [[nodiscard]] std::string_view text(const TextItem& item) const;

  /// The same picture: the same commands with the same texts.
  friend bool operator==(const UiList&, const UiList&) = default;

 private:
  std::vector<Command> commands_;
  std::string textPool_;
};

}  // namespace render
