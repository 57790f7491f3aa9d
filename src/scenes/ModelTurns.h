#pragma once

#include "platform/math/Math.h"

/// The Euler turns (degrees) the templates are spawned with, shared with the model catalogue so a part
/// described along the world axes lands where the template's own shapes are.
namespace model_turns {

// The cannon is turned so that its −right axis, its firing direction, points down the track.
inline const platform::Vector3 kCannonTurn{0.0f, 90.0f, 0.0f};
// The spawners' turns for each kind.
inline const platform::Vector3 kDrillTurn{0.0f, -90.0f, 90.0f};
inline const platform::Vector3 kPlaneTurn{0.0f, -90.0f, 0.0f};
inline const platform::Vector3 kLogTurn{0.0f, -90.0f, 0.0f};
// The run director turns the boss by these, which points its up axis down the track.
inline const platform::Vector3 kBossTurn{0.0f, 270.0f, 90.0f};

// A cylinder's axis is its y; these lay it along z and along x.
inline const platform::Vector3 kAlongZ{90.0f, 0.0f, 0.0f};
inline const platform::Vector3 kAlongX{0.0f, 0.0f, 90.0f};
// A cone's tip is at its +y; this points it down the track, towards the cannon.
inline const platform::Vector3 kTipDownTrack{-90.0f, 0.0f, 0.0f};

}  // namespace model_turns
