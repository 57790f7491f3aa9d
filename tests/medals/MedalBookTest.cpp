// The saved medals and stats: what is written reads back, and anything else is refused with a reason
// (the keeper then sets it aside), never half read.

#include <gtest/gtest.h>

#include <string>

#include "app/medals/MedalBook.h"

namespace {

using Id = MedalList::Id;

TEST(MedalBook, WhatItWritesReadsBackTheSame) {
  MedalBook book;
  EXPECT_TRUE(book.earn(Id::FlawlessBoss));
  EXPECT_FALSE(book.earn(Id::FlawlessBoss)) << "a medal is earned once";
  book.earn(Id::FullWorkshop);
  book.stats.runs = 12;
  book.stats.secondsPlayed = 1234.5;
  book.stats.planeKills = 77;
  book.stats.screwsSpent = 3680;
  book.stats.bestDaily = 410;
  book.stats.lastDailyDay = 20270102;
  std::string error;
  const auto back = MedalBook::Parse(book.Text(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, book);
  EXPECT_EQ(back->earnedCount(), 2u);
  EXPECT_LT(book.Text().size(), 2048u) << "the book stays small whatever is earned";
}

TEST(MedalBook, ALaterVersionsMedalsAndKeysAreSkipped) {
  std::string error;
  const auto book = MedalBook::Parse(
      R"({"earned": ["level9", "someMedalOfLater"], "stats": {"runs": 3, "newCount": 9}, "more": {}})",
      error);
  ASSERT_TRUE(book) << error;
  EXPECT_TRUE(book->has(Id::Level9));
  EXPECT_EQ(book->earnedCount(), 1u);
  EXPECT_EQ(book->stats.runs, 3);
}

TEST(MedalBook, DamagedTextsAreRefusedWithAReason) {
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  const std::string huge = R"({"earned": [], "pad": ")" + std::string(MedalBook::kMaxBytes, 'x') + "\"}";
  struct Case {
    const char* name;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{"empty", ""},
                                         {"torn", R"({"earned": ["level9")"},
                                         {"not an object", "[1, 2]"},
                                         {"earned not a list", R"({"earned": "level9"})"},
                                         {"earned holds a number", R"({"earned": [3]})"},
                                         {"stats not an object", R"({"stats": 4})"},
                                         {"negative count", R"({"stats": {"runs": -1}})"},
                                         {"fractional count", R"({"stats": {"planeKills": 2.5}})"},
                                         {"count past its type", R"({"stats": {"bestLevel": 99999999999}})"},
                                         {"negative time", R"({"stats": {"secondsPlayed": -3}})"},
                                         {"text for a count", R"({"stats": {"runs": "many"}})"},
                                         {"nested too deep", deep},
                                         {"oversized", huge}}) {
    std::string error;
    EXPECT_FALSE(MedalBook::Parse(c.text, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": one line";
  }
}

}  // namespace
