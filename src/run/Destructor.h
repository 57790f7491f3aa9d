#pragma once

#include "platform/core/Component.h"
#include "run/Creador.h"

/// Removes every object that reaches it; ground tiles also free a place in the Creador's count.
class Destructor : public platform::Component {
 public:
  platform::Ref<Creador> creador;

  void OnTriggerEnter(platform::Collider& other) override;
};
