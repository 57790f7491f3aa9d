// Every scene and menu of the game, with what a windowed front end adds to them, laid out in the portrait
// frame of every common screen shape, phones from 9:16 to 9:20 included: what a player can press lies on
// the screen and nothing pressable overlaps anything else, every caption fits its box, and the ad banner
// (its standard size at the place the ad rules give it) covers no control, caption or bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/GameControls.h"
#include "app/frame/PortraitFrame.h"
#include "app/medals/MedalList.h"
#include "app/notices/SaveNoticeLabel.h"
#include "cannon/JoyButton.h"
#include "cannon/JoystickAppear.h"
#include "menus/MenuButton.h"
#include "menus/UpgradeButon.h"
#include "platform/ads/AdsSystem.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/FontAtlas.h"
#include "scenes/BoardPanel.h"
#include "scenes/DialogButton.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/MedalsScreen.h"
#include "scenes/ScreenExtras.h"
#include "scenes/TitleScene.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

// These are sizes of the whole drawable. The test turns each one into a PortraitFrame first, and
// only the frame's width and height reach the engine and the checks.
struct Screen {
  int width;
  int height;
};

// Phones upright from 9:16 to 9:20 (the shapes most held today are 19.5:9 and 20:9), monitors and
// laptops, and a small window: the drawable sizes a front end meets.
const Screen kScreens[] = {{540, 960},   {1080, 1920}, {1080, 2160}, {1080, 2280}, {1080, 2340}, {1080, 2400},
                           {1170, 2532}, {1440, 3200}, {390, 844},   {360, 800},   {320, 568},   {720, 1600},
                           {1920, 1080}, {1366, 768},  {320, 480},   {768, 1024}};

/// One place in the game a player sees, reached from a fresh start with the game's own controls.
struct Situation {
  const char* name;
  const char* scene;
  // Left null when loading the scene is enough. Otherwise it runs after the scene has loaded and
  // taken five steps, so it can tap controls that already exist.
  std::function<void(Engine&, GameControls&, HeadlessDriver&)> reach;
};

// Returns void because ASSERT_TRUE needs it. A failed assert leaves only this function: the
// calling lambda carries on, and the test body stops later through HasFatalFailure.
void tapAndWait(GameControls& controls, HeadlessDriver& driver, const char* name) {
  ASSERT_TRUE(controls.tap(name)) << "no active control " << name;
  controls.beginFrame();
  driver.step(3);
  controls.beginFrame();
}

// A front end that can switch full screen shows the settings' rows for it.
void showFullScreenRows(Engine& e) {
  for (GameObject* o : e.objects()) {
    if (o->name == "FilaPantallaCompleta" || o->name == "FilaPausaPantallaCompleta") o->SetActive(true);
  }
}

// What the front ends that keep replays and medals add to the title.
const char* const kTitleEntries[] = {"CarreraDelDia", "MejorDelDia", "VerUltima", "VerMejor", "Medallas"};

const Situation kSituations[] = {
    {"title", "PantallaIni", nullptr},
    {"title, medals", "PantallaIni",
     [](Engine& e, GameControls& c, HeadlessDriver& d) {
       tapAndWait(c, d, "Medallas");
       for (const char* name : kTitleEntries) {
         if (Transform* t = e.Find("FirstMenu")->transform().Find(name)) t->gameObject().SetActive(false);
       }
     }},
    {"title, settings", "PantallaIni",
     [](Engine& e, GameControls& c, HeadlessDriver& d) {
       tapAndWait(c, d, "Ajustes");
       showFullScreenRows(e);
       // The daily run's and the replays' entries step aside while the panel is open.
       for (const char* name : kTitleEntries) {
         if (Transform* t = e.Find("FirstMenu")->transform().Find(name)) t->gameObject().SetActive(false);
       }
     }},
    {"workshop", "Taller", nullptr},
    {"workshop, erase question", "Taller",
     [](Engine&, GameControls& c, HeadlessDriver& d) { tapAndWait(c, d, "BorrarTodo"); }},
    {"run", "Scene1", nullptr},
    {"boss fight", "Scene1",
     [](Engine& e, GameControls&, HeadlessDriver& d) {
       // Puts a boss straight into the loaded scene, so the fight does not have to be played up
       // to.
       e.Instantiate(GameTemplates::Make().boss, Vector3(0.0f, 2.5f, 20.0f), Quaternion(1, 0, 0, 0));
       d.step(2);
     }},
    {"pause", "Scene1",
     [](Engine& e, GameControls& c, HeadlessDriver& d) {
       tapAndWait(c, d, "Pausa");
       showFullScreenRows(e);
     }},
    {"pause, restart question", "Scene1",
     [](Engine& e, GameControls& c, HeadlessDriver& d) {
       tapAndWait(c, d, "Pausa");
       showFullScreenRows(e);
       tapAndWait(c, d, "Reiniciar");
     }},
    {"game over", "Scene1",
     [](Engine& e, GameControls&, HeadlessDriver& d) {
       // What the cannon posts as its health runs out.
       Ref<GameObject> pause = e.Find("Pausa");
       ASSERT_TRUE(pause);
       e.messages().PostNotification(pause->GetComponent<MenuButton>().get(), "DestruidoCanon");
       d.step(2);
     }},
};

