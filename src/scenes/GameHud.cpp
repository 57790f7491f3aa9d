/*
 * Builds the screen of a run as objects under two canvases: one for labels, bars and touch
 * controls, and one above it for the pause and game over menus. Build makes each widget, adds the
 * component that drives it and passes references both ways: widgets get the cannon they watch, and
 * the cannon gets the bars and the reload shade. The order inside Build matters, because the menu
 * buttons need the stick's area and the pause button has to come last. AddWatchButton is a
 * separate step that adds one more button to a game over menu already built.
 */
#include "scenes/GameHud.h"

#include <string>

#include "cannon/JoyButton.h"
#include "cannon/JoystickAppear.h"
#include "menus/MenuButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "run/Score1.h"
#include "scenes/ConfirmDialog.h"
#include "scenes/ControlsHint.h"
#include "scenes/DialogButton.h"
#include "scenes/FireButtonLook.h"
#include "scenes/FrontEndButton.h"
#include "scenes/LowPulse.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/ScreenAnchor.h"
#include "scenes/TextCopy.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

// The component is given nothing but the joystick, so apart from look and place the object's name
// is all that tells one menu button from another here. Captions can be reworded freely; names
// cannot.
GameObject& menuButton(GameObject& parent, const std::string& name, const UiRect& rect,
                       const std::string& caption, const Ref<GameObject>& joystick, int fontSize = 64,
                       ButtonStyle style = ButtonStyle::Normal) {
  GameObject& b = UiBuilders::Button(parent, name, rect, caption, fontSize, style);
  b.AddComponent<MenuButton>().joystick = joystick;
  return b;
}

// The stick in the bottom-left corner, inside its touch area; returns the area.
GameObject& controls(GameObject& canvas) {
  Image& area =
      UiBuilders::Panel(canvas, object_names::kStick,
                        UiRect::At({0.0f, 0.0f}, {0.0f, 0.0f}, {640.0f, 760.0f}), palette::kTouchArea, true);
  // The visible stick covers 90 to 470 across and 110 to 490 up, well inside the 640 by 760 touch
  // area, which leaves room to press around it.
  Image& back =
      UiBuilders::Panel(area.gameObject(), "Joystick",
                        UiRect::At({0.0f, 0.0f}, {90.0f, 110.0f}, {380.0f, 380.0f}), palette::kStick, true);
  Image& handle = UiBuilders::Panel(back.gameObject(), "Handle",
                                    UiRect::At({0.5f, 0.5f}, {}, {160.0f, 160.0f}), palette::kStickHandle);
  auto& stick = back.gameObject().AddComponent<Joystick>();
  stick.handle = handle.gameObject().GetComponent<RectTransform>();
  // JoystickAppear sits on the area and refers to the stick, its child, while Joystick sits on the
  // stick itself and moves the handle. The area is what gets returned, and so what the menu
  // buttons later hold.
  auto& appear = area.gameObject().AddComponent<JoystickAppear>();
  appear.joy = back.gameObject();
  return area.gameObject();
}

// Where the controls are, for a first run: notes beside the stick, FUEGO and the pause button. Built
// hidden; the front end shows it once. Nothing in it takes a press.
void controlsHint(GameObject& canvas) {
  GameObject& hint = UiBuilders::Group(canvas, object_names::kControlsHint, UiRect::Fill());
  auto& notes = hint.AddComponent<ControlsHint>();
  // Makes one note: a card with a label inset by 8. The label starts empty because ShowFor words
  // it afterwards.
  const auto note = [&](const char* name, const UiRect& rect) -> Text& {
    Image& back = UiBuilders::Panel(hint, name, rect, palette::kHint);
    UiBuilders::Card(back, 24.0f);
    Text& text =
        UiBuilders::Label(back.gameObject(), std::string(name) + "Texto", UiRect::Fill(8.0f), "", 40);
    // The note by the stick lies inside the stick's touch area, so text that caught touches would
    // block steering there.
    text.raycastTarget = false;
    return text;
  };
  // Each note is placed against the control it explains: this one starts at 520, above the stick's
  // top at 490, and the pause note ends 230 from the right edge, 20 short of the button. Moving a
  // control means moving its note.
  notes.move = note("PistaPalanca", UiRect::At({0.0f, 0.0f}, {40.0f, 520.0f}, {520.0f, 110.0f}));
  notes.fire = note("PistaFuego", UiRect::At({1.0f, 0.0f}, {-40.0f, 620.0f}, {440.0f, 110.0f}));
  notes.pause = note("PistaPausa", UiRect::At({1.0f, 1.0f}, {-230.0f, -170.0f}, {330.0f, 110.0f}));
  // Has to follow the three assignments above, since ShowFor writes through those references.
  // Touch is only the starting wording; another call can change it.
  notes.ShowFor(ControlsHint::Device::Touch);
  hint.SetActive(false);
}

}  // namespace

