#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>

namespace render {

/// An RGBA8 picture with its top row first (the order PNG files and screenshots use).
class Image {
 public:
  Image() = default;
  Image(int width, int height);

  /// Reads the bottom-left width x height pixels of the bound framebuffer.
  [[nodiscard]] static Image readFramebuffer(int width, int height);
  /// Throws RenderError naming the file when it cannot be read as a PNG.
  [[nodiscard]] static Image readPng(const std::string& path);
  /// Throws RenderError naming the file when it cannot be written.
  void writePng(const std::string& path) const;

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const noexcept { return pixels_; }
  /// The pixel at (x, y) from the top-left; transparent black outside the image.
  [[nodiscard]] glm::u8vec4 pixel(int x, int y) const noexcept;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace render
