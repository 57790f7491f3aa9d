// The game's texts are shown as written: their accents come through the UTF-8 decoding, and every
// letter any scene shows is in the glyph set the web build bakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "render/FontAtlas.h"
#include "render/GlyphBaker.h"
#include "scenes/SceneFixture.h"
#include "texts/Texts.h"

namespace {

using scenes_test::SceneFixture;

std::vector<std::uint32_t> decode(const std::string& utf8) {
  std::vector<std::uint32_t> out;
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(render::FontAtlas::nextCodepoint(utf8, pos));
  return out;
}

/// Every label of the loaded scene, shown or hidden, after a few seconds so the counters have filled in.
std::vector<std::string> labels(SceneFixture& fixture) {
  fixture.driver->stepSeconds(2.0f);
  std::vector<std::string> out;
  for (platform::GameObject* o : fixture.engine().objects()) {
    if (const auto text = o->GetComponent<platform::Text>(); text && !text->text.empty()) {
      out.push_back(text->text);
    }
  }
  return out;
}

}  // namespace

TEST(GameText, Utf8DecodesTheSpanishLettersAndMarksBadBytes) {
  EXPECT_EQ(decode("DAÑO"), (std::vector<std::uint32_t>{'D', 'A', 0xD1, 'O'}));
  EXPECT_EQ(decode("MUNICIÓN"), (std::vector<std::uint32_t>{'M', 'U', 'N', 'I', 'C', 'I', 0xD3, 'N'}));
  EXPECT_EQ(decode("¿SÍ?"), (std::vector<std::uint32_t>{0xBF, 'S', 0xCD, '?'}));
  EXPECT_EQ(decode("\xC3"), (std::vector<std::uint32_t>{0xFFFD})) << "a cut sequence";
  EXPECT_EQ(decode("A\xFF"), (std::vector<std::uint32_t>{'A', 0xFFFD}));
}

TEST_F(SceneFixture, EveryLetterTheScenesShowIsInTheBakedGlyphSet) {
  const auto& codepoints = render::GlyphBaker::GameCodepoints();
  const std::set<std::uint32_t> baked(codepoints.begin(), codepoints.end());
  for (const char* scene : {"PantallaIni", "Scene1", "Taller"}) {
    load(scene);
    const std::vector<std::string> shown = labels(*this);
    EXPECT_FALSE(shown.empty()) << scene;
    for (const std::string& text : shown) {
      for (std::uint32_t c : decode(text)) {
        EXPECT_NE(c, 0xFFFDu) << scene << ": \"" << text << "\" is not valid UTF-8";
        EXPECT_TRUE(baked.count(c)) << scene << ": \"" << text << "\" uses U+" << std::hex << c
                                    << ", which the baked glyphs lack";
      }
    }
    if (std::string(scene) == "Taller") {
      // The workshop's rows keep their accents.
      for (const char* title : {"MUNICIÓN", "DAÑO"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), title), shown.end()) << title;
      }
    }
  }
}

TEST(GameText, EveryLetterOfBothTextTablesIsInTheBakedGlyphSet) {
  const auto& codepoints = render::GlyphBaker::GameCodepoints();
  const std::set<std::uint32_t> baked(codepoints.begin(), codepoints.end());
  for (const Language language : {Language::Spanish, Language::English}) {
    for (const auto& [key, text] : Texts::TableOf(language)) {
      // The page's own texts are drawn by the browser, in its fonts.
      if (key.rfind("page.", 0) == 0 || key.rfind("manifest.", 0) == 0) continue;
      for (std::uint32_t c : decode(text)) {
        // A line break is where the renderer starts the next line, not a letter.
        if (c == '\n') continue;
        EXPECT_TRUE(baked.count(c)) << Texts::Code(language) << " " << key << ": U+" << std::hex << c;
      }
    }
  }
}
