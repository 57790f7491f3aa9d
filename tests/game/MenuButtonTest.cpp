#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "menus/MenuButton.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/time/Time.h"
#include "screen/ParticleManager.h"

using namespace platform;
using namespace menus_test;

namespace {

// What one of the three scenes holds: buttons straight on the canvas, buttons inside the pause menu and
// inside the game-over menu (in that build order), and whether the two menus exist at all.
struct Layout {
  std::vector<std::string> buttons;
  std::vector<std::string> pauseButtons;
  std::vector<std::string> gameOverButtons;
  bool menus = true;
};

void addButton(GameObject& parent, const std::string& name, float x, float y, GameObject& joystick) {
  makeBox(parent, name, x, y).AddComponent<MenuButton>().joystick = joystick;
}

// One scene of the flow. In "Scene1" it also holds the camera rig the camera toggle reaches by path.
void buildScene(const std::string& scene, const Layout& layout) {
  GameObject& canvas = makeCanvas();
  GameObject& joystick = makeBox(canvas, "Joystick", 0, 0);
  float x = 0;
  for (const auto& b : layout.buttons) addButton(canvas, b, x += 110, 200, joystick);
  if (layout.menus) {
    GameObject& menu = makeBox(canvas, "Menu", 0, 400);
    for (const auto& b : layout.pauseButtons) addButton(menu, b, x += 110, 400, joystick);
    GameObject& gameOver = makeBox(canvas, "MenuGameOver", 0, 600);
    for (const auto& b : layout.gameOverButtons) addButton(gameOver, b, x += 110, 600, joystick);
  }
  if (scene == "Scene1") {
    GameObject& limits = Engine::current().CreateObject("Limites");
    GameObject& holder = limits.CreateChild("Limite(Aqui esta la camara)");
    holder.CreateChild("MainCamera");
    holder.CreateChild("MainCameraOrt").SetActive(false);
  }
}

struct FlowFixture : ::testing::Test {
  HeadlessDriver driver{EngineSettings{"resources", ".", 1000, 2000}, 0.25f};

  Engine& engine() { return driver.engine(); }
  // Inactive objects too: it walks every live object.
  GameObject& object(const std::string& name) { return only(engine(), name); }

  void registerScenes(const Layout& title, const Layout& game, const Layout& workshop) {
    driver.registerScene("PantallaIni", [title](Engine&) { buildScene("PantallaIni", title); });
    driver.registerScene("Scene1", [game](Engine&) { buildScene("Scene1", game); });
    driver.registerScene("Taller", [workshop](Engine&) { buildScene("Taller", workshop); });
  }
  const std::vector<std::string>& log() { return driver.log().lines(); }
};

}  // namespace

