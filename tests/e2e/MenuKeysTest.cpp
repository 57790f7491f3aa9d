#include <string>

#include "GameSession.h"
#include "platform/time/Time.h"

namespace e2e {

// Space (and a pad's A, which the front ends feed in as space) presses a menu's buttons; while a menu is
// up it is the menu's key and never the cannon's fire key, so no shot leaves a paused cannon and hangs on
// its barrel. In play the key fires exactly as before.
TEST_F(GameSession, TheFireKeyPressedOrHeldOnAMenuFiresNothing) {
  struct Case {
    const char* what;
    bool pressedBeforePause;  // else pressed and released while paused
  };
  const Case cases[] = {{"pressed and let go on the pause menu", false},
                        {"held from play into the pause menu", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(3);
    tap("Jugar");
    ASSERT_EQ(scene(), "Scene1");
    seconds(2.0f);
    const std::string ammo = text("NumBalas");
    const int bullets = count("CanonBullet(Clone)");
    if (c.pressedBeforePause) {
      // Held in the very frame the pause lands, after the cannon's last shot has reloaded.
      ASSERT_TRUE(controls->tap("Pausa"));
      controls->key("space", true);
      frame();
      frame();
    } else {
      tap("Pausa");
      controls->key("space", true);
      seconds(0.5f);
      controls->key("space", false);
      frame();
    }
    ASSERT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(text("NumBalas"), ammo) << "no ammunition spent with time stopped";
    EXPECT_EQ(count("CanonBullet(Clone)"), bullets) << "no shot hangs on the barrel";
    controls->key("space", false);
    tap("Continuar");
    ASSERT_EQ(Time::timeScale(), 1.0f);
    seconds(0.2f);
    EXPECT_EQ(text("NumBalas"), ammo);

    // Back in play the key is the cannon's again: a press fires.
    controls->key("space", true);
    seconds(0.2f);
    controls->key("space", false);
    EXPECT_NE(text("NumBalas"), ammo) << "space fires in play";
    EXPECT_GT(count("CanonBullet(Clone)"), bullets);
  }
}

}  // namespace e2e
