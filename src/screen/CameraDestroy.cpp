/*
 * Does two jobs, depending on the object it sits on. At start the active scene's name selects a
 * layout method, which compares the camera's aspect ratio with kTallScreen and sets the field of
 * view, the background image or the canvas scaler. Afterwards the callbacks destroy the object
 * when it leaves view, or when it is a cannon bullet that touches an enemy. The layouts look
 * objects up by name, so the scene must hold them under exactly those names.
 */
#include "screen/CameraDestroy.h"

#include <string>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/math/NumberFormat.h"
#include "platform/physics/Collider.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using platform::Debug;
using platform::FormatFloat;
using platform::GameObject;
using platform::Image;
using platform::Ref;

namespace {
// Aspect ratios (width / height) at or below this are tall screens (18:9 and beyond).
constexpr float kTallScreen = 0.51f;

Ref<Image> imageOn(const std::string& objectName) {
  return GameObject::Find(objectName)->GetComponent<Image>();
}

// Where a UI object sits on the screen; any other object's world position.
platform::Vector3 positionOf(const GameObject& object) {
  if (const Ref<platform::RectTransform> rect = object.GetComponent<platform::RectTransform>())
    return rect->position();
  return object.transform().position();
}
}  // namespace

// The result grows as the screen gets narrower: 0.5 gives 0.05 / 0.5 + 0 = 0.1, and 0.45 gives
// about 0.111 + 0.05 = 0.161. The ratio must not be zero.
float CameraDestroy::calulateRatio(float myRatio) {
  return 0.05f / myRatio + (0.5f - myRatio);
}

void CameraDestroy::Start() {
  const std::string scene = platform::SceneManager::GetActiveScene().name;
  // Bullets with this component also start during "Scene1", so the object's name is checked to let
  // the main camera alone set the view.
  if (name() == "MainCamera" && scene == "Scene1") gameSceneLayout();
  if (scene == "PantallaIni") titleLayout();
  if (scene == "Taller") workshopLayout();
}

void CameraDestroy::gameSceneLayout() {
  const float a = GetComponent<platform::Camera>()->aspect();
  // A 9:18 screen (0.5) gets 60 and a 9:16 one (0.5625) gets 55; exactly 0.51 counts as tall.
  platform::Camera::main()->fieldOfView = a <= kTallScreen ? 60.0f : 55.0f;
}

void CameraDestroy::titleLayout() {
  const Ref<Image> wide = imageOn("Image16:9");
  const Ref<Image> tall = imageOn("Image18:9");
  firstMenu = GameObject::Find("FirstMenu")->GetComponent<platform::CanvasScaler>();
  const float a = GetComponent<platform::Camera>()->aspect();
  Debug::Log("el Aspect es = " + FormatFloat(a));
  if (a <= kTallScreen) {
    wide->gameObject().SetActive(false);
    tall->gameObject().SetActive(true);
    const float m = calulateRatio(a);
    Debug::Log("Entra en 19:8 = " + FormatFloat(m));
    firstMenu->matchWidthOrHeight = m;
  } else {
    wide->gameObject().SetActive(true);
    tall->gameObject().SetActive(false);
    firstMenu->matchWidthOrHeight = 0.0f;
  }
}

void CameraDestroy::workshopLayout() {
  Debug::Log("Entra en taller");
  const Ref<Image> wide = imageOn("Image16:9");
  const Ref<Image> tall = imageOn("Image18:9");
  const float a = GetComponent<platform::Camera>()->aspect();
  if (a <= kTallScreen) {
    wide->gameObject().SetActive(false);
    Debug::Log(platform::FormatVector(positionOf(wide->gameObject())));
    tall->gameObject().SetActive(true);
  } else {
    wide->gameObject().SetActive(true);
    tall->gameObject().SetActive(false);
  }
}

void CameraDestroy::OnBecameInvisible() {
  platform::Destroy(gameObject());
}

void CameraDestroy::OnTriggerEnter(platform::Collider& other) {
  // The name matches a spawned copy of the bullet, so other objects with this component pass
  // through enemies without effect. The explosion takes the enemy's position and rotation, not the
  // bullet's.
  if (name() != "CanonBullet(Clone)" || !other.CompareTag("Enemy")) return;
  const platform::Transform& at = other.transform();
  platform::Instantiate(boomEffect, at.position(), at.rotation());
  platform::Destroy(gameObject());
}
