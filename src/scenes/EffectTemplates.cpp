/*
 * Wraps each burst in a named prefab whose callback dresses the root with one effect shape and one
 * component. Three bursts carry ParticleManager; the boss's carries CameraDestroy instead, as it
 * has to stay in place until the view has passed.
 */
#include "scenes/EffectTemplates.h"

#include "platform/core/GameObject.h"
#include "scenes/Shapes.h"
#include "screen/CameraDestroy.h"
#include "screen/ParticleManager.h"

using namespace platform;

PrefabRef EffectTemplates::Muzzle() {
  return MakePrefab("Vfx_Muzzle", [](GameObject& root) {
    Shapes::Effect(root, EffectKind::Muzzle, {1.0f, 0.85f, 0.3f, 1.0f}, 0.8f);
    root.AddComponent<ParticleManager>();
  });
}

PrefabRef EffectTemplates::ScrewSplash() {
  return MakePrefab("ScrewSplash", [](GameObject& root) {
    Shapes::Effect(root, EffectKind::ScrewSplash, {1.0f, 0.8f, 0.2f, 1.0f}, 1.2f);
    root.AddComponent<ParticleManager>();
  });
}

PrefabRef EffectTemplates::Boom() {
  return MakePrefab("Vfx_Boom ", [](GameObject& root) {
    Shapes::Effect(root, EffectKind::Boom, {1.0f, 0.45f, 0.1f, 1.0f}, 1.8f);
    root.AddComponent<ParticleManager>();
  });
}

PrefabRef EffectTemplates::BossAppear() {
  return MakePrefab("Vfx_BossAppear", [](GameObject& root) {
    // Shares the explosion's effect kind; the colour and the larger last argument are what set the
    // two shapes apart.
    Shapes::Effect(root, EffectKind::Boom, {0.8f, 0.3f, 1.0f, 1.0f}, 4.0f);
    // It stays where it burst while the track scrolls on; it goes when the view leaves it behind.
    root.AddComponent<CameraDestroy>();
  });
}
