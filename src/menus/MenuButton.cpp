/*
 * Turns the release of a named button into a scene load, a quit, a pause, a resume or a camera
 * swap. Start finds the menus and cameras once, and the later handlers work through those stored
 * handles. Pausing and resuming are mirror images over the same three things: pause menu, joystick
 * and time scale. Game over does not come from a press but as a message that Start subscribes to.
 */
#include "menus/MenuButton.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/resources/Resources.h"
#include "platform/time/Time.h"

using platform::Debug;
using platform::GameObject;
using platform::Ref;
using platform::SceneManager;
using platform::Time;
using platform::Transform;

namespace {
const std::string kGameScene = "Scene1";
const std::string kTitleScene = "PantallaIni";
const std::string kWorkshopScene = "Taller";

// A child of `parent` by name, active or not; an empty handle when there is none, so using it throws.
Ref<Transform> child(const Ref<Transform>& parent, const std::string& name) {
  return Ref<Transform>(parent->Find(name));
}
}  // namespace

void MenuButton::Start() {
  const std::string& n = name();
  menu = GameObject::Find("Menu");
  menuGameOver = GameObject::Find("MenuGameOver");
  platform::MessageCenter::Default().AddObserver(*this, "DestruidoCanon");

  // Only the game scene has these cameras, so in the other scenes both handles stay empty. Going
  // through the parent also finds a camera that is switched off.
  if (SceneManager::GetActiveScene().name == kGameScene) {
    const Ref<Transform> limits = GameObject::Find("Limites")->transform();
    const Ref<Transform> holder = child(limits, "Limite(Aqui esta la camara)");
    camara = child(holder, "MainCamera")->gameObject();
    camaraort = child(holder, "MainCameraOrt")->gameObject();
  }

  // Only the pause button hides the menus, and it does so after its own lookups, which need them
  // active. If hiding the first one throws, the second is skipped too and the error is just
  // logged.
  if (n == "Pausa") {
    try {
      menu->SetActive(false);
      menuGameOver->SetActive(false);
    } catch (const std::exception& e) {
      Debug::Log(std::string("No está activado el menu ") + e.what());
    }
  }
}

void MenuButton::OnPointerUp(platform::PointerEvent& /*event*/) {
  const std::string n = name();
  Debug::Log(n);
  // Every matching row runs; the names are distinct, so at most one does.
  if (n == "Continuar") {
    joystick->SetActive(true);
    menu->SetActive(false);
    Debug::Log(n + "Pulsado");
    Time::setTimeScale(1.0f);
  }
  if (n == "Salir") {
    if (SceneManager::GetActiveScene().name == kGameScene) {
      // The pause menu leaves the time scale at 0, so it goes back to 1 before the title scene
      // loads.
      Time::setTimeScale(1.0f);
      SceneManager::LoadScene(kTitleScene);
    } else {
      platform::Application::Quit();
    }
  }
  if (n == "Pausa") {
    menu->SetActive(true);
    joystick->SetActive(false);
    Time::setTimeScale(0.0f);
  }
  if (n == "Comenzar" || n == "Jugar") {
    Time::setTimeScale(1.0f);
    SceneManager::LoadScene(kGameScene);
  }
  if (n == "Taller") SceneManager::LoadScene(kWorkshopScene);
  if (n == "Volver") SceneManager::LoadScene(kTitleScene);
  if (n == "Camara") toggleCamera();
}

void MenuButton::toggleCamera() {
  // The state of the first camera alone decides the swap, so afterwards exactly one of the two is
  // switched on.
  if (camara->activeInHierarchy()) {
    camara->SetActive(false);
    camaraort->SetActive(true);
  } else {
    camara->SetActive(true);
    camaraort->SetActive(false);
  }
}

bool MenuButton::receive(const std::string& name, const platform::Notification& /*n*/) {
  // False tells the caller that the message was not handled here.
  if (name != "DestruidoCanon") return false;
  DestruidoCanon();
  return true;
}

void MenuButton::DestruidoCanon() {
  menuGameOver->SetActive(true);
  joystick->SetActive(false);
}
