/*
 * Watches runs frame by frame and checks the level label and banners that ScreenExtras::Attach
 * brings, and that a session started without it has none. Banners::watch steps the frames and
 * collects the banner lines in shown, in the order they appeared.
 */
#include <string>
#include <vector>

#include "GameSession.h"
#include "scenes/RunBanners.h"
#include "scenes/ScreenExtras.h"

using namespace e2e;

namespace {

// A run watched frame by frame: every banner shown, in order, and the level label's texts.
struct Banners : GameSession {
  std::vector<std::string> shown;

  void watch(float s) {
    // Adding 0.5 rounds to the nearest frame, so watch(kFrame) steps exactly one: 1 + 0.5 is cut
    // to 1.
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) {
      frame();
      const Ref<GameObject> box = engine().Find("Aviso");
      if (!box) continue;
      const std::string& line = box->GetComponent<RunBanners>()->showing();
      // A banner stays up for several frames, so a line is noted only when it differs from the
      // last one noted.
      if (!line.empty() && (shown.empty() || shown.back() != line)) shown.push_back(line);
    }
  }
};

}  // namespace

TEST_F(Banners, TheLevelShowsUnderThePointsAndEachLevelUpAndTheBossAreAnnouncedInOrder) {
  start(5, ScreenExtras::Attach);
  tap("Jugar");
  ASSERT_EQ(scene(), "Scene1");
  EXPECT_EQ(text("Nivel"), "0");
  EXPECT_EQ(text("NivelTitulo"), "NIVEL");
  // The cannon is kept alive: the test is about what the screen says, not about surviving.
  const auto keepAlive = [&] {
    if (CanonMovement* c = cannon()) c->health = 100.0f;
  };
  // Health is refilled before each single frame, so damage cannot add up over the 3900 frames.
  for (int i = 0; i < 65 * 60; ++i) {
    keepAlive();
    watch(kFrame);
  }
  EXPECT_EQ(director().nivelActual(), 2);
  EXPECT_EQ(text("Nivel"), "2") << "the label follows the run director";
  EXPECT_EQ(shown, (std::vector<std::string>{"¡NIVEL 1!", "¡NIVEL 2!", "¡LLEGA EL JEFE!"}));
  EXPECT_EQ(engine().Find("Aviso")->GetComponent<RunBanners>()->showing(), "") << "each banner goes";
}

TEST_F(Banners, LevelsBehindTheGameOverScreenAreNotAnnounced) {
  start(5, ScreenExtras::Attach);
  tap("Jugar");
  cannon()->health = 0.0f;
  seconds(0.2f);
  ASSERT_TRUE(active("MenuGameOver"));
  watch(31.0f);
  EXPECT_GE(director().nivelActual(), 1) << "the director levelled on";
  EXPECT_TRUE(shown.empty());
}

TEST_F(Banners, TheHeadlessGameHasNoneOfTheFrontEndsExtras) {
  start(5);
  tap("Jugar");
  for (const char* name : {"Nivel", "NivelTitulo", "Aviso"}) EXPECT_EQ(count(name), 0) << name;
}
