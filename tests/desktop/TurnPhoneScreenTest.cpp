// The screen a phone held sideways shows: in the player's language, from the text tables, every word
// inside the surface and readable, whatever the phone's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/windowed/TurnPhoneScreen.h"
#include "render/FontAtlas.h"
#include "texts/Texts.h"

namespace {

struct Surface {
  int width;
  int height;
};

// Phones sideways from 16:9 to 20:9 in CSS pixels and at their device pixels, and an upright surface
// (a window turned back while the picture was being made), which stacks the words under the phones.
const Surface kSurfaces[] = {{844, 390},   {2532, 1170}, {640, 360}, {800, 360},
                             {3200, 1440}, {568, 320},   {390, 844}};

TEST(TurnPhoneScreen, SaysTurnYourPhoneInThePlayersWordsAndEveryWordFitsTheSurface) {
  render::FontAtlas font(std::string(CANNON_BUILD_DIR) + "/resources/" + render::FontAtlas::kDefaultFontFile);
  const TurnPhoneScreen::Measure measure = [&](std::string_view text, float size) {
    return font.measure(text, static_cast<int>(size));
  };
  const Language before = Texts::current();
  for (const Language language : {Language::Spanish, Language::English}) {
    Texts::SetCurrent(language);
    for (const Surface& s : kSurfaces) {
      SCOPED_TRACE(std::string(Texts::Code(language)) + " " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      render::Frame frame;
      TurnPhoneScreen::Build(frame, s.width, s.height, measure);
      const auto w = static_cast<float>(s.width);
      const auto h = static_cast<float>(s.height);
      // The first thing drawn covers the whole surface: nothing of the game shows through.
      ASSERT_FALSE(frame.ui.commands().empty());
      const auto* back = std::get_if<render::UiRect>(&frame.ui.commands().front());
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->rect, glm::vec4(0.0f, 0.0f, w, h));
      EXPECT_EQ(back->color.a, 1.0f);

      std::vector<std::string> words;
      for (const render::UiList::Command& c : frame.ui.commands()) {
        const auto* t = std::get_if<render::UiList::TextItem>(&c);
        if (t == nullptr) continue;
        const std::string text(frame.ui.text(*t));
        words.push_back(text);
        const glm::vec2 size = font.measure(text, static_cast<int>(t->pixelSize));
        EXPECT_LE(size.x, t->rect.z + 1.0f) << "\"" << text << "\" is wider than its place";
        EXPECT_GE(t->rect.x, 0.0f);
        EXPECT_GE(t->rect.y, 0.0f);
        EXPECT_LE(t->rect.x + t->rect.z, w + 0.5f);
        EXPECT_LE(t->rect.y + t->rect.w, h + 0.5f) << "\"" << text << "\"";
        // Readable on the phone: at least a twentieth of its short side tall.
        EXPECT_GE(t->pixelSize, std::min(w, h) / 20.0f) << "\"" << text << "\" at " << t->pixelSize << " px";
      }
      EXPECT_NE(std::find(words.begin(), words.end(), Texts::Get("turn.title")), words.end());
      EXPECT_NE(std::find(words.begin(), words.end(), Texts::Get("turn.detail")), words.end());
    }
  }
  Texts::SetCurrent(before);
}

}  // namespace
