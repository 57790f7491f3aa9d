/*
 * Walks the game's menus by key, without a window, and checks which buttons the keys reach, where
 * the highlight starts and what Return presses. KeyboardGame joins a MenuFocus to a headless
 * engine and hands it keys directly, while KeyboardSession runs a whole WindowedSession, where the
 * share question may take a key before the menus do. A button needs one frame for its press and
 * one for its release, so both key helpers step two. With the highlight hidden, the first arrow or
 * tab only shows it, so many walks below use one key more than the buttons they pass.
 */
#include "app/windowed/MenuFocus.h"

#include "app/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/leaderboard/ScoreScreens.h"
#include "app/windowed/WindowedSession.h"
#include "menus/MenuButton.h"
#include "platform/prefs/PrefsStore.h"
#include "texts/Texts.h"

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/SceneFrameBuilder.h"
#include "scenes/FrontEndButton.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreenExtras.h"
#include "scenes/SettingsMenu.h"
#include "scenes/TitleScene.h"

using namespace platform;

namespace {

/// The whole game, headless, driven by the keyboard alone.
struct KeyboardGame : ::testing::Test {
  EngineSettings settings{CANNON_SOURCE_RESOURCES, ".", 540, 960};
  // Declared before focus because members are destroyed in reverse order, and focus is built on
  // this driver's engine.
  std::unique_ptr<HeadlessDriver> driver;
  std::unique_ptr<MenuFocus> focus;

  // Also called by hand in the middle of a test that needs a second new game; focus and driver are
  // reset before that.
  void SetUp() override {
    driver = std::make_unique<HeadlessDriver>(settings);
    RegisterGameScenes(driver->engine());
    driver->loadScene("PantallaIni");
    focus = std::make_unique<MenuFocus>(driver->engine());
    frames(5);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The focus begins each frame before the engine steps it, and key() counts on that order for
      // its two frames.
      focus->beginFrame();
      driver->step();
    }
  }
  // A key, then the two frames that deliver its press and its release.
  bool key(const std::string& name) {
    // The answer is taken before the frames run, since it tells whether the menus used the key,
    // not what the press led to.
    const bool used = focus->keyDown(name);
    frames(2);
    return used;
  }
  // An empty name means that no highlight is showing, so tests can compare it like any other name.
  std::string highlighted() const {
    const GameObject* o = focus->highlighted();
    return o != nullptr ? std::string(o->name) : std::string();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const GameObject* o : focus->buttons()) out.push_back(o->name);
    return out;
  }
  Engine& engine() { return driver->engine(); }
};

}  // namespace

TEST_F(KeyboardGame, TheArrowsWalkTheTitleButtonsInReadingOrderAndReturnPressesOne) {
  EXPECT_TRUE(focus->menuMode());
  EXPECT_EQ(names(), (std::vector<std::string>{"Jugar", "Taller", "Salir"}));
  EXPECT_EQ(highlighted(), "") << "nothing shows before the keyboard is used";
  EXPECT_TRUE(key("down"));
  EXPECT_EQ(highlighted(), "Jugar") << "the first key shows the highlight where it starts";
  EXPECT_TRUE(key("down"));
  EXPECT_EQ(highlighted(), "Taller");
  EXPECT_TRUE(key("up"));
  // From Taller the first up reaches Jugar and the second passes the top of the list to its last
  // entry, Salir.
  EXPECT_TRUE(key("up"));
  EXPECT_EQ(highlighted(), "Salir") << "it wraps round";
  EXPECT_TRUE(key("tab"));
  EXPECT_EQ(highlighted(), "Jugar");
  // A key that is no menu key is refused, which leaves it free for other uses.
  EXPECT_FALSE(key("x"));
  focus->pointerUsed();
  EXPECT_EQ(highlighted(), "");

  // The pointer hid the highlight while it was on Jugar, so this down only shows it again and the
  // next one moves it to Taller.
  EXPECT_TRUE(key("down"));
  EXPECT_TRUE(key("down"));
  EXPECT_TRUE(key("return"));
  frames(2);
  EXPECT_EQ(engine().activeScene().name, "Taller");
  // Return presses a button through the engine's touches, so a press that was not released would
  // still be counted here.
  EXPECT_EQ(engine().input().touchCount(), 0) << "the press was let go";
}

