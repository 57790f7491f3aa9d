/*
 * Covers the saved best results: reading and writing their JSON, merging a finished run into them,
 * and the line shown about a record. Parsing reports failure through an empty optional plus an
 * error text, so the table-driven test checks that the two agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/records/RecordsKeeper.h"
#include "app/records/RunRecords.h"

TEST(RunRecords, ReadsItsOwnFileAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    bool ok;
    int points;
    int level;
    bool hint;
  };
  // Absent fields keep their defaults and unknown ones are ignored, so partial files load. A known
  // field of the wrong kind refuses the whole file: 2.5, the text "9", 1 in place of true, or
  // 99999999999, which is beyond a 32-bit int.
  const Case cases[] = {
      {R"({"bestPoints": 120, "bestLevel": 5, "controlsHintShown": true})", true, 120, 5, true},
      {R"({})", true, 0, 0, false},
      {R"({"bestPoints": 40, "somethingNew": [1, 2]})", true, 40, 0, false},
      {R"({"bestPoints": -5})", false, 0, 0, false},
      {R"({"bestPoints": 2.5})", false, 0, 0, false},
      {R"({"bestLevel": "9"})", false, 0, 0, false},
      {R"({"bestPoints": 99999999999})", false, 0, 0, false},
      {R"({"controlsHintShown": 1})", false, 0, 0, false},
      {R"([1, 2])", false, 0, 0, false},
      {R"({"bestPoints": 10,)", false, 0, 0, false},
      {"", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto r = RunRecords::Parse(c.text, error);
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    if (r) {
      EXPECT_EQ(r->bestPoints, c.points) << c.text;
      EXPECT_EQ(r->bestLevel, c.level) << c.text;
      EXPECT_EQ(r->hintShown, c.hint) << c.text;
      EXPECT_TRUE(error.empty());
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(RunRecords, KeepTheBestOfEachAndRoundTrip) {
  RunRecords r;
  EXPECT_TRUE(r.offer(50, 2));
  EXPECT_FALSE(r.offer(40, 1)) << "a worse run changes nothing";
  // Points and level are kept separately: after 50/2, a run of 30/4 leaves 50/4, a pair that no
  // single run reached.
  EXPECT_TRUE(r.offer(30, 4)) << "a higher level alone is a record";
  EXPECT_EQ(r.bestPoints, 50);
  EXPECT_EQ(r.bestLevel, 4);
  r.hintShown = true;
  std::string error;
  // Comparing whole records means the hint flag must survive the trip along with the two numbers.
  EXPECT_EQ(RunRecords::Parse(r.ToJson(), error), r);
}

// NUEVO RÉCORD only for a record beaten: with none before (a first run, or only runs of no points at
// level 0) nothing is claimed and the line is empty.
TEST(RecordsKeeper, TheRecordLineSaysNewBestOnlyWhenAnEarlierRecordWasBeaten) {
  struct Case {
    int bestPoints;
    int bestLevel;
    int points;
    int level;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, 0, 0, ""},
      {0, 0, 35, 2, ""},
      {100, 5, 105, 3, "¡NUEVO RÉCORD!"},
      {100, 5, 100, 6, "¡NUEVO RÉCORD DE NIVEL!"},
      {100, 5, 100, 5, "RÉCORD: 100 PUNTOS, NIVEL 5"},
      {35, 0, 20, 0, "RÉCORD: 35 PUNTOS, NIVEL 0"},
      {0, 2, 0, 3, "¡NUEVO RÉCORD DE NIVEL!"},
      {0, 2, 0, 2, "RÉCORD: 0 PUNTOS, NIVEL 2"},
  };
  for (const Case& c : cases) {
    // Holds the records as they stood before the run; had the run been offered first, its own
    // result would be the best and could not beat it.
    RunRecords before;
    before.bestPoints = c.bestPoints;
    before.bestLevel = c.bestLevel;
    // Points are judged before level, and a tie beats nothing: against 100/5, a run of 105/3 is a
    // points record despite its lower level, 100/6 is a level record, and 100/5 just shows the
    // standing best.
    EXPECT_EQ(RecordsKeeper::RecordLine(before, c.points, c.level), c.line)
        << "best " << c.bestPoints << "/" << c.bestLevel << ", run " << c.points << "/" << c.level;
  }
}
