/*
 * Gives game objects their renderers and box colliders, mostly from measurements along the world
 * axes that SpawnFrame converts to the object's own. The collider helpers all go through Trigger
 * and then change what differs. Each call adds a new component, so calls on one object add up, as
 * the two boxes of the health bar do.
 */
#include "scenes/Shapes.h"

#include "scenes/Layout.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/WorldBar.h"

using namespace platform;

Renderer& Shapes::Add(GameObject& object, const SpawnFrame& frame, PrimitiveShape shape, Color color,
                      const Vector3& size, const Vector3& offset, const Vector3& eulerDegrees) {
  auto& r = object.AddComponent<Renderer>();
  r.setShape(shape);
  r.color = color;
  r.setMeshOffset(frame.Offset(offset));
  r.setMeshRotation(frame.Rotation(eulerDegrees));
  // Passed on as given, because the mesh rotation above already cancels the spawn turn. Trigger
  // sets no rotation, so it has to convert the size instead.
  r.setMeshScale(size);
  return r;
}

Renderer& Shapes::Effect(GameObject& object, EffectKind kind, Color color, float radius,
                         const Vector3& offset) {
  auto& r = object.AddComponent<Renderer>();
  r.setEffect(kind);
  r.color = color;
  r.setEffectRadius(radius);
  // With no frame to convert it, this offset is along the object's own axes.
  r.setMeshOffset(offset);
  return r;
}

BoxCollider& Shapes::Trigger(GameObject& object, const SpawnFrame& frame, const Vector3& size,
                             const Vector3& offset) {
  auto& c = object.AddComponent<BoxCollider>();
  c.isTrigger = true;
  // For a spawn turn of 90 degrees about Y, a world size of {1, 2, 3} becomes {3, 2, 1}.
  c.size = frame.Size(size);
  c.center = frame.Offset(offset);
  return c;
}

BoxCollider& Shapes::Solid(GameObject& object, const SpawnFrame& frame, const Vector3& size,
                           const Vector3& offset) {
  BoxCollider& c = Trigger(object, frame, size, offset);
  c.isTrigger = false;
  return c;
}

BoxCollider& Shapes::Area(GameObject& object, const SpawnFrame& frame, const Vector3& size,
                          const Vector3& offset) {
  BoxCollider& c = Trigger(object, frame, size, offset);
  c.enabled = false;
  return c;
}

BoxCollider& Shapes::PlayVolume(GameObject& object, const SpawnFrame& frame, float objectY, float width,
                                float depth) {
  // The band's limits relative to the object. For a band from 0 to 4 and an object at 1 they are
  // -1 and 3: height 4, centre 1 above the object, which is 2 in the world.
  const float bottom = layout::kPlayBottom - objectY;
  const float top = layout::kPlayTop - objectY;
  return Trigger(object, frame, {width, top - bottom, depth}, {0.0f, (top + bottom) * 0.5f, 0.0f});
}

Image& Shapes::HealthBar(GameObject& object, const SpawnFrame& frame, const Vector3& offset, float length) {
  GameObject& bar = object.CreateChild(object_names::kHealthBar);
  bar.transform().setLocalPosition(frame.Offset(offset));
  // The bar's own axes are the world's, so it reads left to right whatever way its owner is turned.
  bar.transform().setLocalRotation(frame.Rotation());
  auto& image = bar.AddComponent<Image>();
  // The child's rotation has already undone the spawn turn, so its parts need an identity frame;
  // using `frame` again would turn them twice.
  const SpawnFrame upright;
  Add(bar, upright, PrimitiveShape::Box, palette::kBarBack, {length + 0.1f, 0.12f, 0.25f});
  auto& shown = bar.AddComponent<WorldBar>();
  shown.source = image;
  // Thicker and raised by 0.02, its top reaches 0.10 against the back's 0.06, so the back does not
  // hide it.
  shown.fill =
      Add(bar, upright, PrimitiveShape::Box, palette::kBarHealth, {length, 0.16f, 0.2f}, {0, 0.02f, 0});
  shown.length = length;
  return image;
}
