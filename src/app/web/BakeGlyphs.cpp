// Bakes the glyphs the game shows into the small file the web build ships instead of the whole font:
//   cannon-bake-glyphs FONT.ttf OUT.bin

#include <cstdio>
#include <exception>
#include <fstream>

#include "render/GlyphBaker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cannon-bake-glyphs FONT.ttf OUT.bin\n");
    return 2;
  }
  try {
    const auto& cps = render::GlyphBaker::GameCodepoints();
    const auto& sizes = render::GlyphBaker::DefaultSizes();
    const std::vector<unsigned char> bytes = render::GlyphBaker::Bake(argv[1], cps, sizes);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannon-bake-glyphs: cannot write '%s'\n", argv[2]);
      return 1;
    }
    std::printf("cannon-bake-glyphs: %zu glyphs at %zu sizes, %zu bytes in %s\n", cps.size(), sizes.size(),
                bytes.size(), argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannon-bake-glyphs: %s\n", e.what());
    return 1;
  }
  return 0;
}