// The medals' screen's lines of lifetime stats, each with a long number.
const char* const kStatKeys[] = {
    "stats.runs",         "stats.turrets",     "stats.drills",    "stats.planes",     "stats.bosses",
    "stats.screwsEarned", "stats.screwsSpent", "stats.bestLevel", "stats.bestPoints", "stats.bestDaily"};

// The object's name serves as its identity: pressable() drops repeats by it, hiddenUnderPanel()
// compares it, and the test looks the object up again with Find.
struct Box {
  std::string what;
  Rect rect;
};

// Both axes must overlap by more than the slack. With a at x 0 and 100 wide, b at x 99.6 gives
// 100.1 < 100, which is false, so they only touch; b at x 99 gives 99.5 < 100 and counts if the
// other tests hold too.
bool overlap(const Rect& a, const Rect& b) {
  // Edges that only touch are no overlap; half a pixel of rounding either way is allowed.
  constexpr float kSlack = 0.5f;
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
         b.y + kSlack < a.y + a.height;
}

// Each edge may stick out by up to half a pixel: in a frame 540 wide, a right edge at 540.5 passes
// and one at 540.6 fails.
bool inside(const Rect& r, int width, int height) {
  constexpr float kSlack = 0.5f;
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= width + kSlack &&
         r.y + r.height <= height + kSlack;
}

// The casts cut off fractions, so 99.6 prints as 99. Two boxes may look as if they merely touch in
// a message although the exact values overlap.
std::string describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

// The walk starts at the object itself, so an object counts as under itself. It compares
// addresses, not names, and ends at the root, whose parent is null.
bool isUnder(const GameObject& object, const GameObject& ancestor) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &ancestor) return true;
  }
  return false;
}

struct ScreenLayout : ::testing::Test {
  /// Every situation on one screen in one language.
  void check(const Screen& screen, Language language);

  std::unique_ptr<HeadlessDriver> driver;
  std::unique_ptr<GameControls> controls;
  // Loaded once for the test and shared by all screens and situations, unlike the engine, which is
  // rebuilt for each one.
  render::FontAtlas font{std::string(CANNON_BUILD_DIR) + "/resources/" + render::FontAtlas::kDefaultFontFile};

  void TearDown() override {
    controls.reset();
    driver.reset();
  }

  void reach(const Situation& s, int width, int height) {
    controls.reset();
    driver.reset();
    EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    settings.screenWidth = width;
    settings.screenHeight = height;
    driver = std::make_unique<HeadlessDriver>(settings);
    Engine& e = driver->engine();
    RegisterGameScenes(e);
    ScreenExtras::Attach(e);
    controls = std::make_unique<GameControls>(e);
    driver->loadScene(s.scene);
    driver->step(5);
    if (std::string(s.scene) == "PantallaIni") {
      // The title as a player with kept replays sees it: every entry up, the day's bests filled in.
      TitleScene::AddFrontEndButtons(*e.Find("FirstMenu"));
      // The medals' screen with every medal and the longest lines of stats it shows.
      std::vector<MedalsScreen::Medal> medals;
      for (const MedalList::Id id : MedalList::All()) {
        medals.push_back({Texts::Get(MedalList::NameKey(id)), Texts::Get(MedalList::AboutKey(id)),
                          MedalList::Sprite(id), true});
      }
      std::vector<std::string> stats;
      for (const char* key : kStatKeys) stats.push_back(Texts::Fill(key, {{"n", "999999"}}));
      stats.push_back(
          Texts::Fill("stats.time", {{"time", Texts::Fill("stats.hours", {{"h", "999"}, {"m", "59"}})}}));
      MedalsScreen::Build(*e.Find("FirstMenu"), medals.size(), stats.size())
          .Show(Texts::Fill("medals.title", {{"earned", "12"}, {"all", "12"}}), medals, stats);
      BoardPanel::AddTitleButton(*e.Find("FirstMenu"));
      for (const char* name : kTitleEntries)
        e.Find("FirstMenu")->transform().Find(name)->gameObject().SetActive(true);
      e.Find("MejorDelDia")->GetComponent<Text>()->text =
          Texts::Fill("title.dailyBest", {{"today", "99999"}, {"yesterday", "99999"}});
      driver->step(1);
    }
    if (s.reach) s.reach(driver->engine(), *controls, *driver);
    driver->step(2);
  }