// Expects a cannon that already exists and leaves its screen references set: the health bar, the
// reload shade and the two images of the fire-level timer.
void GameHud::Build(Engine& engine, const GameTemplates& t, CanonMovement& cannon) {
  GameObject& canvas = UiBuilders::Canvas(engine, object_names::kHudCanvas);

  // Points (top left) and coins (top right); both labels start at 0 until the first event.
  UiBuilders::Label(canvas, "PuntosTitulo", UiRect::At({0.0f, 1.0f}, {40.0f, -30.0f}, {360.0f, 50.0f}),
                    Texts::Get("hud.points"), 36, TextAnchor::MiddleLeft)
      .outlineColor = palette::kTextOutline;
  Text& points = UiBuilders::Label(canvas, object_names::kPointsLabel,
                                   UiRect::At({0.0f, 1.0f}, {40.0f, -80.0f}, {360.0f, 90.0f}), "0", 80,
                                   TextAnchor::MiddleLeft);
  UiBuilders::Outlined(points);
  // Score1 is used three times on this screen, each time with different fields set: here the
  // points label, below the coin label with its splash, and on the game over menu the final count.
  points.gameObject().AddComponent<Score1>().mytext = points;

  Text& coins = UiBuilders::Label(canvas, object_names::kScrewsLabel,
                                  UiRect::At({1.0f, 1.0f}, {-40.0f, -50.0f}, {200.0f, 90.0f}), "0", 80,
                                  TextAnchor::MiddleRight);
  UiBuilders::Outlined(coins);
  // The coin counter bursts a splash at this icon for every coin.
  Image& coinIcon =
      UiBuilders::Panel(coins.gameObject(), object_names::kScrewIcon,
                        UiRect::At({0.0f, 0.5f}, {-50.0f, 0.0f}, {70.0f, 70.0f}), palette::kText);
  coinIcon.sprite = palette::kScrewSprite;
  coinIcon.gameObject().AddComponent<ScreenAnchor>();
  auto& coinCounter = coins.gameObject().AddComponent<Score1>();
  coinCounter.coinText = coins;
  coinCounter.ScrewSplashEffect = t.screwSplash;

  // Assigned before the pulse is added, because the lines below reach the bar through this same
  // reference.
  cannon.healthBar =
      UiBuilders::Bar(canvas, object_names::kHealthBar,
                      UiRect::At({0.5f, 1.0f}, {0.0f, -60.0f}, {360.0f, 56.0f}), palette::kBarHealth);
  // Running low throbs: the bar at a third, the ammunition at a handful of shots.
  auto& healthPulse = cannon.healthBar->gameObject().AddComponent<LowPulse>();
  // `watch` is left at its default here; the ammunition's pulse further down sets it to Ammo.
  healthPulse.cannon = cannon;
  healthPulse.graphic = *cannon.healthBar;

  // Fire button bottom right, its reload shade over it, ammunition and fire-level timers above it.
  GameObject& fire = UiBuilders::Button(canvas, object_names::kFireButton,
                                        UiRect::At({1.0f, 0.0f}, {-70.0f, 110.0f}, {320.0f, 320.0f}),
                                        Texts::Get("hud.fire"), 60);
  fire.AddComponent<JoyButton>();
  // See-through, so the track under it stays in view.
  fire.GetComponent<Image>()->color.a = 0.8f;
  // FireButtonLook copies the face's colour when it starts and keeps its alpha in the grey, so the
  // 0.8 set above holds for both looks.
  auto& fireLook = fire.AddComponent<FireButtonLook>();
  fireLook.cannon = cannon;
  fireLook.face = fire.GetComponent<Image>();
  // The button's caption is looked up by the child name "Text" and used at once, so
  // UiBuilders::Button has to keep giving its label that name.
  fireLook.caption = fire.transform().Find("Text")->gameObject().GetComponent<Text>();
  Image& reload = UiBuilders::Panel(fire, object_names::kReloadShade, UiRect::Fill(), palette::kReload);
  reload.fillMethod = Image::FillMethod::Radial360;
  reload.fillOrigin = 2;
  cannon.TimeShootButton = reload;
  // Unlike the shade and the bars, this label is not handed to the cannon, so its name matters to
  // code that looks for it. It starts at 450, 20 above the fire button's top at 430.
  Text& ammo = UiBuilders::Label(canvas, object_names::kAmmoLabel,
                                 UiRect::At({1.0f, 0.0f}, {-70.0f, 450.0f}, {320.0f, 90.0f}), "0", 72,
                                 TextAnchor::MiddleCenter);
  UiBuilders::Outlined(ammo);
  auto& ammoPulse = ammo.gameObject().AddComponent<LowPulse>();
  ammoPulse.watch = LowPulse::Watch::Ammo;
  ammoPulse.cannon = cannon;
  ammoPulse.graphic = ammo;
  Image& levelBack =
      UiBuilders::Panel(canvas, "BulletImageBackground",
                        UiRect::At({1.0f, 0.0f}, {-70.0f, 560.0f}, {320.0f, 36.0f}), palette::kBarBack);
  levelBack.fillMethod = Image::FillMethod::Horizontal;
  // Both the back and the bar in it start at zero fill, so no empty frame shows before the cannon
  // gives them a value.
  levelBack.setFillAmount(0.0f);
  // A child of the back, inset by 5 on each side: 310 by 26 inside 320 by 36, which leaves a rim
  // visible around it.
  Image& level =
      UiBuilders::Panel(levelBack.gameObject(), "BulletImage", UiRect::Fill(5.0f), palette::kDouble);
  level.fillMethod = Image::FillMethod::Horizontal;
  level.setFillAmount(0.0f);
  cannon.bulletImage = level;
  cannon.bulletImageBackground = levelBack;

  // Made before the menus, since every menu button below is given this area.
  GameObject& stickArea = controls(canvas);
  const Ref<GameObject> stick(stickArea);

  // Both menus are up when the scene loads; "Pausa", made last, hides them as it starts, after every
  // other button has found them. They have a canvas of their own above the HUD, the boss's bar and the
  // overlay labels, so their panel covers all of those and takes every touch meant for what is beneath.
  GameObject& menus = UiBuilders::Canvas(engine, "MenuCanvas", Canvas::kOverGuiOrder);
  Image& pause = UiBuilders::Panel(menus, object_names::kPauseMenu, UiRect::Fill(), palette::kPanel, true);
  UiBuilders::Label(pause.gameObject(), "TituloPausa",
                    UiRect::At({0.5f, 0.5f}, {0.0f, 420.0f}, {800.0f, 140.0f}), Texts::Get("pause.title"),
                    110);
  // The three buttons are 160 high and 220 apart, at 180, -40 and -260, which leaves 60 between
  // them. A fourth would need the whole column moved.
  menuButton(pause.gameObject(), object_names::kContinue,
             UiRect::At({0.5f, 0.5f}, {0.0f, 180.0f}, {640.0f, 160.0f}), Texts::Get("pause.continue"), stick,
             64, ButtonStyle::Main);
  // Restarting throws the run away: the button only asks, and the real "Comenzar" sits in the question.
  // The question is built open so that "Comenzar" starts with both menus up, as every menu button does.
  GameObject& ask = UiBuilders::Button(pause.gameObject(), "Reiniciar",
                                       UiRect::At({0.5f, 0.5f}, {0.0f, -40.0f}, {640.0f, 160.0f}),
                                       Texts::Get("pause.restart"), 64);
  menuButton(pause.gameObject(), object_names::kQuit,
             UiRect::At({0.5f, 0.5f}, {0.0f, -260.0f}, {640.0f, 160.0f}), Texts::Get("pause.quit"), stick);
  // A child of the pause panel, so hiding the pause menu hides the question too. It fills the
  // panel and so covers the three buttons behind it.
  Image& dialogPanel = UiBuilders::Panel(pause.gameObject(), object_names::kRestartQuestion, UiRect::Fill(),
                                         palette::kDialog, true);
  auto& dialog = dialogPanel.gameObject().AddComponent<ConfirmDialog>();
  // `opens` is true by default, so this button needs only its dialog; the "no" button below has to
  // set it to false.
  ask.AddComponent<DialogButton>().dialog = dialog;
  UiBuilders::Label(dialogPanel.gameObject(), "PreguntaReiniciar",
                    UiRect::At({0.5f, 0.5f}, {0.0f, 330.0f}, {960.0f, 130.0f}),
                    Texts::Get("restart.question"), 96);
  UiBuilders::Label(dialogPanel.gameObject(), "AvisoReiniciar",
                    UiRect::At({0.5f, 0.5f}, {0.0f, 200.0f}, {960.0f, 110.0f}), Texts::Get("restart.warning"),
                    44);
  menuButton(dialogPanel.gameObject(), object_names::kRestart,
             UiRect::At({0.5f, 0.5f}, {0.0f, -20.0f}, {640.0f, 160.0f}), Texts::Get("restart.yes"), stick, 64,
             ButtonStyle::Danger);
  // A plain button, not a menu button: it closes the question and leaves the pause menu as it was,
  // with the run still paused.
  GameObject& no = UiBuilders::Button(dialogPanel.gameObject(), object_names::kKeepRun,
                                      UiRect::At({0.5f, 0.5f}, {0.0f, -240.0f}, {640.0f, 160.0f}),
                                      Texts::Get("dialog.no"), 64, ButtonStyle::Neutral);
  auto& cancel = no.AddComponent<DialogButton>();
  cancel.dialog = dialog;
  cancel.opens = false;

  Image& over = UiBuilders::Panel(menus, object_names::kGameOverMenu, UiRect::Fill(), palette::kPanel, true);
  UiBuilders::Label(over.gameObject(), "TituloGameOver",
                    UiRect::At({0.5f, 0.5f}, {0.0f, 460.0f}, {900.0f, 150.0f}), Texts::Get("over.title"), 90);
  // The run's screws and, beside them, its points; under both, the record line the front end fills.
  UiBuilders::Label(over.gameObject(), "TornillosTitulo",
                    UiRect::At({0.5f, 0.5f}, {-250.0f, 300.0f}, {460.0f, 70.0f}), Texts::Get("over.screws"),
                    50);
  Text& final = UiBuilders::Label(over.gameObject(), "PuntuacionFinal",
                                  UiRect::At({0.5f, 0.5f}, {-250.0f, 190.0f}, {460.0f, 140.0f}), "0", 120);
  // Reads the HUD's coin label and has its own label as `puntText`, so the final count comes from
  // the same text the player saw during the run.
  auto& finalScore = final.gameObject().AddComponent<Score1>();
  finalScore.coinText = coins;
  finalScore.puntText = final;
  UiBuilders::Label(over.gameObject(), "PuntosFinalTitulo",
                    UiRect::At({0.5f, 0.5f}, {250.0f, 300.0f}, {460.0f, 70.0f}), Texts::Get("over.points"),
                    50);
  Text& finalPoints =
      UiBuilders::Label(over.gameObject(), "PuntosFinal",
                        UiRect::At({0.5f, 0.5f}, {250.0f, 190.0f}, {460.0f, 140.0f}), "0", 120);
  // The points take a simpler way than the screws: TextCopy is given the HUD's label as source and
  // this one as target.
  auto& copy = finalPoints.gameObject().AddComponent<TextCopy>();
  copy.source = points;
  copy.target = finalPoints;
  // Starts empty and hidden, so a run without a record line shows only a gap. It covers 32 to 112,
  // between the numbers, which end at 120, and the play button, whose top is at 20.
  UiBuilders::Label(over.gameObject(), object_names::kRecordLine,
                    UiRect::At({0.5f, 0.5f}, {0.0f, 72.0f}, {960.0f, 80.0f}), "", 52,
                    TextAnchor::MiddleCenter, palette::kBarUpgrade)
      .gameObject()
      .SetActive(false);
  menuButton(over.gameObject(), object_names::kPlay,
             UiRect::At({0.5f, 0.5f}, {0.0f, -60.0f}, {640.0f, 160.0f}), Texts::Get("over.play"), stick, 64,
             ButtonStyle::Main);
  menuButton(over.gameObject(), object_names::kQuit,
             UiRect::At({0.5f, 0.5f}, {0.0f, -280.0f}, {640.0f, 160.0f}), Texts::Get("over.quit"), stick);

  // The pause button takes 170 to 280 down from the top and this one starts at 300, so the two
  // stay 20 apart for the thumb.
  menuButton(canvas, object_names::kCameraButton,
             UiRect::At({1.0f, 1.0f}, {-40.0f, -300.0f}, {170.0f, 110.0f}), Texts::Get("hud.camera"), stick,
             44, ButtonStyle::Neutral);
  controlsHint(canvas);
  // Keep this the last menu button made: its start hides both menus, and one made after it would
  // start too late to find them.
  menuButton(canvas, object_names::kPauseButton,
             UiRect::At({1.0f, 1.0f}, {-40.0f, -170.0f}, {170.0f, 110.0f}), Texts::Get("hud.pause"), stick,
             56, ButtonStyle::Neutral);
}

// Placed under the quit button, whose lower edge is at -360; this one's top is at -410. It carries
// a FrontEndButton instead of a MenuButton, so a release is only noted until the front end asks
// for it.
GameObject& GameHud::AddWatchButton(GameObject& gameOverMenu) {
  GameObject& watch = UiBuilders::Button(gameOverMenu, object_names::kWatchRun,
                                         UiRect::At({0.5f, 0.5f}, {0.0f, -480.0f}, {640.0f, 140.0f}),
                                         Texts::Get("over.watch"), 60);
  watch.AddComponent<FrontEndButton>().action = FrontEndAsk::WatchLast;
  return watch;
}
