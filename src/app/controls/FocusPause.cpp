#include "app/controls/FocusPause.h"

#include "app/controls/GameControls.h"
#include "menus/MenuButton.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"
#include "scenes/ObjectNames.h"

using namespace platform;

bool FocusPause::onFocusLost() {
  // Find() sees active objects only: a hidden pause button or a menu that is not up reads as absent.
  const Ref<GameObject> pause = engine_.Find(object_names::kPauseButton);
  if (!pause || engine_.Find(object_names::kPauseMenu) || engine_.Find(object_names::kGameOverMenu))
    return false;
  if (!pause->GetComponent<MenuButton>()) return false;

  // The release itself, not a tap for the next frame: the window may get no frame while it is away, and
  // nothing else on screen can take the touch instead.
  UiSystem& ui = engine_.module<UiSystem>();
  const Vector2 centre = ui.screenCenterOf(*pause).value_or(Vector2(0.0f));
  return ui.releaseNow(*pause, centre);
}

void FocusPause::onEscape(GameControls& controls) {
  if (engine_.activeScene().name != object_names::kRunScene) return;
  if (engine_.Find(object_names::kRestartQuestion)) {
    controls.tap(object_names::kKeepRun);
    return;
  }
  if (engine_.Find(object_names::kPauseMenu)) {
    controls.tap(object_names::kContinue);
    return;
  }
  onFocusLost();
}
