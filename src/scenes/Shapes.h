#pragma once

#include "platform/camera/Renderer.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "scenes/SpawnFrame.h"

/// Builder helpers for the primitive look and the volumes of templates and scene objects. Sizes and
/// offsets are along the world axes as the object will stand once spawned (see SpawnFrame).
class Shapes {
 public:
  /// A renderer drawing `shape` of world size `size` at `offset` from the object, turned by
  /// `eulerDegrees` in the world.
  static platform::Renderer& Add(platform::GameObject& object, const SpawnFrame& frame,
                                 platform::PrimitiveShape shape, platform::Color color,
                                 const platform::Vector3& size, const platform::Vector3& offset = {},
                                 const platform::Vector3& eulerDegrees = {});
  /// A particle burst of `kind` reaching `radius` world units around `offset`.
  static platform::Renderer& Effect(platform::GameObject& object, platform::EffectKind kind,
                                    platform::Color color, float radius,
                                    const platform::Vector3& offset = {});
  /// A trigger box of world size `size` at `offset`.
  static platform::BoxCollider& Trigger(platform::GameObject& object, const SpawnFrame& frame,
                                        const platform::Vector3& size, const platform::Vector3& offset = {});
  /// A solid box of world size `size` at `offset`.
  static platform::BoxCollider& Solid(platform::GameObject& object, const SpawnFrame& frame,
                                      const platform::Vector3& size, const platform::Vector3& offset = {});
  /// A box that only gives an area its size (spawn zones, screw zones): it takes no part in physics.
  static platform::BoxCollider& Area(platform::GameObject& object, const SpawnFrame& frame,
                                     const platform::Vector3& size, const platform::Vector3& offset = {});
  /// A trigger that spans the whole gameplay height band at the object's spot, whatever height the object
  /// stands at (`objectY`), so things over the same place on the track always touch.
  static platform::BoxCollider& PlayVolume(platform::GameObject& object, const SpawnFrame& frame,
                                           float objectY, float width, float depth);
  /// A child "HealthBar" holding the health image the game logic fills, shown as a bar `length` long
  /// floating at `offset` (world axes) above the object. Returns the image.
  static platform::Image& HealthBar(platform::GameObject& object, const SpawnFrame& frame,
                                    const platform::Vector3& offset, float length);
};