TEST_F(KeyboardGame, TheFrontEndsTitleEntriesAndTheSettingsPanelAreReachedToo) {
  // The title as a windowed game shows it: the settings, the daily run, VER and the web's export and
  // import added.
  ScreenExtras::Build(engine(), "PantallaIni");
  TitleScene::AddFrontEndButtons(*engine().Find("FirstMenu"));
  // Switched on by hand, so that they join the list the keys walk. They are looked up through
  // their parent's transform.
  for (const char* name : {"VerUltima", "VerMejor", "ExportarMejor", "Importar"})
    engine().Find("FirstMenu")->transform().Find(name)->gameObject().SetActive(true);
  frames(2);
  // CarreraDelDia is first in reading order, yet the highlight starts on Jugar, so the start is a
  // choice of its own and not simply the first entry.
  EXPECT_EQ(names(), (std::vector<std::string>{"CarreraDelDia", "Jugar", "Taller", "Salir", "ExportarMejor",
                                               "Importar", "VerUltima", "VerMejor", "Ajustes"}));
  EXPECT_TRUE(key("down"));
  EXPECT_EQ(highlighted(), "Jugar") << "the highlight still starts on JUGAR";
  EXPECT_TRUE(key("up"));
  EXPECT_EQ(highlighted(), "CarreraDelDia");
  EXPECT_TRUE(key("return"));
  EXPECT_TRUE(engine().Find("CarreraDelDia")->GetComponent<FrontEndButton>()->TakeAsked())
      << "Return pressed the daily run as a tap would";

  // AJUSTES opens the panel, whose own buttons the keys walk, and nothing of the title behind it.
  EXPECT_TRUE(key("up"));
  // The highlight was still on CarreraDelDia, the first entry, so one up wraps round to the last.
  EXPECT_EQ(highlighted(), "Ajustes");
  EXPECT_TRUE(key("return"));
  frames(2);
  ASSERT_TRUE(engine().Find("PanelAjustes"));
  const std::vector<std::string> panel = names();
  ASSERT_FALSE(panel.empty());
  EXPECT_EQ(panel.front(), "AjustesIdioma");
  for (const std::string& n : panel) EXPECT_NE(n, "Jugar");
  // Ajustes, where the highlight was, is not among the panel's buttons, so the walk starts afresh
  // on the panel's first one.
  EXPECT_TRUE(key("down"));
  EXPECT_EQ(highlighted(), "AjustesIdioma");
}

TEST_F(KeyboardGame, InARunTheKeysBelongToTheGameUntilThePauseMenuShows) {
  // Nothing is highlighted yet, so Return presses the button on which the highlight would start.
  key("return");  // "Jugar"
  frames(30);
  ASSERT_EQ(engine().activeScene().name, "Scene1");
  EXPECT_FALSE(focus->menuMode()) << "the joystick is up";
  // keyDown must answer false during a run, because an arrow or space taken by the menus would be
  // lost to the steering or the firing.
  EXPECT_FALSE(key("down"));
  EXPECT_FALSE(key("space"));
  EXPECT_EQ(highlighted(), "");

  const auto centre = engine().module<UiSystem>().screenCenterOf(*engine().Find("Pausa"));
  ASSERT_TRUE(centre);
  // The pause is made with a pointer because the menus refuse keys here. Both halves of the tap
  // are sent before the frames that deliver them.
  engine().input().pointerDown(3, *centre);
  engine().input().pointerUp(3, *centre);
  frames(2);
  ASSERT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(focus->menuMode());
  const std::vector<std::string> menu = names();
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front(), "Continuar");
  for (const std::string& n : menu) EXPECT_NE(n, "Pausa") << "Escape is the keyboard's pause";
  // Return works with no highlight showing and presses the menu's starting button, Continuar.
  EXPECT_TRUE(key("return"));
  frames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "Continuar went on with the run";
  EXPECT_FALSE(engine().Find("Menu"));
}

