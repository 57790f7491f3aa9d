#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class Score1;

/// Shows the run's level (0-9) under the points: read from the run director each frame, never written.
class HudLevel : public platform::Component {
 public:
  platform::Ref<platform::Text> label;

  void Start() override;
  void LateUpdate() override;

 private:
  platform::Ref<Score1> director_;
  int shown_ = -1;
};
