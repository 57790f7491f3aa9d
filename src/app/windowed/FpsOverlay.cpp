/*
 * Brings the active scene's viewers into line with one flag, on each scene change and each
 * setShown call.
 */
#include "app/windowed/FpsOverlay.h"

#include "menus/FpsViewer.h"
#include "platform/core/Engine.h"

FpsOverlay::FpsOverlay(platform::Engine& engine, bool shown) : engine_(engine), shown_(shown) {
  // The callback captures `this` and is not unregistered here, so the overlay must outlive the
  // engine's scene changes.
  engine_.AddActiveSceneChanged([this](const platform::Scene&, const platform::Scene&) { apply(); });
}

void FpsOverlay::setShown(bool shown) {
  shown_ = shown;
  apply();
}

void FpsOverlay::apply() {
  const auto viewers = engine_.FindObjectsOfType<FpsViewer>();
  if (shown_ && viewers.empty()) {
    engine_.CreateObject("FpsViewer").AddComponent<FpsViewer>();
  } else if (!shown_) {
    for (FpsViewer* viewer : viewers) engine_.Destroy(viewer->gameObject());
  }
}
