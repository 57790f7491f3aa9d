// A run watched in a windowed game whose frame is not the shape or size the run was recorded on: it
// plays exactly as recorded, whatever the window does meanwhile, and its picture is the recorded one,
// shown whole.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/RunRecorder.h"
#include "app/replay/RunReplays.h"
#include "app/windowed/WindowedSession.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "render/Frame.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct WatchedRun : ::testing::Test {
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::unique_ptr<WindowedSession> session;

  void open(int width, int height) {
    session.reset();
    platform::EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    settings.screenWidth = width;
    settings.screenHeight = height;
    session = std::make_unique<WindowedSession>(settings, std::make_unique<platform::MemoryPrefsStore>());
    session->registerScenes(12, false);
    WindowedSession::Parts parts;
    parts.sounds = false;
    parts.saveRecords = [](const RunRecords&) {};
    parts.replays.load = [this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
      const auto it = files.find(name);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    parts.replays.save = [this](const std::string& name, const std::vector<std::uint8_t>& b) {
      files[name] = b;
    };
    parts.replays.writable = [] { return true; };
    session->setUp(std::move(parts));
    session->setScreen(width, height);
    session->engine().LoadScene("PantallaIni");
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) session->step(kFrame);
  }
  void tap(const std::string& name) {
    ASSERT_TRUE(session->controls().tap(name)) << "no active control named " << name;
    frames(3);
  }
  const RunRecorder::Run& lastRun() { return session->engine().module<RunRecorder>().runs().back(); }
};

TEST_F(WatchedRun, ARunRecordedOnOneScreenPlaysTheSameOnAnotherAndThroughAResize) {
  // Played with the on-screen stick on a 720x1280 frame: where its finger lands depends on the layout.
  open(720, 1280);
  tap("Jugar");
  ASSERT_EQ(session->engine().activeScene().name, "Scene1");
  for (int i = 0; i < 900; ++i) {
    session->controls().joystick(i % 120 < 60 ? 0.8f : -0.7f, i % 200 < 100 ? 0.5f : -0.3f);
    frames(1);
  }
  session->controls().joystickRelease();
  tap("Pausa");
  tap("Salir");
  ASSERT_EQ(session->engine().activeScene().name, "PantallaIni");
  const RunRecorder::Run recorded = lastRun();
  ASSERT_GT(recorded.seconds, 10.0);
  ASSERT_TRUE(files.count("last"));

  // Watched in a smaller frame of another shape, and the window resized while it plays.
  session->setScreen(540, 1200);
  frames(2);
  std::string why;
  ASSERT_TRUE(session->replays().watch(files.at("last"), why)) << why;
  int frame = 0;
  for (; session->replays().watching() && frame < 60 * 120; ++frame) {
    if (frame == 200) session->setScreen(1080, 1920);
    if (frame == 400) {
      session->build();
      EXPECT_EQ(session->picture().uiWidth, 720) << "the picture is laid out for the recorded screen";
      EXPECT_EQ(session->picture().uiHeight, 1280);
      EXPECT_EQ(session->engine().settings().screenWidth, 720);
    }
    frames(1);
  }
  ASSERT_FALSE(session->replays().watching());
  const RunRecorder::Run& watched = lastRun();
  EXPECT_EQ(watched.points, recorded.points);
  EXPECT_EQ(watched.coins, recorded.coins);
  EXPECT_EQ(watched.level, recorded.level);
  EXPECT_EQ(watched.hits, recorded.hits);
  EXPECT_EQ(watched.kills, recorded.kills);
  EXPECT_DOUBLE_EQ(watched.seconds, recorded.seconds);
  EXPECT_EQ(watched.end, recorded.end);

  // Once it is over the game lays itself out for the window as it is now.
  frames(2);
  EXPECT_EQ(session->engine().settings().screenWidth, 1080);
  EXPECT_EQ(session->engine().settings().screenHeight, 1920);
  session->build();
  EXPECT_EQ(session->picture().uiWidth, 1080);
}

}  // namespace
