/*
 * Adds an FpsViewer whenever the active scene changes to one without it; the callback holds
 * `engine` by reference, so that must outlive it.
 */
#include "app/desktop/FpsOverlay.h"

#include "menus/FpsViewer.h"
#include "platform/core/Engine.h"

void FpsOverlay::ShowInEveryScene(platform::Engine& engine) {
  engine.AddActiveSceneChanged([&engine](const platform::Scene&, const platform::Scene&) { Ensure(engine); });
}

void FpsOverlay::Ensure(platform::Engine& engine) {
  if (engine.FindObjectOfType<FpsViewer>()) return;
  engine.CreateObject("FpsViewer").AddComponent<FpsViewer>();
}
