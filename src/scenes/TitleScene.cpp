#include "scenes/TitleScene.h"

#include <tuple>

#include "menus/MenuButton.h"
#include "platform/core/Engine.h"
#include "scenes/FrontEndButton.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

void TitleScene::Build(Engine& engine) {
  MenuSceneParts::Camera(engine);

  GameObject& menu = UiBuilders::Canvas(engine, object_names::kTitleMenu);
  // The backgrounds stay (the camera picks one by the screen's shape) but let the front end's picture
  // of the road through.
  MenuSceneParts::Backgrounds(menu, palette::kClear, palette::kClear);
  // Outlined: on a tall phone the horizon's pale haze comes up behind them.
  UiBuilders::Outlined(UiBuilders::Label(menu, "Titulo",
                                         UiRect::At({0.5f, 1.0f}, {0.0f, -330.0f}, {1000.0f, 200.0f}),
                                         Texts::Get("game.name"), 150));
  UiBuilders::Outlined(UiBuilders::Label(menu, "Subtitulo",
                                         UiRect::At({0.5f, 1.0f}, {0.0f, -480.0f}, {1000.0f, 80.0f}),
                                         Texts::Get("title.tagline"), 48));
  // Once a cannon drawn in panels; the front end's picture shows the real one now, so they stay clear.
  GameObject& art =
      UiBuilders::Group(menu, "Dibujo", UiRect::At({0.5f, 0.5f}, {0.0f, 150.0f}, {500.0f, 300.0f}));
  UiBuilders::Panel(art, "Cuerpo", UiRect::At({0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 140.0f}),
                    palette::kClear);
  UiBuilders::Panel(art, "Torre", UiRect::At({0.5f, 0.0f}, {0.0f, 170.0f}, {200.0f, 90.0f}), palette::kClear);
  UiBuilders::Panel(art, "Canon", UiRect::At({0.5f, 0.0f}, {0.0f, 250.0f}, {60.0f, 120.0f}), palette::kClear);

  for (const auto& [name, caption, y] : {std::tuple{object_names::kPlay, "title.play", -120.0f},
                                         std::tuple{"Taller", "title.workshop", -340.0f},
                                         std::tuple{object_names::kQuit, "title.quit", -560.0f}}) {
    // JUGAR is the screen's main action: the brightest, its caption the largest.
    const bool main = std::string(name) == object_names::kPlay;
    UiBuilders::Button(menu, name, UiRect::At({0.5f, 0.5f}, {0.0f, y}, {640.0f, 170.0f}), Texts::Get(caption),
                       main ? 84 : 68, main ? ButtonStyle::Main : ButtonStyle::Normal)
        .AddComponent<MenuButton>();
  }

  MenuSceneParts::Music(engine);
}

void TitleScene::AddFrontEndButtons(GameObject& menu) {
  UiBuilders::Button(menu, object_names::kDailyRun,
                     UiRect::At({0.5f, 0.5f}, {0.0f, 115.0f}, {640.0f, 130.0f}), Texts::Get("title.daily"),
                     56)
      .AddComponent<FrontEndButton>()
      .action = FrontEndAsk::DailyRun;
  // It sits on the road's picture, like the captions of the run: ringed so it reads on asphalt and sky.
  UiBuilders::Outlined(UiBuilders::Label(menu, object_names::kDailyBests,
                                         UiRect::At({0.5f, 0.5f}, {0.0f, 10.0f}, {900.0f, 50.0f}), "", 36));
  for (const auto& [name, caption, x, action] :
       {std::tuple{object_names::kWatchLast, "title.watchLast", 40.0f, FrontEndAsk::WatchLast},
        std::tuple{object_names::kWatchBest, "title.watchBest", 360.0f, FrontEndAsk::WatchBest}}) {
    GameObject& watch = UiBuilders::Button(menu, name, UiRect::At({0.0f, 0.0f}, {x, 60.0f}, {300.0f, 110.0f}),
                                           Texts::Get(caption), 40);
    watch.AddComponent<FrontEndButton>().action = action;
    watch.SetActive(false);
  }
  // Only where the front end can hand a file out and take one in (the web page), above VER.
  for (const auto& [name, caption, x, action] :
       {std::tuple{object_names::kExportBest, "title.exportBest", 40.0f, FrontEndAsk::ExportBest},
        std::tuple{object_names::kImportReplay, "title.import", 360.0f, FrontEndAsk::ImportReplay}}) {
    GameObject& share = UiBuilders::Button(
        menu, name, UiRect::At({0.0f, 0.0f}, {x, 190.0f}, {300.0f, 100.0f}), Texts::Get(caption), 36);
    share.AddComponent<FrontEndButton>().action = action;
    share.SetActive(false);
  }
}