// Each listed name does its row and nothing else, in any scene it is released in; the name comes first.
TEST(MenuButtons, EveryButtonOfTheReleaseTableDoesItsRow) {
  struct Case {
    std::string scene;
    std::string button;
    std::vector<std::string> lines;
    std::string sceneAfter;
    float timeScaleAfter;
    bool quits;
  };
  const float kept = 0.5f;  // a time scale no row sets, to tell "unchanged" from "set to 1"
  const Case cases[] = {
      {"PantallaIni", "Jugar", {"Jugar"}, "Scene1", 1.0f, false},
      {"PantallaIni", "Comenzar", {"Comenzar"}, "Scene1", 1.0f, false},
      {"Scene1", "Jugar", {"Jugar"}, "Scene1", 1.0f, false},  // a new run from the game-over menu
      {"PantallaIni", "Taller", {"Taller"}, "Taller", kept, false},
      {"Taller", "Volver", {"Volver"}, "PantallaIni", kept, false},
      {"PantallaIni", "Salir", {"Salir"}, "PantallaIni", kept, true},
      {"Taller", "Salir", {"Salir"}, "Taller", kept, true},
      {"Scene1", "Salir", {"Salir"}, "PantallaIni", 1.0f, false},
      {"Scene1", "Pausa", {"Pausa"}, "Scene1", 0.0f, false},
      {"Scene1", "Continuar", {"Continuar", "ContinuarPulsado"}, "Scene1", 1.0f, false},
      {"Scene1", "Opciones", {"Opciones"}, "Scene1", kept, false},
      {"Taller", "jugar", {"jugar"}, "Taller", kept, false},
      // Outside the game scene there is no camera to toggle: the handler ends at the first use.
      {"PantallaIni", "Camara", {"Camara", missing("GameObject")}, "PantallaIni", kept, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " / " + c.button);
    HeadlessDriver d{EngineSettings{"resources", ".", 1000, 2000}, 0.25f};
    const Layout layout{{c.button}, {}, {}, true};
    for (const char* s : {"PantallaIni", "Scene1", "Taller"})
      d.registerScene(s, [s, layout](Engine&) { buildScene(s, layout); });
    d.loadScene(c.scene);
    Time::setTimeScale(kept);
    GameObject& joystick = only(d.engine(), "Joystick");
    GameObject& menu = only(d.engine(), "Menu");
    // Show the joystick's and the menu's changes: start with the opposite of what a row would set.
    joystick.SetActive(c.button == "Continuar" ? false : true);
    menu.SetActive(c.button == "Pausa" ? false : true);
    d.log().clear();

    tap(d, only(d.engine(), c.button));
    EXPECT_EQ(d.log().lines(), c.lines);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScaleAfter);
    EXPECT_EQ(d.engine().quitRequested(), c.quits);
    if (c.sceneAfter == c.scene) {
      EXPECT_TRUE(joystick.activeSelf() == (c.button != "Pausa"));
      EXPECT_TRUE(menu.activeSelf() == (c.button != "Continuar"));
    }
    d.step();  // a load takes effect in the next frame
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.sceneAfter);
  }
}

