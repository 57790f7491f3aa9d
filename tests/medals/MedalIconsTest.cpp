// Every medal has its own drawn icon, and only medals do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windowed/DrawnSprites.h"
#include "app/windowed/MedalIcons.h"

namespace {

TEST(MedalIcons, EachMedalIsDrawnAndNoTwoLookTheSame) {
  std::vector<DrawnSprites::Picture> drawn;
  for (const MedalList::Id id : MedalList::All()) {
    const std::string name = MedalList::Sprite(id);
    const auto picture = DrawnSprites::Make(name);
    ASSERT_TRUE(picture) << name;
    ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4)) << name;
    // A round medal: clear in the corners, solid in the middle.
    const auto alpha = [&](int x, int y) {
      return picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(picture->width - 1, picture->height - 1), 0) << name;
    EXPECT_EQ(alpha(picture->width / 2, picture->height * 3 / 5), 255) << name;
    for (const DrawnSprites::Picture& other : drawn) EXPECT_NE(other.rgba, picture->rgba) << name;
    drawn.push_back(*picture);
  }
  for (const char* none : {"medal-", "medal-nope", "medalfirstBoss", "firstBoss"}) {
    EXPECT_FALSE(DrawnSprites::Make(none)) << none;
  }
  EXPECT_TRUE(DrawnSprites::Make("screw"));
}

}  // namespace
