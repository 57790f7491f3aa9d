/*
 * Builds the full-screen question about sharing scores and returns its root object. The name field
 * and both answers are buttons that differ in the ScoreAsk their ScoreButton carries; nothing is
 * sent or stored here. Later siblings cover earlier ones, so build it after whatever it should
 * hide.
 */
#include "scenes/SharePanel.h"

#include "scenes/Palette.h"
#include "scenes/ScoreButton.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

GameObject& SharePanel::Build(GameObject& canvas) {
  Image& panel = UiBuilders::Panel(canvas, kName, UiRect::Fill(), palette::kDialog, true);
  GameObject& p = panel.gameObject();
  UiBuilders::Label(p, "PreguntaCompartir", UiRect::At({0.5f, 0.5f}, {0.0f, 560.0f}, {1000.0f, 140.0f}),
                    Texts::Get("scores.askTitle"), 76);
  UiBuilders::Label(p, "DetalleCompartir", UiRect::At({0.5f, 0.5f}, {0.0f, 400.0f}, {960.0f, 160.0f}),
                    Texts::Get("scores.askDetail"), 38);
  UiBuilders::Label(p, "EtiquetaNombre", UiRect::At({0.5f, 0.5f}, {0.0f, 230.0f}, {900.0f, 70.0f}),
                    Texts::Get("scores.name"), 44);
  // The name field is a button with an empty caption: pressing it asks for EditName, and the typed
  // name has to be written into the caption from outside.
  GameObject& field =
      UiBuilders::Button(p, "CampoNombre", UiRect::At({0.5f, 0.5f}, {0.0f, 110.0f}, {900.0f, 140.0f}), "", 60,
                         ButtonStyle::Neutral);
  field.AddComponent<ScoreButton>().action = ScoreAsk::EditName;
  UiBuilders::Label(p, "AvisoNombre", UiRect::At({0.5f, 0.5f}, {0.0f, -10.0f}, {960.0f, 70.0f}),
                    Texts::Get("scores.nameHint"), 36);
  // The action is set on the ScoreButton that AddComponent returns, not on the button object.
  UiBuilders::Button(p, "CompartirSi", UiRect::At({0.5f, 0.5f}, {0.0f, -200.0f}, {640.0f, 160.0f}),
                     Texts::Get("scores.share"), 60, ButtonStyle::Main)
      .AddComponent<ScoreButton>()
      .action = ScoreAsk::Share;
  UiBuilders::Button(p, "CompartirNo", UiRect::At({0.5f, 0.5f}, {0.0f, -400.0f}, {640.0f, 160.0f}),
                     Texts::Get("scores.noShare"), 60, ButtonStyle::Neutral)
      .AddComponent<ScoreButton>()
      .action = ScoreAsk::NoShare;
  // Build does not hide the panel, so the caller uses this reference to decide when it shows.
  return p;
}