  /// True when a panel drawn later (a menu's, a question's) covers the caption at `index`: out of sight.
  static bool hiddenUnderPanel(const std::vector<UiDrawItem>& items, std::size_t index,
                               const std::vector<Box>& controlsUp) {
    // Only the caption's centre is tested against items later in the list, so a panel that covers
    // just an edge does not hide it.
    const GameObject& label = *items[index].object;
    const Vector2 centre = items[index].screenRect.center();
    for (std::size_t j = index + 1; j < items.size(); ++j) {
      const UiDrawItem& over = items[j];
      if (over.image == nullptr || !over.image->raycastTarget || !over.screenRect.Contains(centre)) continue;
      // An image on the caption's own object or on one of its ancestors is its background, not
      // something covering it.
      if (isUnder(label, *over.object)) continue;
      // Pressable controls do not count as covers. Otherwise a caption lying beneath a button
      // would be skipped as hidden, and the overlap check would never report it.
      const bool isControl = std::any_of(controlsUp.begin(), controlsUp.end(),
                                         [&](const Box& b) { return b.what == over.object->name; });
      if (!isControl) return true;
    }
    return false;
  }

  /// Where the ad banners of this scene sit (or will, once loaded): the standard size at the place the ad
  /// rules give them.
  std::vector<Box> banners() {
    std::vector<Box> out;
    const AdsSystem& ads = driver->engine().module<AdsSystem>();
    for (const AdsSystem::Banner& b : ads.banners()) {
      if (!b.destroyed) out.push_back({"banner", ads.bannerScreenRect(b)});
    }
    return out;
  }

  /// True when something solid is drawn under the caption at `index`: a button, a card, a panel, a
  /// backdrop. A caption without one stands on the 3D picture.
  static bool onSomething(const std::vector<UiDrawItem>& items, std::size_t index) {
    const Vector2 centre = items[index].screenRect.center();
    for (std::size_t j = 0; j < index; ++j) {
      const Image* under = items[j].image;
      if (under == nullptr || under->color.a < 0.5f || !items[j].screenRect.Contains(centre)) continue;
      if (under->fillMethod != Image::FillMethod::None && under->fillAmount() <= 0.0f) continue;
      return true;
    }
    return false;
  }

  /// What a player can press now: every control a tap at its centre reaches.
  std::vector<Box> pressable() {
    Engine& e = driver->engine();
    const UiSystem& ui = e.module<UiSystem>();
    std::vector<GameObject*> candidates;
    for (auto* c : e.FindObjectsOfType<MenuButton>()) candidates.push_back(&c->gameObject());
    for (auto* c : e.FindObjectsOfType<UpgradeButon>()) candidates.push_back(&c->gameObject());
    for (auto* c : e.FindObjectsOfType<DialogButton>()) candidates.push_back(&c->gameObject());
    for (auto* c : e.FindObjectsOfType<JoyButton>()) candidates.push_back(&c->gameObject());
    for (auto* c : e.FindObjectsOfType<JoystickAppear>()) candidates.push_back(&c->gameObject());
    std::vector<Box> out;
    for (GameObject* o : candidates) {
      const auto rt = o->GetComponent<RectTransform>();
      if (!rt) continue;
      const auto centre = ui.screenCenterOf(*o);
      // A control counts only if the hit test at its centre returns that very object, which drops
      // those covered by a menu or question.
      if (!centre || ui.targetAt(*centre) != o) continue;
      // An object carrying two of the component types is collected twice and would then overlap
      // itself. Comparing names also keeps just the first of several objects that share one.
      if (std::any_of(out.begin(), out.end(), [&](const Box& b) { return b.what == o->name; })) continue;
      out.push_back({o->name, rt->screenRect()});
    }
    return out;
  }
};

}  // namespace

