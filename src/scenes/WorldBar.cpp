#include "scenes/WorldBar.h"

using namespace platform;

void WorldBar::LateUpdate() {
  Image* image = source.get();
  Renderer* bar = fill.get();
  if (!image || !bar) return;
  const float shown = length * image->fillAmount();
  bar->setMeshScale({shown, bar->meshScale().y, bar->meshScale().z});
  // The bar stays pinned at its left end.
  bar->setMeshOffset({(shown - length) * 0.5f, bar->meshOffset().y, bar->meshOffset().z});
}
