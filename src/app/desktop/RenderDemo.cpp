// render-demo: draws one test picture (primitives, a particle burst, bars, text) and writes it to a PNG.
//   render-demo [--out FILE.png] [--size WxH] [--resources DIR] [--show]
// --show keeps a visible window open and animates the burst until the window is closed or Escape is pressed.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/desktop/SdlWindow.h"
#include "render/Image.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"

namespace {

// The defaults draw one 540x960 picture through a hidden window; an empty resources tells parse()
// to fill in a folder itself.
struct Options {
  std::string out = "render-demo.png";
  int width = 540;
  int height = 960;
  std::string resources;
  bool show = false;
};

// The trailing %c catches leftovers: "540x960" converts two values and passes, while "540x960p"
// converts three and is refused. The outputs may already be overwritten when this returns false,
// so a caller must not go on with them.
bool parseSize(const char* text, int& width, int& height) {
  char tail = 0;
  return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 && height > 0 &&
         width <= 8192 && height <= 8192;
}

// A value option standing last fails its hasValue test and falls to the final branch, so a lone
// "--out" is reported as incomplete.
Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else if (arg == "--size" && hasValue) {
      if (!parseSize(argv[++i], options.width, options.height)) {
        throw std::runtime_error("render-demo: --size wants WxH, got '" + std::string(argv[i]) + "'");
      }
    } else if (arg == "--resources" && hasValue) {
      options.resources = argv[++i];
    } else if (arg == "--show") {
      options.show = true;
    } else {
      throw std::runtime_error("render-demo: unknown or incomplete option '" + arg +
                               "' (use --out FILE.png --size WxH --resources DIR --show)");
    }
  }
  // SDL_GetBasePath gives the executable's directory with a trailing separator, so "resources" can
  // be appended directly. It may return null, which SDL_free accepts.
  if (options.resources.empty()) {
    char* base = SDL_GetBasePath();
    options.resources = std::string(base != nullptr ? base : "./") + "resources";
    SDL_free(base);
  }
  return options;
}

// The matrices act on a vertex from right to left: scale, then yaw about the vertical axis, then
// the move. A shape is therefore stretched along its own axes and turned about its own origin
// before it is placed.
render::MeshInstance object(render::Shape shape, glm::vec3 position, glm::vec3 scale, glm::vec4 color,
                            float yawDegrees = 0.0f) {
  render::MeshInstance m;
  m.shape = shape;
  m.world = glm::scale(
      glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(yawDegrees), {0, 1, 0}), scale);
  m.color = color;
  return m;
}

// Describes the whole picture for one moment, so the same size and time give the same contents.
// clear() has to come first, because the live loop reuses one frame and everything below is
// appended to it.
void buildFrame(render::Frame& frame, int width, int height, float time) {
  frame.clear();
  render::CameraView camera;
  camera.position = {0.0f, 6.0f, -9.0f};
  // A positive turn about x tilts +z downwards: (0, 0, 1) becomes about (0, -0.47, 0.88), from the
  // raised camera towards the objects on the ground.
  camera.rotation = glm::angleAxis(glm::radians(28.0f), glm::vec3(1, 0, 0));
  camera.fovY = 60.0f;
  camera.clearColor = {0.55f, 0.75f, 0.95f, 1.0f};
  frame.cameras.push_back(camera);

  frame.meshes.push_back(object(render::Shape::Plane, {0, 0, 20}, {12, 1, 60}, {0.45f, 0.70f, 0.35f, 1}));
  frame.meshes.push_back(
      object(render::Shape::Box, {-3, 0.75f, 2}, {1.5f, 1.5f, 1.5f}, {0.85f, 0.25f, 0.2f, 1}, 30));
  frame.meshes.push_back(object(render::Shape::Sphere, {0, 1, 4}, {2, 2, 2}, {0.95f, 0.8f, 0.2f, 1}));
  frame.meshes.push_back(
      object(render::Shape::Cylinder, {3, 1, 2}, {1.2f, 2, 1.2f}, {0.25f, 0.45f, 0.9f, 1}));
  frame.meshes.push_back(object(render::Shape::Cone, {-1.5f, 1, 9}, {1.6f, 2, 1.6f}, {0.6f, 0.35f, 0.8f, 1}));
  // Two rows of six boxes, even i on the left and odd on the right. The integer division gives
  // both of a pair the same z: 6 and 7 stand at 12, the last pair at 20.
  for (int i = 0; i < 12; ++i) {
    frame.meshes.push_back(object(render::Shape::Box,
                                  {i % 2 == 0 ? -5.5f : 5.5f, 0.5f, 4.0f * static_cast<float>(i / 2)},
                                  {0.6f, 1, 3}, {0.5f, 0.45f, 0.4f, 1}));
  }

  render::EffectBurst boom;
  boom.kind = render::EffectKind::Boom;
  boom.position = {1.5f, 1.5f, 7.0f};
  // The age wraps every second, so the live window keeps replaying the burst: time 2.3 gives 0.3,
  // the age in the still picture.
  boom.age = std::fmod(time, 1.0f);
  boom.seed = 7;
  frame.effects.push_back(boom);

  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  render::UiBar health;
  health.rect = {20, 20, w * 0.5f, 24};
  health.fill = 0.65f;
  health.color = {0.2f, 0.85f, 0.3f, 1};
  health.background = {0, 0, 0, 0.5f};
  frame.ui.add(health);
  render::UiBar reload;
  // Measured from the right edge so the margin holds at any picture width: x = w - 90 with a width
  // of 70 leaves 20 pixels.
  reload.rect = {w - 90, 14, 70, 70};
  reload.mode = render::BarFill::Radial360;
  reload.fill = 0.4f;
  reload.innerRadius = 0.6f;
  reload.color = {1, 0.8f, 0.2f, 1};
  reload.background = {0, 0, 0, 0.4f};
  frame.ui.add(reload);
  render::UiText title;
  title.text = "Cannon Run  Nivel 2  ñ á";
  title.rect = {0, 60, w, 48};
  title.pixelSize = 32;
  title.color = {1, 1, 1, 1};
  frame.ui.add(title);
  render::UiButton fire;
  fire.rect = {w - 170, h - 140, 150, 110};
  fire.color = {0.9f, 0.3f, 0.25f, 0.9f};
  fire.pressedColor = {0.6f, 0.15f, 0.1f, 0.9f};
  // Pressed for the first half of each second; the still picture at 0.3 shows it pressed.
  fire.pressed = std::fmod(time, 1.0f) < 0.5f;
  fire.label = "FUEGO";
  fire.labelColor = {1, 1, 1, 1};
  frame.ui.add(fire);
  render::UiJoystick stick;
  stick.center = {110, h - 110};
  // The stick circles at two radians a second, one turn in about 3.14 seconds.
  stick.axes = {std::cos(time * 2.0f), std::sin(time * 2.0f)};
  frame.ui.add(stick);
}