TEST_F(ScreenLayout, EveryControlOnScreenNoneOverlappingAndEveryCaptionFitsItsBox) {
  const Language before = Texts::current();
  for (const Language language : {Language::Spanish, Language::English}) {
    Texts::SetCurrent(language);
    for (const Screen& screen : kScreens) {
      check(screen, language);
      if (HasFatalFailure()) break;
    }
  }
  Texts::SetCurrent(before);
}

void ScreenLayout::check(const Screen& screen, Language language) {
  const PortraitFrame frame(screen.width, screen.height);
  const int w = frame.width();
  const int h = frame.height();
  for (const Situation& s : kSituations) {
    SCOPED_TRACE(std::string(s.name) + " in " + Texts::Code(language) + " on " +
                 std::to_string(screen.width) + "x" + std::to_string(screen.height) + " (frame " +
                 std::to_string(w) + "x" + std::to_string(h) + ")");
    reach(s, w, h);
    if (HasFatalFailure()) return;
    const std::vector<Box> controlsUp = pressable();
    EXPECT_FALSE(controlsUp.empty());
    const std::vector<Box> ads = banners();
    // The workshop asks for its banner at the ad network's custom spot; no other scene has one.
    EXPECT_EQ(ads.size(), std::string(s.scene) == "Taller" ? 1u : 0u);
    for (std::size_t i = 0; i < controlsUp.size(); ++i) {
      EXPECT_TRUE(inside(controlsUp[i].rect, w, h))
          << controlsUp[i].what << " at " << describe(controlsUp[i].rect) << " leaves the screen";
      for (std::size_t j = i + 1; j < controlsUp.size(); ++j) {
        EXPECT_FALSE(overlap(controlsUp[i].rect, controlsUp[j].rect))
            << controlsUp[i].what << " " << describe(controlsUp[i].rect) << " overlaps " << controlsUp[j].what
            << " " << describe(controlsUp[j].rect);
      }
      for (const Box& ad : ads) {
        EXPECT_FALSE(overlap(controlsUp[i].rect, ad.rect))
            << "the banner " << describe(ad.rect) << " covers " << controlsUp[i].what << " "
            << describe(controlsUp[i].rect);
      }
    }

    // Every bar on show (health, boss, timers) is on screen and lies on no control but its own.
    Engine& engine = driver->engine();
    const std::vector<UiDrawItem> shown = engine.module<UiSystem>().drawList();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const UiDrawItem& item = shown[i];
      if (item.image == nullptr || item.image->fillMethod != Image::FillMethod::Horizontal) continue;
      if (hiddenUnderPanel(shown, i, controlsUp)) continue;
      const Rect bar = item.screenRect;
      EXPECT_TRUE(inside(bar, w, h)) << "bar " << item.object->name << " at " << describe(bar);
      for (const Box& b : controlsUp) {
        const Ref<GameObject> control = engine.Find(b.what);
        if (control && isUnder(*item.object, *control)) continue;
        EXPECT_FALSE(overlap(bar, b.rect)) << "bar " << item.object->name << " " << describe(bar)
                                           << " lies on " << b.what << " " << describe(b.rect);
      }
      for (const Box& ad : ads) {
        EXPECT_FALSE(overlap(bar, ad.rect)) << "the banner " << describe(ad.rect) << " covers bar "
                                            << item.object->name << " " << describe(bar);
      }
    }

    // Every caption on show: inside the screen, inside its own box, and on no control but its own.
    Engine& e = driver->engine();
    const UiSystem& ui = e.module<UiSystem>();
    const std::vector<UiDrawItem> items = ui.drawList();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const UiDrawItem& item = items[i];
      if (item.text == nullptr || item.text->text.empty()) continue;
      const GameObject& label = *item.object;
      const Rect box = item.screenRect;
      if (hiddenUnderPanel(items, i, controlsUp)) continue;
      EXPECT_TRUE(inside(box, w, h)) << "caption " << label.name << " at " << describe(box);
      // Over grass, road and sky alike, a caption on the picture needs its dark ring.
      if (!onSomething(items, i)) {
        EXPECT_GT(item.text->outlineColor.a, 0.0f)
            << "caption " << label.name << " \"" << item.text->text << "\" stands on the picture unringed";
      }
      const int pixels = std::max(1, static_cast<int>(std::lround(item.text->fontSize * item.scale)));
      const glm::vec2 size = font.measure(item.text->text, pixels);
      EXPECT_LE(size.x, box.width + 1.0f) << "caption " << label.name << " \"" << item.text->text << "\" is "
                                          << size.x << " px wide in a box of " << box.width;
      EXPECT_LE(size.y, box.height + 1.0f) << "caption " << label.name << " \"" << item.text->text << "\" is "
                                           << size.y << " px tall in a box of " << box.height;
      for (const Box& b : controlsUp) {
        const Ref<GameObject> control = e.Find(b.what);
        if (control && isUnder(label, *control)) continue;
        EXPECT_FALSE(overlap(box, b.rect))
            << "caption " << label.name << " \"" << item.text->text << "\" " << describe(box) << " lies on "
            << b.what << " " << describe(b.rect);
      }
      for (const Box& ad : ads) {
        EXPECT_FALSE(overlap(box, ad.rect))
            << "the banner " << describe(ad.rect) << " covers caption " << label.name << " \""
            << item.text->text << "\" " << describe(box);
      }
    }
  }
}

