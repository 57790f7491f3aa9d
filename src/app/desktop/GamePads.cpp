/*
 * Opens SDL game controllers as they appear, closes them as they go, and rewrites their button and
 * axis events as WindowEvents. `open_` maps SDL's instance id to the open handle, and that id is
 * the `pad` number in the events. translate() fills `out` only when it returns true, resetting it
 * first so that no field of an earlier event is left.
 */
#include "app/desktop/GamePads.h"

#include <SDL.h>

#include "app/desktop/SdlWindow.h"

namespace desktop {

GamePads::GamePads() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GamePads::~GamePads() {
  // Handles are closed while the subsystem still runs. SDL counts starts and quits, so the quit
  // below is made only if the start succeeded.
  for (auto& [id, pad] : open_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string GamePads::name(int pad) const {
  const auto it = open_.find(pad);
  if (it == open_.end()) return "";
  const char* n = SDL_GameControllerName(static_cast<SDL_GameController*>(it->second));
  return n != nullptr ? n : "";
}

bool GamePads::translate(const void* sdlEvent, WindowEvent& out) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the device index here; every later event names the instance id.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (pad == nullptr) return false;
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // Opening a device twice makes SDL return the same handle with its reference count raised,
      // so the close below drops just the extra reference.
      if (open_.count(id) != 0) {
        SDL_GameControllerClose(pad);  // the same one again: it is open already
        return false;
      }
      // Stored before name(id) is called, which looks the handle up in `open_` and would otherwise
      // give "".
      open_[id] = pad;
      out = WindowEvent{};
      out.type = WindowEventType::PadAdded;
      out.pad = id;
      out.key = name(id);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = open_.find(e.cdevice.which);
      if (it == open_.end()) return false;
      SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
      open_.erase(it);
      out = WindowEvent{};
      out.type = WindowEventType::PadRemoved;
      out.pad = e.cdevice.which;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* button =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      // SDL returns null for a button it has no name for; such an event is dropped.
      if (button == nullptr) return false;
      out = WindowEvent{};
      out.type =
          e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::PadButtonDown : WindowEventType::PadButtonUp;
      out.pad = e.cbutton.which;
      out.key = button;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const char* axis =
          SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
      if (axis == nullptr) return false;
      out = WindowEvent{};
      out.type = WindowEventType::PadAxis;
      out.pad = e.caxis.which;
      out.key = axis;
      // −32768..32767 to −1..1, the same reach both ways.
      out.x = e.caxis.value < 0 ? static_cast<float>(e.caxis.value) / 32768.0f
                                : static_cast<float>(e.caxis.value) / 32767.0f;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace desktop
