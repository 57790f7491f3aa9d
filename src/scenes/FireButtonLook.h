#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class CanonMovement;

/// FUEGO greys out while the cannon has no ammunition left, so an empty gun shows before it is tried.
/// It only reads the cannon and only changes colours.
class FireButtonLook : public platform::Component {
 public:
  platform::Ref<CanonMovement> cannon;
  platform::Ref<platform::Image> face;
  platform::Ref<platform::Text> caption;

  [[nodiscard]] bool empty() const noexcept { return empty_; }

  void Start() override;
  void LateUpdate() override;

 private:
  platform::Color face_;
  platform::Color caption_;
  bool empty_ = false;
};
