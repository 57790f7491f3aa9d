#pragma once

#include "platform/core/Component.h"

namespace platform {

/// The ears of the scene. Sound is heard only while at least one listener is enabled on an active object.
class AudioListener : public Component {
 protected:
  void onAttached() override;
  void onDetached() override;
};

}  // namespace platform