TEST_F(FlowFixture, PauseFreezesGameTimeAndEffectsUntilContinuar) {
  registerScenes({}, {{"Pausa"}, {"Continuar", "Salir"}, {"Salir", "Jugar"}}, {});
  driver.loadScene("Scene1");
  GameObject& menu = object("Menu");
  GameObject& gameOver = object("MenuGameOver");
  EXPECT_FALSE(menu.activeSelf()) << "the pause button hides both menus when it starts";
  EXPECT_FALSE(gameOver.activeSelf());
  EXPECT_TRUE(log().empty());

  auto effect = MakePrefab("Vfx_Muzzle", [](GameObject& o) { o.AddComponent<ParticleManager>(); });
  Instantiate(effect, Vector3(0.0f), kIdentity);
  driver.step();  // the effect starts

  tap(driver, object("Pausa"));
  EXPECT_EQ(log(), (std::vector<std::string>{"Pausa"}));
  EXPECT_TRUE(menu.activeSelf());
  EXPECT_FALSE(object("Joystick").activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  const float frozenAt = Time::time();
  driver.stepSeconds(10.0f);
  EXPECT_FLOAT_EQ(Time::time(), frozenAt);
  EXPECT_EQ(named(engine(), "Vfx_Muzzle(Clone)").size(), 1u) << "no effect expires while paused";

  driver.log().clear();
  tap(driver, object("Continuar"));
  EXPECT_EQ(log(), (std::vector<std::string>{"Continuar", "ContinuarPulsado"}));
  EXPECT_FALSE(menu.activeSelf());
  EXPECT_TRUE(object("Joystick").activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  driver.stepSeconds(2.5f);
  EXPECT_TRUE(named(engine(), "Vfx_Muzzle(Clone)").empty()) << "game time runs again";
}

TEST_F(FlowFixture, SalirFromThePauseMenuReturnsToTheTitleAtNormalSpeed) {
  registerScenes({{"Jugar"}, {}, {}}, {{"Pausa"}, {"Continuar", "Salir"}, {}}, {});
  driver.loadScene("Scene1");
  tap(driver, object("Pausa"));
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
  tap(driver, object("Salir"));
  driver.step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "PantallaIni");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(FlowFixture, GameOverShowsItsMenuAndKeepsTimeRunning) {
  // "Camara" starts after the pause button has hidden the menus, so it holds no game-over menu.
  registerScenes({}, {{"Pausa", "Camara"}, {"Continuar"}, {"Salir", "Jugar"}}, {});
  driver.loadScene("Scene1");
  ASSERT_TRUE(log().empty());
  const float before = Time::time();

  MessageCenter::Default().PostNotification(nullptr, "DestruidoCanon");
  EXPECT_TRUE(object("MenuGameOver").activeSelf());
  EXPECT_FALSE(object("Joystick").activeSelf());
  EXPECT_FALSE(object("Menu").activeSelf());
  EXPECT_EQ(log(), (std::vector<std::string>{missing("GameObject")})) << "the camera button's own handler";

  driver.step(4);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::time(), before + 1.0f);
  tap(driver, object("Jugar"));
  driver.step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene1");
  EXPECT_FALSE(object("MenuGameOver").activeSelf()) << "a fresh run";
}

TEST_F(FlowFixture, CameraToggleTwiceRestoresTheFirstCamera) {
  registerScenes({}, {{"Camara"}, {}, {}}, {});
  driver.loadScene("Scene1");
  GameObject& perspective = object("MainCamera");
  GameObject& topDown = object("MainCameraOrt");
  tap(driver, object("Camara"));
  EXPECT_FALSE(perspective.activeSelf());
  EXPECT_TRUE(topDown.activeSelf());
  tap(driver, object("Camara"));
  EXPECT_TRUE(perspective.activeSelf());
  EXPECT_FALSE(topDown.activeSelf());
  EXPECT_EQ(log(), (std::vector<std::string>{"Camara", "Camara"}));

  // "Active" means in the hierarchy: a camera under a hidden parent counts as hidden and is shown.
  object("Limite(Aqui esta la camara)").SetActive(false);
  tap(driver, object("Camara"));
  EXPECT_TRUE(perspective.activeSelf());
  EXPECT_FALSE(topDown.activeSelf());
}

TEST_F(FlowFixture, APressAloneDoesNothingAndTheReleaseActsWhereverTheFingerIs) {
  registerScenes({{"Taller"}, {}, {}}, {}, {});
  driver.loadScene("PantallaIni");
  const Vector2 centre = *engine().module<UiSystem>().screenCenterOf(object("Taller"));
  driver.input().pointerDown(0, centre);
  driver.step(3);
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "PantallaIni");
  driver.input().pointerMove(0, {900, 1900});
  driver.input().pointerUp(0, {900, 1900});
  driver.step(2);
  EXPECT_EQ(log(), (std::vector<std::string>{"Taller"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Taller");
}

TEST(MenuButtons, PauseButtonWithoutAMenuLogsAndStillWorksAsAButton) {
  struct Case {
    std::string hidden;  // the menu that is inactive when the scene loads
    bool gameOverHiddenAfter;
  };
  // Without the pause menu the step stops before the game-over menu is touched.
  const Case cases[] = {{"Menu", false}, {"MenuGameOver", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hidden);
    HeadlessDriver d{EngineSettings{"resources", ".", 1000, 2000}, 0.25f};
    const std::string hidden = c.hidden;
    d.registerScene("Scene1", [hidden](Engine& e) {
      buildScene("Scene1", {{"Pausa"}, {}, {}, true});
      for (GameObject* o : e.objects())
        if (o->name == hidden) o->SetActive(false);
    });
    d.loadScene("Scene1");
    EXPECT_EQ(d.log().lines(),
              (std::vector<std::string>{"No está activado el menu " + missing("GameObject")}));
    EXPECT_EQ(!only(d.engine(), "MenuGameOver").activeSelf(), c.gameOverHiddenAfter);

    d.log().clear();
    tap(d, only(d.engine(), "Pausa"));
    if (c.hidden == "Menu") {
      // Showing the missing menu is the first step of the row.
      EXPECT_EQ(d.log().lines(), (std::vector<std::string>{"Pausa", missing("GameObject")}));
      EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    } else {
      EXPECT_EQ(d.log().lines(), (std::vector<std::string>{"Pausa"}));
      EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    }
  }
}
