#include "scenes/WorldBar.h"

using namespace platform;

void WorldBar::LateUpdate() {
  Image* image = source.get();
  Renderer* bar = fill.get();
  if (!image || !bar) return;
  const float shown = length * image->fillAmount();
  bar->meshScale.x = shown;
  // The bar stays pinned at its left end.
  bar->meshOffset.x = (shown - length) * 0.5f;
}
