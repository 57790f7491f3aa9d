#pragma once

#include <optional>
#include <string>

#include "app/medals/MedalList.h"
#include "app/windowed/DrawnSprites.h"

/// The medals' icons, drawn in code: a round medal on a ribbon, its face in the medal's own colour with
/// an emblem of what earns it (a star for a boss, three for all three, chevrons for the top level, a
/// clock, a screw, a gem, a shield, a heart, a plane, a target, a calendar, a wrench).
class MedalIcons {
 public:
  static constexpr int kSize = 128;

  /// The icon called `name` ("medal-<key>"), or none when no medal has that name.
  [[nodiscard]] static std::optional<DrawnSprites::Picture> Make(const std::string& name);
  /// The icon's colour at (x, y), each -1..1, y down.
  [[nodiscard]] static DrawnSprites::Rgba At(MedalList::Id id, float x, float y);
};
