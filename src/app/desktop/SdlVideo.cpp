#include "app/desktop/SdlVideo.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

namespace desktop {
namespace {

// A display server named in the environment, or a video driver asked for by name (a console's kmsdrm).
bool displayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = SDL_getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// SDL falls back to drivers that draw nowhere when it finds no display.
bool hasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

}  // namespace

SdlVideo::SdlVideo(const std::string& windowClass, bool requireDisplay) {
  // SDL 2 takes the window class from the environment; one the user set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
  // The game reads keys, never typed text, so the input method's compose sequences go unused; Xlib
  // would parse the locale's whole Compose file for them (about a tenth of the start-up). A file the
  // user chose is kept.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // Touches arrive as finger events only; the mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const std::runtime_error noDisplay(
      "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
      "--screenshot-at and --bench-frames work without one");
  // Probing for a display that is not there only makes the system libraries print their own complaints.
  if (requireDisplay && !displayNamed()) throw noDisplay;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("window: cannot start SDL video (") + SDL_GetError() + ")");
  }
  if (requireDisplay && !hasDisplay()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw noDisplay;
  }
}

SdlVideo::~SdlVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace desktop