TEST_F(KeyboardGame, TheKeysAnswerTheRestartQuestionAndReachNothingBehindIt) {
  key("return");  // "Jugar"
  frames(30);
  ASSERT_EQ(engine().activeScene().name, "Scene1");
  const auto centre = engine().module<UiSystem>().screenCenterOf(*engine().Find("Pausa"));
  engine().input().pointerDown(3, *centre);
  engine().input().pointerUp(3, *centre);
  frames(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Continuar", "Reiniciar", "Salir"}));
  // The first down shows the highlight on Continuar and the second moves it to Reiniciar.
  key("down");
  key("down");
  ASSERT_EQ(highlighted(), "Reiniciar");
  key("return");
  frames(1);
  // The pause menu is still open behind the question, but its three buttons must drop out of the
  // list, or a key could press one of them unseen.
  EXPECT_EQ(names(), (std::vector<std::string>{"Comenzar", "NoReiniciar"})) << "only the question's answers";
  EXPECT_EQ(highlighted(), "") << "the highlight left with the button it was on";
  key("down");
  // NoReiniciar is second in the list, so the question sets its own start; with the first entry as
  // the start, a hasty Return would restart the run.
  ASSERT_EQ(highlighted(), "NoReiniciar") << "the question's highlight starts on its safe answer";
  key("return");
  frames(1);
  EXPECT_FALSE(engine().Find("ConfirmarReiniciar"));
  EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
}

TEST_F(KeyboardGame, TheHighlightedButtonIsOutlinedInTheFrame) {
  render::SceneFrameBuilder builder;
  render::Frame frame;
  // Counts the rectangles drawn in the highlight colour. Commands of other kinds give a null
  // pointer and add nothing.
  auto outlineRects = [&] {
    int n = 0;
    for (const auto& c : frame.ui.commands()) {
      const auto* r = std::get_if<render::UiRect>(&c);
      n += r != nullptr && r->color == render::SceneFrameBuilder::kHighlightColor;
    }
    return n;
  };
  // No key has been used, so this passes a null highlight, which must draw no outline at all.
  builder.setHighlight(focus->highlighted());
  builder.build(engine(), frame);
  EXPECT_EQ(outlineRects(), 0);
  key("down");
  builder.setHighlight(focus->highlighted());
  builder.build(engine(), frame);
  // The outline is made of four rectangles, so any other count means that it is incomplete or
  // drawn twice.
  EXPECT_EQ(outlineRects(), 4);
}

TEST_F(KeyboardGame, EveryTimeThePauseMenuOpensTheHighlightStartsOnContinuar) {
  key("return");  // "Jugar"
  frames(30);
  ASSERT_EQ(engine().activeScene().name, "Scene1");
  // A failed ASSERT inside a lambda leaves only the lambda, so the time scale is asserted again
  // after the taps that pause or resume.
  const auto tapAt = [&](const char* name) {
    const auto centre = engine().module<UiSystem>().screenCenterOf(*engine().Find(name));
    ASSERT_TRUE(centre) << name;
    engine().input().pointerDown(3, *centre);
    engine().input().pointerUp(3, *centre);
    frames(2);
  };
  tapAt("Pausa");
  ASSERT_EQ(Time::timeScale(), 0.0f);
  key("down");
  EXPECT_EQ(highlighted(), "Continuar");
  key("down");
  EXPECT_EQ(highlighted(), "Reiniciar") << "the highlight is left on REINICIAR";
  // Closed by the pointer while the highlight is on Reiniciar. If that place were remembered, the
  // Return further down would ask to restart the run instead of resuming it.
  tapAt("Continuar");  // as Escape goes on
  ASSERT_EQ(Time::timeScale(), 1.0f);
  frames(10);

  tapAt("Pausa");  // as Escape or a lost focus pauses
  ASSERT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(highlighted(), "") << "a new menu waits for the first key";
  const float runTime = Time::time();
  // Pressed without showing the highlight first, the habit this test protects: it must land on
  // Continuar and not on the button highlighted last time.
  key("return");
  frames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "Return pressed CONTINUAR, the menu's first safe choice";
  EXPECT_FALSE(engine().Find("ConfirmarReiniciar"));
  EXPECT_EQ(engine().activeScene().name, "Scene1");
  EXPECT_GE(Time::time(), runTime) << "the run was not restarted";

  tapAt("Pausa");
  key("down");
  EXPECT_EQ(highlighted(), "Continuar") << "and again the next time";
}

// The question before everything is erased: its highlight starts on NO, so a Return pressed at once, out
// of habit, keeps the player's screws and upgrades; only choosing SÍ, BORRAR on purpose erases them.
TEST_F(KeyboardGame, TheEraseQuestionStartsOnNoAndAFirstReturnKeepsTheProgress) {
  // Values other than the fallback of 0 used in the reads below, so that kept progress and erased
  // progress can be told apart.
  engine().prefs().setInt("coins", 500);
  engine().prefs().setInt("damage", 3);
  key("down");
  key("down");
  ASSERT_EQ(highlighted(), "Taller");
  key("return");
  frames(2);
  ASSERT_EQ(engine().activeScene().name, "Taller");
  const auto centre = engine().module<UiSystem>().screenCenterOf(*engine().Find("BorrarTodo"));
  ASSERT_TRUE(centre);
  // Here the button is held for a whole frame before it is let go, unlike the taps elsewhere that
  // send both halves at once.
  engine().input().pointerDown(3, *centre);
  frames(1);
  engine().input().pointerUp(3, *centre);
  frames(1);
  ASSERT_TRUE(engine().Find("ConfirmarBorrar"));
  EXPECT_EQ(names(), (std::vector<std::string>{"Borrar", "NoBorrar"})) << "only the question's answers";
  // No highlight is showing, so this presses the starting button, NoBorrar, although Borrar comes
  // first in the list.
  key("return");
  frames(1);
  EXPECT_FALSE(engine().Find("ConfirmarBorrar")) << "answered";
  EXPECT_EQ(engine().prefs().getInt("coins", 0), 500);
  EXPECT_EQ(engine().prefs().getInt("damage", 0), 3);

  // Chosen on purpose, SÍ, BORRAR does erase.
  engine().input().pointerDown(3, *centre);
  frames(1);
  engine().input().pointerUp(3, *centre);
  frames(1);
  ASSERT_TRUE(engine().Find("ConfirmarBorrar"));
  // The first key shows the highlight on NoBorrar, and it takes a second one, up, to reach Borrar.
  // Erasing from the keyboard thus needs a deliberate move before Return.
  key("down");
  ASSERT_EQ(highlighted(), "NoBorrar");
  key("up");
  ASSERT_EQ(highlighted(), "Borrar");
  key("return");
  frames(1);
  // After the erase both reads give 0, where the first answer had left 500 and 3.
  EXPECT_EQ(engine().prefs().getInt("coins", 0), 0);
  EXPECT_EQ(engine().prefs().getInt("damage", 0), 0);
}

// The window's own path: space, or a pad's A, pressed on the pause menu presses CONTINUAR and nothing
// else; the cannon, back in play, has spent no ammunition and fired no shot for it.
TEST_F(KeyboardGame, SpaceOrAPadsAOnThePauseMenuPressesTheButtonAndFiresNothing) {
  using desktop::WindowEvent;
  using desktop::WindowEventType;
  // One way to press the button: the event types for down and up, and the key name they carry,
  // which also labels a failure.
  struct Case {
    WindowEventType down;
    WindowEventType up;
    const char* key;
  };
  const Case cases[] = {{WindowEventType::KeyDown, WindowEventType::KeyUp, "space"},
                        {WindowEventType::PadButtonDown, WindowEventType::PadButtonUp, "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The focus goes before the driver whose engine it was built on. Calling SetUp alone would
    // replace the driver first and leave the old focus without its engine.
    focus.reset();
    driver.reset();
    SetUp();
    // Made anew for each case, since it is bound to the input of the engine just built.
    DesktopInput input(engine().input());
    const PortraitFrame frame(540, 960);
    WindowEvent pad;
    pad.type = WindowEventType::PadAdded;
    // The pad is announced before its button is used, and the button events carry the same number,
    // 4.
    pad.pad = 4;
    input.handle(pad, frame);
    // As the desktop game does with each event: the game's input first, then the menus' keys.
    const auto send = [&](WindowEventType type) {
      WindowEvent e;
      e.type = type;
      e.key = c.key;
      e.pad = 4;
      // Only a keyboard press is handed on by name here. The pad's "a" must not reach the menus as
      // the letter a, so it comes through takeMenuKeys() in the loop below.
      if (input.handle(e, frame) == FrontEndAction::None && type == WindowEventType::KeyDown)
        focus->keyDown(e.key);
      for (const std::string& k : input.takeMenuKeys()) focus->keyDown(k);
    };
    key("return");  // "Jugar"
    frames(60);
    ASSERT_EQ(engine().activeScene().name, "Scene1");
    const auto centre = engine().module<UiSystem>().screenCenterOf(*engine().Find("Pausa"));
    engine().input().pointerDown(3, *centre);
    engine().input().pointerUp(3, *centre);
    frames(2);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Read while paused, to be compared once the run has gone on for some frames.
    const std::string ammo = engine().Find("NumBalas")->GetComponent<Text>()->text;

    send(c.down);
    // The key is still down while the run resumes, which is when a held fire button could let off
    // a shot. It is released only after these frames.
    frames(3);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the key pressed CONTINUAR";
    send(c.up);
    frames(10);
    EXPECT_EQ(engine().Find("NumBalas")->GetComponent<Text>()->text, ammo);
    int shots = 0;
    // Shots are counted as well as ammunition, so a bullet that cost nothing would be noticed too.
    for (const GameObject* o : engine().objects()) shots += o->name == "CanonBullet(Clone)";
    EXPECT_EQ(shots, 0);
  }
}

TEST_F(KeyboardGame, TheKeysReachThePauseMenusSoundRowAFrontEndAdds) {
  // A windowed front end's scenes: the pause menu has its sound row under the buttons.
  ScreenExtras::Attach(engine());
  key("return");  // "Jugar"
  frames(30);
  ASSERT_EQ(engine().activeScene().name, "Scene1");
  const auto centre = engine().module<UiSystem>().screenCenterOf(*engine().Find("Pausa"));
  ASSERT_TRUE(centre);
  engine().input().pointerDown(3, *centre);
  engine().input().pointerUp(3, *centre);
  frames(2);
  const std::vector<std::string> menu = names();
  EXPECT_EQ(menu, (std::vector<std::string>{"Continuar", "Reiniciar", "Salir", "PausaSonido"}));
  EXPECT_EQ(highlighted(), "") << "hidden until the first menu key";
  // The first down shows Continuar, and the other three pass Reiniciar and Salir to reach
  // PausaSonido.
  for (int i = 0; i < 4; ++i) key("down");
  EXPECT_EQ(highlighted(), "PausaSonido");
  const Ref<SettingsMenu> settings = engine().FindObjectOfType<SettingsMenu>();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(key("return"));
  // The press is only recorded as a request for the front end to take. The list must hold Sound
  // exactly once.
  EXPECT_EQ(settings->TakeAsked(), std::vector<SettingsAction>{SettingsAction::Sound});
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the run stays paused";
}

namespace {

/// A windowed game's whole session, headless, on the title: with the board's TABLA and the question
/// whether to share scores, which the score screens add.
struct KeyboardSession : ::testing::Test {
  std::unique_ptr<WindowedSession> session;
  // Written by the keepSharing callback, which captures this fixture. TearDown destroys the
  // session while this member still exists.
  ScoreScreens::Sharing kept;

  void SetUp() override {
    // The language is shared by the whole process, so it is set before the session is built, and
    // TearDown puts Spanish back for the tests that follow.
    Texts::SetCurrent(Language::English);
    EngineSettings settings{CANNON_SOURCE_RESOURCES, ".", 540, 960};
    session = std::make_unique<WindowedSession>(settings, std::make_unique<MemoryPrefsStore>());
    session->registerScenes(3, false);
    WindowedSession::Parts parts;
    parts.sounds = false;
    parts.saveRecords = [](const RunRecords&) {};
    parts.keepSharing = [this](const ScoreScreens::Sharing& s) { kept = s; };
    session->setUp(std::move(parts));
    session->engine().LoadScene("PantallaIni");
    frames(3);
  }
  void TearDown() override {
    session.reset();
    Texts::SetCurrent(Language::Spanish);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) session->step(1.0 / 60.0);
  }
  MenuFocus& focus() { return session->menuFocus(); }
  // A menu key as the front ends hand it on, then the two frames of its press and release.
  void key(const std::string& name) {
    // The order matters: Escape goes to the session, then the share question may take the key, and
    // only a key it refuses reaches the menus. Asked the other way round, left on the name field
    // would move the highlight and not the caret.
    if (name == "escape") {
      session->escape();
    } else if (!session->questionKey(name)) {
      focus().keyDown(name);
    }
    frames(2);
  }
  std::string highlighted() {
    const GameObject* o = focus().highlighted();
    return o != nullptr ? std::string(o->name) : std::string();
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const GameObject* o : focus().buttons()) out.push_back(o->name);
    return out;
  }
  std::string field() {
    const Ref<GameObject> f = session->engine().Find("CampoNombre");
    return f ? f->transform().Find("Text")->gameObject().GetComponent<Text>()->text : "<none>";
  }
  bool shown(const char* name) { return static_cast<bool>(session->engine().Find(name)); }
};

}  // namespace

