#include "render/Image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <stb_image.h>

#ifndef __EMSCRIPTEN__
#include <cstdlib>

#include <zlib.h>

namespace {

// zlib's deflate at a low level is about four times as fast as stb's own on the game's pictures and
// packs them smaller still; the browser build has no zlib and keeps stb's.
unsigned char* deflateWithZlib(unsigned char* data, int size, int* outSize, int /*quality*/) {
  uLongf length = compressBound(static_cast<uLong>(size));
  auto* out = static_cast<unsigned char*>(std::malloc(length));
  if (out == nullptr) return nullptr;
  if (compress2(out, &length, data, static_cast<uLong>(size), 3) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outSize = static_cast<int>(length);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflateWithZlib
#endif
// The PNG writer is compiled here, private to this file, so that it can take zlib's deflate.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "render/GlApi.h"
#include "render/RenderError.h"

namespace render {

// Negative sizes count as zero, which leaves the pixel array empty; readFramebuffer and writePng
// test for that.
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Image Image::readFramebuffer(int width, int height) {
  Image image(width, height);
  if (image.pixels_.empty()) return image;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width_, image.height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels_.data());
  // GL returns the bottom row first: the rows are swapped in place, through one row's copy.
  const std::size_t row = static_cast<std::size_t>(image.width_) * 4;
  std::vector<std::uint8_t> spare(row);
  for (int top = 0, bottom = image.height_ - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.pixels_.data() + static_cast<std::size_t>(top) * row;
    std::uint8_t* b = image.pixels_.data() + static_cast<std::size_t>(bottom) * row;
    std::memcpy(spare.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, spare.data(), row);
  }
  return image;
}

Image Image::readPng(const std::string& path) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // Asking for four channels makes the loader expand grey or RGB files, so the copy below matches
  // the array's size.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) throw RenderError("cannot read PNG '" + path + "': " + stbi_failure_reason());
  Image image(w, h);
  std::memcpy(image.pixels_.data(), data, image.pixels_.size());
  stbi_image_free(data);
  return image;
}

void Image::writePng(const std::string& path) const {
  if (pixels_.empty()) throw RenderError("cannot write an empty image to '" + path + "'");
  // Encoded in memory, then written here: stb's own file writer never looks at what fwrite or fclose
  // said, so a full disk left a truncated picture reported as written.
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  // Rows stored as they are: the game's flat colours compress as well that way (a few per cent either
  // way), and stb no longer tries all five filters on every row, which took over half the encoding time.
  stbi_write_force_png_filter = 0;
  if (stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
    throw RenderError("cannot encode PNG '" + path + "'");
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw RenderError("cannot write PNG '" + path + "': " + std::strerror(errno));
  std::size_t written = 0;
  while (written < png.size()) {
    const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = std::strerror(n < 0 ? errno : ENOSPC);
      ::close(fd);
      throw RenderError("cannot write PNG '" + path + "': " + why);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) throw RenderError("cannot write PNG '" + path + "': " + std::strerror(errno));
}

glm::u8vec4 Image::pixel(int x, int y) const noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
  // Widened before multiplying, so large images do not overflow int. In a picture 10 wide, (3, 2)
  // starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

}  // namespace render
