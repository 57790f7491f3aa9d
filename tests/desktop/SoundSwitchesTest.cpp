/*
 * Checks how the saved settings, the start-muted flag and the sound switches together decide what
 * the audio system does. Each fixture has its own headless driver and a scratch settings file; the
 * settings are built on that file, and the switches then act on both the settings and the driver's
 * audio. The second test closes its settings and opens the file again, so it sees what was saved
 * and not what was in memory.
 */
#include "app/desktop/SoundSwitches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/desktop/DesktopSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessDriver.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct SoundFixture {
  SoundFixture() {
    // The process id keeps test programs running at the same time apart. Fixtures of one process
    // share the path, so the directory is emptied before use.
    dir = fs::temp_directory_path() / ("cannon-sound-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "settings.json").string();
  }
  ~SoundFixture() { fs::remove_all(dir); }
  SoundFixture(const SoundFixture&) = delete;
  SoundFixture& operator=(const SoundFixture&) = delete;

  AudioSystem& audio() { return driver.engine().module<AudioSystem>(); }

  HeadlessDriver driver;
  fs::path dir;
  std::string file;
};

}  // namespace

TEST(SoundSwitches, StartFromTheSettingsFileAndTheNoSoundFlag) {
  struct Case {
    const char* file;
    bool noSound;
    bool muted;
    float volume;
  };
  const Case cases[] = {
      {nullptr, false, false, 1.0f},
      {nullptr, true, true, 1.0f},
      {R"({"muted": false, "volume": 0.4})", false, false, 0.4f},
      {R"({"muted": true, "volume": 0.4})", false, true, 0.4f},
      {R"({"muted": false, "volume": 0.6})", true, true, 0.6f},
  };
  for (const Case& c : cases) {
    SoundFixture f;
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // DesktopSettings is built.
    if (c.file) std::ofstream(f.file) << c.file;
    DesktopSettings settings(f.file);
    SoundSwitches sound(f.audio(), settings, c.noSound);
    EXPECT_EQ(f.audio().muted(), c.muted) << (c.file ? c.file : "no file") << " no-sound " << c.noSound;
    EXPECT_FLOAT_EQ(f.audio().masterVolume(), c.volume);
    // In the last row the file says false and the flag mutes: true && !true gives false, the saved
    // value.
    EXPECT_EQ(settings.muted(), c.muted && !c.noSound) << "--no-sound does not change the saved setting";
  }
}

TEST(SoundSwitches, KeysChangeTheSoundAndAreKeptInTheSettingsFile) {
  SoundFixture f;
  {
    DesktopSettings settings(f.file);
    SoundSwitches sound(f.audio(), settings, /*startMuted=*/true);
    EXPECT_FALSE(fs::exists(f.file)) << "starting muted by flag writes nothing";
    sound.toggleMute();
    EXPECT_FALSE(f.audio().muted());
    sound.stepVolume(-3);
    // With no file the volume starts at 1.0; three steps down give 0.7, so one step is a tenth.
    EXPECT_FLOAT_EQ(f.audio().masterVolume(), 0.7f);
    sound.toggleMute();
    EXPECT_TRUE(f.audio().muted());
    sound.stepVolume(1);
    EXPECT_FLOAT_EQ(f.audio().masterVolume(), 0.8f);
    EXPECT_TRUE(f.audio().muted()) << "the volume keys leave the mute switch alone";
    EXPECT_TRUE(f.driver.log().contains("sound: volume 80% (muted; M turns it on)"));
  }
  DesktopSettings reread(f.file);
  EXPECT_TRUE(reread.muted());
  EXPECT_FLOAT_EQ(reread.volume(), 0.8f);
}