TEST_F(KeyboardSession, TheBoardScreenIsWalkedByTheKeysAndEscapeLeavesIt) {
  const std::vector<std::string> title = names();
  ASSERT_NE(std::find(title.begin(), title.end(), "Tabla"), title.end()) << "TABLA is reached too";
  key("down");
  EXPECT_EQ(highlighted(), "Jugar") << "TABLA only opens a screen: the highlight starts past it";
  // Bounded to 12 presses, so a button that cannot be reached fails the next check instead of
  // looping for ever.
  for (int i = 0; i < 12 && highlighted() != "Tabla"; ++i) key("up");
  ASSERT_EQ(highlighted(), "Tabla");
  key("return");
  ASSERT_TRUE(session->scores().boardOpen());
  EXPECT_EQ(names(), (std::vector<std::string>{"TablaHoy", "TablaSiempre", "CerrarTabla"}))
      << "the board's own buttons, nothing of the title behind it";
  key("tab");
  EXPECT_EQ(highlighted(), "TablaHoy");
  key("right");
  EXPECT_EQ(highlighted(), "TablaSiempre");
  key("return");
  const Ref<GameObject> allTime = session->engine().Find("TablaSiempre");
  // White marks the tab whose board is showing.
  EXPECT_EQ(allTime->transform().Find("Text")->gameObject().GetComponent<Text>()->color, Color::white())
      << "Return showed the all-time board";
  key("escape");
  EXPECT_FALSE(session->scores().boardOpen()) << "Escape backs out of the board";
  EXPECT_EQ(session->engine().activeScene().name, "PantallaIni");
  EXPECT_EQ(names(), title);

  // Opened again, the highlight starts on its first tab, and CERRAR closes it from the keys too.
  for (int i = 0; i < 12 && highlighted() != "Tabla"; ++i) key("up");
  key("return");
  ASSERT_TRUE(session->scores().boardOpen());
  EXPECT_EQ(highlighted(), "");
  // The first key shows the highlight at its start even when it is up; the second up then wraps
  // from the first tab to CerrarTabla.
  key("up");
  EXPECT_EQ(highlighted(), "TablaHoy");
  key("up");
  EXPECT_EQ(highlighted(), "CerrarTabla");
  key("return");
  EXPECT_FALSE(session->scores().boardOpen());
}

