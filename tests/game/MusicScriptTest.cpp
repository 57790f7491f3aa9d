#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "menus/MusicScript.h"
#include "platform/audio/AudioSource.h"

using namespace platform;
using namespace menus_test;

namespace {

// Title and workshop each bring a looping music object; the game scene brings none.
struct MusicFlow : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.25f};

  void SetUp() override {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 10;
    clip->samples.assign(1000, 0.0f);  // 100 s, so it never wraps in a test
    auto music = [clip](Engine& e) {
      GameObject& o = e.CreateObject("Music");
      AudioSource& source = o.AddComponent<AudioSource>();
      source.clip = clip;
      source.loop = true;
      o.AddComponent<MusicScript>();
    };
    driver.registerScene("PantallaIni", music);
    driver.registerScene("Taller", music);
    driver.registerScene("Scene1", [](Engine& e) { e.CreateObject("Track"); });
  }

  // After the frame that loaded a scene has ended.
  std::vector<GameObject*> music() { return named(driver.engine(), "Music"); }
};

}  // namespace

TEST_F(MusicFlow, OneMusicObjectAcrossTitleAndWorkshopNoneInARunAndAFreshOneAfter) {
  driver.loadScene("PantallaIni");
  ASSERT_EQ(music().size(), 1u);
  const ObjectId first = music()[0]->id();
  EXPECT_EQ(MusicScript::Instance()->gameObject().id(), first);

  driver.step(3);
  for (const char* scene : {"Taller", "PantallaIni", "Taller"}) {
    SCOPED_TRACE(scene);
    const float playedBefore = music()[0]->GetComponent<AudioSource>()->time();
    driver.loadScene(scene);
    driver.step();  // the newcomer's removal is done by now
    ASSERT_EQ(music().size(), 1u);
    EXPECT_EQ(music()[0]->id(), first) << "the first music object is kept, the newcomer dropped";
    const Ref<AudioSource> source = music()[0]->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->time(), playedBefore) << "the music does not restart";
  }

  driver.loadScene("Scene1");
  EXPECT_TRUE(music().empty()) << "a run ends the music in its first frame";
  EXPECT_FALSE(MusicScript::Instance());

  driver.loadScene("PantallaIni");
  ASSERT_EQ(music().size(), 1u);
  EXPECT_FALSE(music()[0]->id() == first);
  EXPECT_EQ(MusicScript::Instance()->gameObject().id(), music()[0]->id());
  EXPECT_FLOAT_EQ(music()[0]->GetComponent<AudioSource>()->time(), 0.25f) << "a fresh one, from the start";
}

TEST(MusicScript, TheKeptInstanceDiesWithItsEngine) {
  {
    HeadlessDriver driver;
    driver.registerScene("PantallaIni",
                         [](Engine& e) { e.CreateObject("Music").AddComponent<MusicScript>(); });
    driver.loadScene("PantallaIni");
    ASSERT_TRUE(MusicScript::Instance());
  }
  // A later engine hands out the same ids: its first music object must not meet a stale instance. Hold
  // freed blocks of the component's size so the new one cannot land where the old one was.
  std::vector<std::unique_ptr<char[]>> hold;
  for (int i = 0; i < 8; ++i) hold.push_back(std::make_unique<char[]>(sizeof(MusicScript)));
  HeadlessDriver driver;
  driver.registerScene("PantallaIni", [](Engine& e) { e.CreateObject("Music").AddComponent<MusicScript>(); });
  driver.loadScene("PantallaIni");
  EXPECT_EQ(named(driver.engine(), "Music").size(), 1u);
  EXPECT_TRUE(MusicScript::Instance());
}
