/*
 * Opens a window with an OpenGL ES context through SDL and turns SDL's event queue into
 * WindowEvent values. Construction starts SDL video, then makes the window and the context, with a
 * second try through EGL; destruction undoes this in reverse. pollEvent() offers an SDL event to
 * the controllers first, if they were opened, and then to translate(), which scales positions to
 * drawable pixels and names keys through keyName(). The other methods act on the same window_ and
 * context_, so they rely on a constructor that finished.
 */
#include "app/desktop/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "app/desktop/GamePads.h"
#include "app/desktop/SdlVideo.h"
#include "app/desktop/WindowFit.h"

namespace desktop {
namespace {

// Returns null when SDL fails, leaving the reason in SDL_GetError(). The constructor may call it
// twice, so it keeps no state of its own.
SDL_Window* createWindow(const WindowConfig& config) {
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = config.width;
  int height = config.height;
  SDL_Rect usable;
  // Display 0 is the one measured. If its bounds cannot be had or are empty, the configured size,
  // centred, is used instead. A usable area of 1920x1080 at (0, 0) gives a 547x972 window at (686,
  // 54).
  if (config.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const WindowPlace place = WindowFit::DefaultPlace(usable.x, usable.y, usable.w, usable.h);
    x = place.x;
    y = place.y;
    width = place.width;
    height = place.height;
  }
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags);
  if (window != nullptr && (config.minimumWidth > 0 || config.minimumHeight > 0)) {
    // SDL rejects a minimum of zero or less, so when only one side is limited the other is raised
    // to 1.
    SDL_SetWindowMinimumSize(window, std::max(1, config.minimumWidth), std::max(1, config.minimumHeight));
  }
  return window;
}

}  // namespace

SdlWindow::SdlWindow(const WindowConfig& config) {
  // Checked even with fitToDisplay, because createWindow falls back to this size when the
  // display's bounds are unknown.
  if (config.width <= 0 || config.height <= 0) {
    throw std::runtime_error("window: bad size " + std::to_string(config.width) + "x" +
                             std::to_string(config.height));
  }
  // SDL's video subsystem has to run before any window can be made. If a later step throws, this
  // member is still destroyed and releases it, though ~SdlWindow does not run.
  video_ = std::make_unique<SdlVideo>(config.windowClass, config.requireDisplay);

  window_ = createWindow(config);
  if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    // Some X servers offer GLX without ES profiles; EGL usually has them, so try it before giving up.
    const std::string firstError = SDL_GetError();
    // The window goes too, not just the context: it was made for the first driver, and the hint
    // below must be in place before the next one is created. The error text was copied earlier
    // because later SDL calls can replace it.
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    window_ = createWindow(config);
    if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
      const std::string secondError = SDL_GetError();
      // The destructor does not run for a constructor that throws, so the window must be destroyed
      // here.
      if (window_ != nullptr) SDL_DestroyWindow(window_);
      window_ = nullptr;
      throw std::runtime_error("window: cannot create an OpenGL ES 3.0 context (" + firstError +
                               "; with EGL: " + secondError + ")");
    }
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The result is ignored: a driver that refuses the swap interval does not stop the window from
  // opening.
  setVsync(config.vsync);
}

void SdlWindow::openGamePads() {
  // Repeated calls keep the existing GamePads.
  if (!pads_) pads_ = std::make_unique<GamePads>();
}

SdlWindow::~SdlWindow() {
  // The order matters: controllers and the context go before the window, and SDL's video last,
  // since the calls above it still need SDL running.
  pads_.reset();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  video_.reset();
}

void SdlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