TEST_F(KeyboardSession, TheShareQuestionIsWalkedByTheKeysAndTheNameFieldKeepsItsOwn) {
  ScoreScreens& scores = session->scores();
  const std::vector<std::string> title = names();
  scores.openQuestion();
  frames(2);
  ASSERT_TRUE(scores.questionOpen());
  EXPECT_EQ(names(), (std::vector<std::string>{"CampoNombre", "CompartirSi", "CompartirNo"}));

  // On the field, the arrows are the caret's and the text goes where it is.
  scores.typed("Aa");
  // Typing left the caret at 2, after both letters, so left puts it at 1 and the n goes between
  // them to make "Ana".
  key("left");
  EXPECT_EQ(scores.caret(), 1u);
  EXPECT_EQ(field(), "A|a");
  scores.typed("n");
  EXPECT_EQ(scores.typedName(), "Ana");
  key("home");
  scores.typed("Ñ");
  key("end");
  EXPECT_EQ(field(), "ÑAna_");
  key("home");
  // From "ÑAna" with the caret at 0, delete removes the whole Ñ, right steps past the A and
  // backspace removes it, leaving "na".
  key("delete");
  key("right");
  key("backspace");
  EXPECT_EQ(scores.typedName(), "na");
  // Asked directly, without the key() helper, so that the refused key is not passed on to the
  // menus.
  EXPECT_FALSE(session->questionKey("space")) << "space is a character of a name, typed as text";
  EXPECT_FALSE(session->questionKey("m"));
  EXPECT_EQ(highlighted(), "") << "editing showed no highlight";

  // Down walks to the answers; left and right there move the highlight, not the caret.
  scores.setTyped("Ana");
  key("down");
  EXPECT_EQ(highlighted(), "CampoNombre") << "the first key shows where the highlight is";
  key("down");
  EXPECT_EQ(highlighted(), "CompartirSi");
  key("right");
  EXPECT_EQ(highlighted(), "CompartirNo");
  key("left");
  // The first left goes from CompartirNo to CompartirSi and the second on to the field, where the
  // highlight is now showing and the arrows move it, not the caret.
  key("left");
  EXPECT_EQ(highlighted(), "CampoNombre");
  EXPECT_EQ(scores.typedName(), "Ana");
  EXPECT_EQ(scores.caret(), 3u) << "walking over the field left the caret alone";
  key("tab");
  key("tab");
  ASSERT_EQ(highlighted(), "CompartirNo");
  key("return");
  EXPECT_FALSE(scores.questionOpen()) << "Return pressed NO";
  EXPECT_EQ(kept.state, ScoreScreens::Sharing::State::No);

  // Return on the field answers yes under the typed name; Escape leaves it unanswered.
  scores.openQuestion();
  frames(2);
  scores.setTyped("Ana");
  // No highlight is showing, so Return belongs to the field where the question starts, and there
  // it means yes.
  key("return");
  EXPECT_FALSE(scores.questionOpen());
  EXPECT_EQ(kept.state, ScoreScreens::Sharing::State::Yes);
  EXPECT_EQ(kept.name, "Ana");
  scores.openQuestion();
  frames(2);
  EXPECT_EQ(field(), "Ana_") << "asked again, the kept name is there to edit";
  key("down");
  key("escape");
  EXPECT_FALSE(scores.questionOpen());
  EXPECT_EQ(kept.name, "Ana");
  EXPECT_EQ(names(), title) << "back on the title's menu";

  // Where it is asked first: over the game-over menu, once a run has ended.
  session->engine().LoadScene("Scene1");
  frames(30);
  const Ref<GameObject> pause = session->engine().Find("Pausa");
  ASSERT_TRUE(pause);
  // Posts the message that ends a run, so the game-over menu appears without a battle having to be
  // lost.
  session->engine().messages().PostNotification(pause->GetComponent<MenuButton>().get(), "DestruidoCanon");
  frames(3);
  ASSERT_TRUE(shown("MenuGameOver"));
  scores.openQuestion();
  frames(2);
  ASSERT_TRUE(scores.questionOpen());
  // The same three entries as on the title: the game-over menu behind the question adds none of
  // its own.
  EXPECT_EQ(names(), (std::vector<std::string>{"CampoNombre", "CompartirSi", "CompartirNo"}));
  key("down");
  key("down");
  EXPECT_EQ(highlighted(), "CompartirSi");
}
