#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

/// Shows another label's text, every frame: the run's points repeated on the game-over screen.
class TextCopy : public platform::Component {
 public:
  platform::Ref<platform::Text> source;
  platform::Ref<platform::Text> target;

  void Update() override;
};
