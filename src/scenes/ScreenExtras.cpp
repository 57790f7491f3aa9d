#include "scenes/ScreenExtras.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/HudLevel.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/RunBanners.h"
#include "scenes/SettingsPanel.h"
#include "scenes/UiBuilders.h"
#include "scenes/UpgradeRowInfo.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

// The workshop's rows and their buttons, as WorkshopScene names them.
struct ExtraRow {
  const char* bar;
  const char* button;
};
constexpr ExtraRow kExtraRows[] = {
    {"AmmoBar", "UpgradeVel"},
    {"DamBar", "UpgradeDam"},
    {"HealthBar", "UpgradeHealth"},
    {"TimeBar", "UpgradeTime"},
};

}  // namespace

void ScreenExtras::Attach(Engine& engine) {
  engine.AddActiveSceneChanged([&engine](const Scene&, const Scene& next) { Build(engine, next.name); });
}

void ScreenExtras::Build(Engine& engine, const std::string& scene) {
  if (scene == "PantallaIni") Title(engine);
  if (scene == "Scene1") Run(engine);
  if (scene == "Taller") Workshop(engine);
}

void ScreenExtras::Title(Engine& engine) {
  if (const Ref<GameObject> canvas = engine.Find(object_names::kTitleMenu)) SettingsPanel::Build(*canvas);
}

void ScreenExtras::Run(Engine& engine) {
  // The pause menu's sound and full-screen switches: where the page's own buttons once floated over the
  // run, the game's menu holds them now.
  if (const Ref<GameObject> menus = engine.Find("MenuCanvas")) {
    if (Transform* pause = menus->transform().Find(object_names::kPauseMenu))
      SettingsPanel::PauseRows(pause->gameObject());
  }
  const Ref<GameObject> found = engine.Find(object_names::kHudCanvas);
  if (!found) return;
  GameObject& canvas = *found;
  // The run's level under the points, read from the run director.
  UiBuilders::Outlined(UiBuilders::Label(canvas, "NivelTitulo",
                                         UiRect::At({0.0f, 1.0f}, {40.0f, -150.0f}, {200.0f, 50.0f}),
                                         Texts::Get("hud.level"), 36, TextAnchor::MiddleLeft));
  Text& level = UiBuilders::Outlined(
      UiBuilders::Label(canvas, "Nivel", UiRect::At({0.0f, 1.0f}, {40.0f, -195.0f}, {200.0f, 70.0f}), "0", 60,
                        TextAnchor::MiddleLeft));
  level.gameObject().AddComponent<HudLevel>().label = level;
  // Level-up and boss banners across the upper track, clear of every control; presses go through.
  Image& back = UiBuilders::Panel(canvas, "Aviso", UiRect::At({0.5f, 0.5f}, {0.0f, 430.0f}, {900.0f, 170.0f}),
                                  palette::kHint);
  UiBuilders::Card(back);
  Text& line =
      UiBuilders::Outlined(UiBuilders::Label(back.gameObject(), "AvisoTexto", UiRect::Fill(10.0f), "", 96));
  auto& banners = back.gameObject().AddComponent<RunBanners>();
  banners.text = line;
  banners.back = back;
}

void ScreenExtras::Workshop(Engine& engine) {
  const Ref<GameObject> canvas = engine.Find(object_names::kHudCanvas);
  if (!canvas) return;
  for (const ExtraRow& r : kExtraRows) {
    Transform* row = canvas->transform().Find(std::string("Fila") + r.bar);
    if (!row) continue;
    // Each row reads as one card (under its words): name, level, what the next step gives, the price.
    Image& card = UiBuilders::Panel(row->gameObject(), std::string("Tarjeta") + r.bar, UiRect::Fill(-12.0f),
                                    palette::kCard);
    UiBuilders::Card(card);
    card.transform().SetAsFirstSibling();
    // The price reads as screws: the drawn screw beside it (gone at "Max").
    Transform* button = row->Find(r.button);
    if (!button) continue;
    Image& icon = UiBuilders::Panel(button->gameObject(), "IconoPrecio",
                                    UiRect::At({0.0f, 0.5f}, {40.0f, 0.0f}, {64.0f, 64.0f}), palette::kText);
    icon.sprite = palette::kScrewSprite;
    if (const Ref<UpgradeRowInfo> info = row->gameObject().GetComponent<UpgradeRowInfo>())
      info->priceIcon = icon.gameObject();
  }
}
