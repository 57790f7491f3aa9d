#pragma once

#include "platform/core/Component.h"

/// The title and workshop music: the first music object survives scene loads, the copies later scenes
/// bring are dropped, and it ends when the game scene becomes active.
class MusicScript : public platform::Component {
 public:
  ~MusicScript() override;

  /// The kept music component; empty once its object is gone.
  [[nodiscard]] static const platform::Ref<MusicScript>& Instance() noexcept { return instance; }

  void Awake() override;
  void Update() override;

 private:
  static platform::Ref<MusicScript> instance;
  bool kept_ = false;
};
