/*
 * Builds the objects the menu scenes have in common, each call adding new ones to the engine or
 * canvas it is given. Camera and Music return what they made, so a scene can adjust it further.
 */
#include "scenes/MenuSceneParts.h"

#include "menus/MusicScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "scenes/MusicSynth.h"
#include "scenes/UiBuilders.h"
#include "screen/CameraDestroy.h"

using namespace platform;

GameObject& MenuSceneParts::Camera(Engine& engine) {
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().setPosition({0.0f, 1.0f, -10.0f});
  // Qualified because plain Camera names this member function here.
  cam.AddComponent<platform::Camera>();
  cam.AddComponent<AudioListener>();
  cam.AddComponent<CameraDestroy>();
  return cam;
}

void MenuSceneParts::Backgrounds(GameObject& canvas, Color wide, Color tall) {
  UiBuilders::Panel(canvas, "Image16:9", UiRect::Fill(), wide);
  UiBuilders::Panel(canvas, "Image18:9", UiRect::Fill(), tall);
}

GameObject& MenuSceneParts::Music(Engine& engine) {
  GameObject& music = engine.CreateObject("Music");
  auto& source = music.AddComponent<AudioSource>();
  // One shared clip; its samples are not synthesised at this point.
  source.clip = MusicSynth::MenuTheme();
  source.loop = true;
  source.playOnAwake = true;
  source.volume = 0.6f;
  music.AddComponent<MusicScript>();
  return music;
}