// The lines told at the top of a run (the progress that cannot be saved, the board's answer): every one,
// in each language, on every shape, clear of the HUD's labels (the level's NIVEL among them), its bars
// and its controls.
TEST_F(ScreenLayout, ANoticeInARunLiesOnNoLabelBarOrControl) {
  const char* const kNotices[] = {"notice.saveLocked", "notice.saveFailed",  "notice.noStorage",
                                  "notice.anotherTab", "notice.storageFull", "notice.saveDamaged",
                                  "notice.noHome"};
  const Language before = Texts::current();
  for (const Language language : {Language::Spanish, Language::English}) {
    Texts::SetCurrent(language);
    for (const Screen& screen : kScreens) {
      const PortraitFrame frame(screen.width, screen.height);
      const int w = frame.width();
      const int h = frame.height();
      SCOPED_TRACE(std::string(Texts::Code(language)) + " on " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      reach(kSituations[5], w, h);  // "run"
      ASSERT_STREQ(kSituations[5].name, "run");
      Engine& e = driver->engine();
      std::vector<Box> taken = pressable();
      for (const UiDrawItem& item : e.module<UiSystem>().drawList()) {
        const bool caption = item.text != nullptr && !item.text->text.empty();
        const bool bar = item.image != nullptr && item.image->fillMethod == Image::FillMethod::Horizontal;
        if (caption || bar) taken.push_back({item.object->name, item.screenRect});
      }
      ASSERT_TRUE(
          std::any_of(taken.begin(), taken.end(), [](const Box& b) { return b.what == "NivelTitulo"; }));
      auto& notice = e.CreateObject("SaveNotice").AddComponent<SaveNoticeLabel>();
      for (const char* key : kNotices) {
        notice.text = Texts::Get(key);
        driver->step(1);
        const std::vector<GuiLabel>& lines = e.module<UiSystem>().guiLabels();
        ASSERT_FALSE(lines.empty());
        for (const GuiLabel& line : lines) {
          // The glyphs, centred in the line's box.
          const glm::vec2 size = font.measure(line.text, line.style.fontSize);
          const Rect r = line.screenRect;
          const Rect glyphs{r.x + (r.width - size.x) / 2.0f, r.y + r.height - size.y, size.x, size.y};
          EXPECT_TRUE(inside(glyphs, w, h)) << key << " \"" << line.text << "\" at " << describe(glyphs);
          for (const Box& b : taken) {
            EXPECT_FALSE(overlap(glyphs, b.rect)) << key << " \"" << line.text << "\" " << describe(glyphs)
                                                  << " lies on " << b.what << " " << describe(b.rect);
          }
        }
      }
      if (HasFailure()) break;
    }
  }
  Texts::SetCurrent(before);
}
