#pragma once

#include "platform/core/Prefab.h"

/// The boss that arrives at levels 2, 5 and 8, and its homing rocket.
class BossTemplates {
 public:
  /// "Rocket", tagged "Enemy": homes on the cannon, then boosts straight; two hits end it.
  [[nodiscard]] static platform::PrefabRef Rocket();
  /// "BossParent" holding "Boss" (the fight, its animation states and its health bar at the top of the
  /// screen). `bullet` is its volley shot, `boom` the explosion its hits and rockets show, `appear` the
  /// burst it arrives with.
  [[nodiscard]] static platform::PrefabRef Boss(const platform::PrefabRef& bullet,
                                                const platform::PrefabRef& rocket,
                                                const platform::PrefabRef& boom,
                                                const platform::PrefabRef& appear);
};
