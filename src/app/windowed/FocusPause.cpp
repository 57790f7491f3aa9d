#include "app/windowed/FocusPause.h"

#include "app/common/GameControls.h"
#include "menus/MenuButton.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

bool FocusPause::onFocusLost() {
  // Find() sees active objects only: a hidden pause button or a menu that is not up reads as absent.
  const Ref<GameObject> pause = engine_.Find("Pausa");
  if (!pause || engine_.Find("Menu") || engine_.Find("MenuGameOver")) return false;
  const Ref<MenuButton> button = pause->GetComponent<MenuButton>();
  if (!button) return false;

  // The release itself, not a press for the next frame: the window may get no frame while it is away,
  // and nothing else on screen can take the touch instead.
  PointerEvent release;
  release.pointerId = -1;
  if (const auto centre = engine_.module<UiSystem>().screenCenterOf(*pause)) {
    release.position = *centre;
    release.pressPosition = *centre;
  }
  bool released = false;
  engine_.callGuarded([&] {
    button->OnPointerUp(release);
    released = true;
  });
  return released;
}

void FocusPause::onEscape(GameControls& controls) {
  if (engine_.activeScene().name != "Scene1") return;
  if (engine_.Find("ConfirmarReiniciar")) {
    controls.tap("NoReiniciar");
    return;
  }
  if (engine_.Find("Menu")) {
    controls.tap("Continuar");
    return;
  }
  onFocusLost();
}