// The window comes first because it makes current the GL context that the renderer and the
// offscreen target need. Locals are destroyed in reverse order, so both go while that context
// still exists.
int run(const Options& options) {
  desktop::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.title = "render-demo";
  config.hidden = !options.show;
  desktop::SdlWindow window(config);
  render::Renderer renderer(options.resources);
  std::printf("render-demo: %s\n", render::Renderer::contextDescription().c_str());

  render::Frame frame;
  if (!options.show) {
    // Hidden windows may have no readable back buffer, so the picture is drawn offscreen.
    render::OffscreenTarget target(options.width, options.height);
    // The target stays bound from drawing until the pixels have been read; only then is the window
    // bound again.
    target.bind();
    buildFrame(frame, options.width, options.height, 0.3f);
    renderer.render(frame, options.width, options.height);
    render::Image::readFramebuffer(options.width, options.height).writePng(options.out);
    render::OffscreenTarget::bindWindow();
    const render::RenderStats& s = renderer.stats();
    std::printf("render-demo: wrote %s (%dx%d, %d draw calls, %d instances, %d particles)\n",
                options.out.c_str(), options.width, options.height, s.drawCalls, s.instances, s.particles);
    return 0;
  }

  bool wrote = false;
  const Uint64 start = SDL_GetPerformanceCounter();
  for (;;) {
    desktop::WindowEvent event;
    // The queue is emptied before drawing, so a quit ends the loop without another frame.
    while (window.pollEvent(event)) {
      if (event.type == desktop::WindowEventType::Quit) return 0;
      if (event.type == desktop::WindowEventType::KeyDown && event.key == "escape") return 0;
      if (event.type == desktop::WindowEventType::KeyDown && event.key == "f11") {
        window.setFullscreen(!window.fullscreen());
      }
    }
    // Asked anew for each frame, so resizing and F11 take effect without handling Resized events.
    const desktop::PixelSize size = window.drawableSize();
    // The 64-bit counters are subtracted before the conversion to float, which could not hold the
    // small difference between two large readings.
    const float time = static_cast<float>(SDL_GetPerformanceCounter() - start) /
                       static_cast<float>(SDL_GetPerformanceFrequency());
    buildFrame(frame, size.width, size.height, time);
    renderer.render(frame, size.width, size.height);
    // Only the first frame is saved, and before swap(), since the back buffer's contents are
    // undefined after it.
    if (!wrote) {
      render::Image::readFramebuffer(size.width, size.height).writePng(options.out);
      wrote = true;
    }
    window.swap();
  }
}

}  // namespace

// parse() and run() report failure by throwing; it ends here as a message on stderr and exit code
// 1.
int main(int argc, char** argv) {
  try {
    return run(parse(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
