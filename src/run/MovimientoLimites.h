#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

/// Scrolls the limits body forward along +z at the track speed, which steps up at each "UpgradeTime".
class MovimientoLimites : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody> rbl;

  void Start() override;
  void FixedUpdate() override;
  bool receive(const std::string& name, const platform::Notification& n) override;

  /// Takes the next entry of the speed table; past its end nothing changes.
  void UpgradeTime();

 private:
  float speed = 3.0f;
  int i = 0;
  std::array<float, 11> speedArrray{3.0f, 3.0f, 3.3f, 3.3f, 3.6f, 3.6f, 3.9f, 3.9f, 4.2f, 4.2f, 4.5f};
};
