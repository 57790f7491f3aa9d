#include "scenes/WorkshopScene.h"

#include <memory>
#include <string>

#include "ads/GoogleAdmobImplement.h"
#include "data/BaseDatosHandler.h"
#include "menus/MenuButton.h"
#include "menus/ShoppingControl.h"
#include "menus/UpgradeButon.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerBuilder.h"
#include "platform/core/Engine.h"
#include "scenes/ConfirmDialog.h"
#include "scenes/DialogButton.h"
#include "scenes/EffectTemplates.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/PriceShake.h"
#include "scenes/ScreenAnchor.h"
#include "scenes/UiBuilders.h"
#include "scenes/UpgradeRowInfo.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

// The buttons' press animation: a little smaller while held.
std::shared_ptr<const AnimatorController> pressController() {
  AnimatorControllerBuilder b("Boton");
  b.Bool("isClicked");
  b.State("Normal").Loop().Scale({{0.0f, {1.0f, 1.0f, 1.0f}}});
  // Unlike "Normal", this state is not set to loop, so the shrink from 1 to 0.92 is not repeated
  // while the button stays held.
  b.State("Pulsado", 0.1f).Scale({{0.0f, {1.0f, 1.0f, 1.0f}}, {0.1f, {0.92f, 0.92f, 1.0f}}});
  // Both transitions read the same flag, so the button returns to full size only once isClicked is
  // cleared.
  b.Transition("Normal", "Pulsado").If("isClicked");
  b.Transition("Pulsado", "Normal").IfNot("isClicked");
  return b.Build();
}

struct UpgradeRow {
  const char* button;
  const char* bar;
  const char* title;  // a text key
  const char* key;
};
// The buttons' names pick the upgrade; the ammunition one is "UpgradeVel".
constexpr UpgradeRow kUpgradeRows[] = {
    {"UpgradeVel", "AmmoBar", "workshop.ammo", "ammo"},
    {"UpgradeDam", "DamBar", "workshop.damage", "damage"},
    {"UpgradeHealth", "HealthBar", "workshop.health", "health"},
    {"UpgradeTime", "TimeBar", "workshop.time", "time"},
};

}  // namespace

