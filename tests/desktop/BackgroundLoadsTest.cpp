/*
 * Checks that loading the font and the title music in the background gives the same outcome as
 * loading them directly. The font is handed over by takeFont, which also delivers a loading error;
 * the music is only waited for and then fetched from MusicSynth.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/desktop/BackgroundLoads.h"
#include "render/FontAtlas.h"
#include "render/RenderError.h"
#include "scenes/MusicSynth.h"

namespace {

const std::string kFont = std::string(CANNON_BUILD_DIR) + "/resources/" + render::FontAtlas::kDefaultFontFile;

TEST(BackgroundLoads, TheFontLoadedAsideMeasuresAsOneLoadedHere) {
  BackgroundLoads loads(kFont, false);
  const auto font = loads.takeFont();
  ASSERT_NE(font, nullptr);
  render::FontAtlas here(kFont);
  for (const char* text : {"CANNON RUN", "dispara, esquiva, recoge tornillos", "JUGAR"}) {
    for (int size : {14, 40, 96}) {
      EXPECT_EQ(font->measure(text, size), here.measure(text, size)) << text << " at " << size;
    }
  }
  loads.waitForMusic();  // none was asked for: returns at once
}

TEST(BackgroundLoads, AMissingFontIsTheSameErrorAsLoadingItHere) {
  const std::string missing = ::testing::TempDir() + "no-such-font.ttf";
  std::string direct;
  try {
    render::FontAtlas here(missing);
  } catch (const render::RenderError& e) {
    direct = e.what();
  }
  // Without a message from the direct load there would be nothing to compare with.
  ASSERT_FALSE(direct.empty());
  // The constructor stands outside the try: a missing font must not throw here, only when the font
  // is taken.
  BackgroundLoads loads(missing, false);
  try {
    (void)loads.takeFont();
    FAIL() << "a missing font must not load";
  } catch (const render::RenderError& e) {
    EXPECT_EQ(std::string(e.what()), direct);
  }
}

TEST(BackgroundLoads, TheTitleMusicIsMadeBeforeWaitingForItReturns) {
  {
    // The loader is destroyed at the end of this block, so the theme read below must outlive it.
    BackgroundLoads loads(kFont, true);
    loads.waitForMusic();
  }
  const auto theme = MusicSynth::MenuTheme();
  const std::vector<float>& samples = theme->data();
  EXPECT_EQ(samples.size(), theme->frameCount());
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  EXPECT_GT(loudest, 0.1f) << "the tune is there, not silence";
}

}  // namespace
