#include "menus/MusicScript.h"

#include "platform/core/Engine.h"

platform::Ref<MusicScript> MusicScript::instance;

MusicScript::~MusicScript() {
  // A handle only knows ids, and a later engine hands the same ids out again: never let the class-wide
  // handle outlive the object it names.
  if (kept_) instance = {};
}

void MusicScript::Awake() {
  if (instance && instance.get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  instance = this;
  kept_ = true;
  platform::DontDestroyOnLoad(gameObject());
}

void MusicScript::Update() {
  if (platform::SceneManager::GetActiveScene().name == "Scene1") platform::Destroy(gameObject());
}
