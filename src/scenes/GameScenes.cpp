/*
 * Hands the engine each scene's name with the function that builds it, then installs the menu key
 * rule on the same engine.
 */
#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/MenuKeys.h"
#include "scenes/TitleScene.h"
#include "scenes/WorkshopScene.h"

void RegisterGameScenes(platform::Engine& engine) {
  engine.RegisterScene(TitleScene::kName, TitleScene::Build);
  engine.RegisterScene(GameScene::kName, GameScene::Build);
  engine.RegisterScene(WorkshopScene::kName, WorkshopScene::Build);
  MenuKeys::Install(engine);
}