void WorkshopScene::Build(Engine& engine) {
  MenuSceneParts::Camera(engine);
  auto& table = engine.CreateObject(object_names::kStatsTable).AddComponent<BaseDatosHandler>();

  GameObject& canvas = UiBuilders::Canvas(engine, object_names::kHudCanvas);
  MenuSceneParts::Backgrounds(canvas, palette::kWorkshop, palette::kWorkshopTall);
  UiBuilders::Label(canvas, "TituloTaller", UiRect::At({0.5f, 1.0f}, {0.0f, -170.0f}, {900.0f, 160.0f}),
                    Texts::Get("workshop.title"), 130);

  Image& icon = UiBuilders::Panel(
      canvas, "ScrewImage", UiRect::At({0.5f, 1.0f}, {-170.0f, -330.0f}, {100.0f, 100.0f}), palette::kText);
  icon.sprite = palette::kScrewSprite;
  // Purchases burst a splash at the icon.
  icon.gameObject().AddComponent<ScreenAnchor>();
  Text& balance =
      UiBuilders::Label(canvas, "Monedas", UiRect::At({0.5f, 1.0f}, {80.0f, -330.0f}, {360.0f, 110.0f}), "0",
                        90, TextAnchor::MiddleLeft);
  balance.gameObject().AddComponent<ShoppingControl>().myCoins = balance;

  Image* bars[4] = {};
  GameObject* rows[4] = {};
  for (int i = 0; i < 4; ++i) {
    const float y = -500.0f - 210.0f * static_cast<float>(i);
    GameObject& row = UiBuilders::Group(canvas, std::string("Fila") + kUpgradeRows[i].bar,
                                        UiRect::At({0.5f, 1.0f}, {0.0f, y}, {980.0f, 200.0f}));
    UiBuilders::Label(row, std::string("Nombre") + kUpgradeRows[i].bar,
                      UiRect::At({0.0f, 1.0f}, {0.0f, 0.0f}, {380.0f, 70.0f}),
                      Texts::Get(kUpgradeRows[i].title), 52, TextAnchor::MiddleLeft);
    // The level out of nine and, under it, what the next step gives.
    auto& info = row.AddComponent<UpgradeRowInfo>();
    // Words only: presses on them reach nothing.
    info.key = kUpgradeRows[i].key;
    info.table = table;
    info.levelText = UiBuilders::Label(row, std::string("Nivel") + kUpgradeRows[i].bar,
                                       UiRect::At({0.0f, 1.0f}, {390.0f, 0.0f}, {170.0f, 70.0f}), "0/9", 44,
                                       TextAnchor::MiddleRight, palette::kBarUpgrade);
    info.levelText->raycastTarget = false;
    info.nextText = UiBuilders::Label(row, std::string("Siguiente") + kUpgradeRows[i].bar,
                                      UiRect::At({0.0f, 1.0f}, {0.0f, -72.0f}, {560.0f, 46.0f}), "", 30,
                                      TextAnchor::MiddleLeft);
    info.nextText->raycastTarget = false;
    bars[i] =
        &UiBuilders::Bar(row, kUpgradeRows[i].bar, UiRect::At({0.0f, 0.0f}, {0.0f, 16.0f}, {560.0f, 56.0f}),
                         palette::kBarUpgrade, 0.1f);
    rows[i] = &row;
  }

  const PrefabRef splash = EffectTemplates::ScrewSplash();
  const auto press = pressController();
  auto upgradeButton = [&](GameObject& parent, const std::string& name, const UiRect& rect,
                           const std::string& caption, ButtonStyle style) -> UpgradeButon& {
    GameObject& b = UiBuilders::Button(parent, name, rect, caption, 48, style);
    auto& animator = b.AddComponent<Animator>();
    animator.controller = press;
    auto& u = b.AddComponent<UpgradeButon>();
    u.UpgradeAmmoBar = *bars[0];
    u.UpgradeDamBar = *bars[1];
    u.UpgradeHealthBar = *bars[2];
    u.UpgradeTimeBar = *bars[3];
    u.upgrade = animator;
    u.SplashParticle = splash;
    u.ScrewImage = icon.gameObject();
    return u;
  };
  for (int i = 0; i < 4; ++i) {
    UpgradeButon& u =
        upgradeButton(*rows[i], kUpgradeRows[i].button,
                      UiRect::At({1.0f, 0.5f}, {0.0f, 0.0f}, {360.0f, 180.0f}), "", ButtonStyle::Normal);
    // The caption is the price of the next step, or "Max"; it shakes when a press buys nothing.
    u.CostText = u.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>();
    u.gameObject().AddComponent<PriceShake>().button = u;
  }

  // The two buttons under the rows must stay clear of the banner, which sits a fixed way down from the
  // top at every phone shape. Their top edge is a quarter of the canvas's height plus 880 units: where
  // it always was on a 16:9 phone (420 units over the bottom), above the banner on a 20:9 one, and in
  // between on every shape between them.
  const auto underRows = [](float side, float x) {
    return UiRect{{side, 0.75f}, {side, 0.75f}, {side, 1.0f}, {x, -880.0f}, {420.0f, 140.0f}};
  };
  UiBuilders::Button(canvas, object_names::kBack, underRows(1.0f, -60.0f), Texts::Get("workshop.back"), 60,
                     ButtonStyle::Neutral)
      .AddComponent<MenuButton>();

  // Erasing everything cannot be undone: the button only asks, and the real "Borrar" sits in the question.
  GameObject& ask = UiBuilders::Button(canvas, "BorrarTodo", underRows(0.0f, 60.0f),
                                       Texts::Get("workshop.eraseAll"), 50, ButtonStyle::Danger);
  Image& dialogPanel = UiBuilders::Panel(canvas, "ConfirmarBorrar", UiRect::Fill(), palette::kDialog, true);
  auto& dialog = dialogPanel.gameObject().AddComponent<ConfirmDialog>();
  ask.AddComponent<DialogButton>().dialog = dialog;
  UiBuilders::Label(dialogPanel.gameObject(), "PreguntaBorrar",
                    UiRect::At({0.5f, 0.5f}, {0.0f, 300.0f}, {960.0f, 130.0f}), Texts::Get("erase.question"),
                    96);
  UiBuilders::Label(dialogPanel.gameObject(), "AvisoBorrar",
                    UiRect::At({0.5f, 0.5f}, {0.0f, 170.0f}, {960.0f, 110.0f}), Texts::Get("erase.warning"),
                    40);
  GameObject& yes = upgradeButton(dialogPanel.gameObject(), object_names::kEraseAll,
                                  UiRect::At({0.5f, 0.5f}, {0.0f, -20.0f}, {640.0f, 160.0f}),
                                  Texts::Get("erase.yes"), ButtonStyle::Danger)
                        .gameObject();
  auto& closeAfter = yes.AddComponent<DialogButton>();
  closeAfter.dialog = dialog;
  closeAfter.opens = false;
  GameObject& no = UiBuilders::Button(dialogPanel.gameObject(), "NoBorrar",
                                      UiRect::At({0.5f, 0.5f}, {0.0f, -240.0f}, {640.0f, 160.0f}),
                                      Texts::Get("dialog.no"), 64, ButtonStyle::Neutral);
  auto& cancel = no.AddComponent<DialogButton>();
  cancel.dialog = dialog;
  cancel.opens = false;

  // The workshop's banner sits at the ad network's custom spot, below the buttons.
  engine.CreateObject("AdController").AddComponent<GoogleAdmobImplement>().addName = "banner";
  MenuSceneParts::Music(engine);
}
