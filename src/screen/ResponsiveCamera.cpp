/*
 * Compares the screen's width with its height and switches each camera together with its
 * AudioListener, so picture and sound change over as one.
 */
#include "screen/ResponsiveCamera.h"

#include <exception>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/camera/Camera.h"
#include "platform/log/Debug.h"
#include "platform/resources/Resources.h"

void ResponsiveCamera::Update() {
  const int w = platform::Screen::width();
  const int h = platform::Screen::height();
  // A square screen counts as portrait.
  const bool portrait = w <= h;
  PortraitCamera->enabled = portrait;
  PortraitCamera->GetComponent<platform::AudioListener>()->enabled = portrait;
  // The portrait pair is set before this block, so an exception from the landscape side is logged
  // and leaves the portrait camera already switched.
  try {
    LandscapeCamera->enabled = !portrait;
    LandscapeCamera->GetComponent<platform::AudioListener>()->enabled = !portrait;
  } catch (const std::exception& e) {
    platform::Debug::Log(std::string("No hay camara en Landscape") + e.what());
  }
}
