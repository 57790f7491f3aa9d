#pragma once

#include "platform/core/Component.h"

namespace platform {
class Text;
}

/// The workshop's coin display: shows the stored balance, refreshed every frame.
class ShoppingControl : public platform::Component {
 public:
  platform::Ref<platform::Text> myCoins;
  /// The balance as last read.
  int coins = 0;

  void Start() override;
  void Update() override;

 private:
  void refresh();
};
