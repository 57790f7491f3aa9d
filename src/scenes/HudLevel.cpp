/*
 * Finds the run director through the stats table at start, then rewrites the label only when the
 * level differs from the last one shown; the initial -1 makes level 0 count as a change.
 */
#include "scenes/HudLevel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "run/Score1.h"
#include "scenes/ObjectNames.h"

void HudLevel::Start() {
  if (const platform::Ref<platform::GameObject> data = platform::GameObject::Find(object_names::kStatsTable))
    director_ = data->GetComponent<Score1>();
}

void HudLevel::LateUpdate() {
  if (!director_ || !label) return;
  const int level = director_->nivelActual();
  if (level == shown_) return;
  shown_ = level;
  label->text = std::to_string(level);
}