bool SdlWindow::setVsync(bool on) {
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void SdlWindow::setTextInput(bool on) {
  // Does nothing when SDL is already in the wanted state, so callers can repeat the call freely.
  if ((SDL_IsTextInputActive() == SDL_TRUE) == on) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlWindow::setFullscreen(bool on) {
  // The desktop kind of fullscreen covers the screen at its current resolution and leaves the
  // display mode alone.
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::setSize(int width, int height) {
  if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

bool SdlWindow::fullscreen() const {
  // This SDL flag contains the plain fullscreen bit, so the test is true for either kind of
  // fullscreen.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::show() {
  SDL_ShowWindow(window_);
}

void SdlWindow::makeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}

PixelSize SdlWindow::size() const {
  PixelSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

PixelSize SdlWindow::drawableSize() const {
  PixelSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

// Keypad enter, minus and plus share the names of their main-keyboard twins, so a binding works
// for both.
std::string SdlWindow::keyName(std::int32_t keycode) {
  switch (keycode) {
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_SPACE:
      return "space";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "return";
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return "minus";
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
      return "plus";
    // Keycodes ignore Shift, so on layouts where plus is Shift and "=", that key arrives as
    // "equals", not "plus".
    case SDLK_EQUALS:
      return "equals";
    case SDLK_TAB:
      return "tab";
    case SDLK_BACKSPACE:
      return "backspace";
    default:
      break;
  }
  // The function keycodes F1 to F12 are consecutive: SDLK_F5 - SDLK_F1 + 1 is 5, giving "f5".
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return "f" + std::to_string(keycode - SDLK_F1 + 1);
  if ((keycode >= 'a' && keycode <= 'z') || (keycode >= '0' && keycode <= '9')) {
    return std::string(1, static_cast<char>(keycode));
  }
  // Other keys take SDL's name in lower case with underscores for spaces: "Left Shift" becomes
  // "left_shift". A key SDL has no name for gives an empty string.
  std::string name = SDL_GetKeyName(keycode);
  for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool SdlWindow::pollEvent(WindowEvent& event) {
  SDL_Event e;
  // Events nobody translates are dropped and the loop goes on, so false means the queue is empty,
  // not that an event was unknown. The contents of `event` mean nothing then.
  while (SDL_PollEvent(&e) != 0) {
    if (pads_ && pads_->translate(&e, event)) return true;
    if (translate(&e, event)) return true;
  }
  return false;
}

bool SdlWindow::translate(const void* sdlEvent, WindowEvent& out) const {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // Clears what an earlier event left, so fields a case does not set hold their defaults.
  out = WindowEvent{};
  const PixelSize window = size();
  const PixelSize drawable = drawableSize();
  // Mouse positions come in window coordinates; the UI works in drawable pixels.
  const float sx =
      window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
  // Width and height scale separately, and a zero size gives 1 rather than a division by zero.
  // With a window 540 wide and a drawable 1080 wide, a click at x = 100 is reported at 200.
  const float sy =
      window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
  switch (e.type) {
    case SDL_QUIT:
      out.type = WindowEventType::Quit;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // SDL sends this for changes made by the program as well as by the user, so setSize() is
        // reported too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.type = WindowEventType::Resized;
          out.width = drawable.width;
          out.height = drawable.height;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          out.type = WindowEventType::Exposed;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.type = WindowEventType::FocusLost;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.type = WindowEventType::FocusGained;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.type = WindowEventType::Minimized;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          out.type = WindowEventType::Restored;
          return true;
        default:
          return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
      out.key = keyName(e.key.keysym.sym);
      out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      // A held key keeps sending KeyDown with repeat set; a reader that wants single presses must
      // test it.
      out.repeat = e.key.repeat != 0;
      return true;
    case SDL_TEXTINPUT:
      out.type = WindowEventType::TextInput;
      out.key = e.text.text;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL makes out of touches are dropped, because the same touch already
      // arrives as a finger event and would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp;
      out.button = e.button.button;
      out.x = static_cast<float>(e.button.x) * sx;
      out.y = static_cast<float>(e.button.y) * sy;
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.type = WindowEventType::MouseMove;
      out.x = static_cast<float>(e.motion.x) * sx;
      out.y = static_cast<float>(e.motion.y) * sy;
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      out.type = e.type == SDL_FINGERDOWN ? WindowEventType::FingerDown
                 : e.type == SDL_FINGERUP ? WindowEventType::FingerUp
                                          : WindowEventType::FingerMove;
      out.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
      // Finger positions are 0..1 of the window.
      out.x = e.tfinger.x * static_cast<float>(drawable.width);
      // A finger at y = 0.5 on a drawable 1920 high lands at 960; sx and sy play no part, as these
      // values are not window coordinates.
      out.y = e.tfinger.y * static_cast<float>(drawable.height);
      return true;
    default:
      return false;
  }
}

}  // namespace desktop

namespace desktop {

void SdlWindow::setIcon(const std::uint8_t* rgba, int width, int height) {
  // The surface borrows the caller's pixels without copying them, at 4 bytes per pixel and width *
  // 4 per row, so `rgba` must hold width * height * 4 bytes. The cast is only there because SDL
  // takes a non-const pointer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);
  // SDL keeps its own copy of the icon, so the surface can go at once; freeing it leaves the
  // caller's pixels alone.
  SDL_FreeSurface(surface);
}

}  // namespace desktop
