#include "platform/resources/BoundedJson.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "platform/resources/Resources.h"

using platform::BoundedJson;

TEST(BoundedJson, CountsTheDeepestNestingOutsideStrings) {
  struct Case {
    std::string text;
    int depth;
  };
  const Case cases[] = {
      {"1", 0},
      {"{}", 1},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"({"a": "[[[[{{{{"})", 1},                             // brackets in a string are text
      {R"({"a": "\"[[[", "b": [[]]})", 3},                     // an escaped quote does not end the string
      {R"({"a": "\\", "b": [[]]})", 3},                        // an escaped backslash does
      {"]]]][[", 2},                                           // unbalanced closes never go below zero
      {std::string(100000, '['), BoundedJson::kMaxDepth + 1},  // counting stops past the limit
  };
  for (const Case& c : cases) EXPECT_EQ(BoundedJson::Depth(c.text), c.depth) << c.text.substr(0, 40);
}

TEST(BoundedJson, EveryReaderRefusesNestingPastTheBoundWithOneLine) {
  const std::string deep = R"({"coins": 5, "x": )" + std::string(1000, '[') + std::string(1000, ']') + "}";
  const std::string atBound = R"({"x": )" + std::string(BoundedJson::kMaxDepth - 1, '[') +
                              std::string(BoundedJson::kMaxDepth - 1, ']') + "}";
  EXPECT_THROW((void)BoundedJson::Parse(deep), BoundedJson::TooDeep);
  EXPECT_NO_THROW((void)BoundedJson::Parse(atBound));

  std::map<std::string, int> values;
  std::string error;
  EXPECT_FALSE(platform::PrefsStore::Parse(deep, values, error));
  EXPECT_EQ(error, "nested deeper than 64 levels");

  error.clear();
  EXPECT_FALSE(platform::TextFile::TryParseJson(deep, "datos.json", error));
  EXPECT_EQ(error, "datos.json: nested deeper than 64 levels");
  error.clear();
  EXPECT_TRUE(platform::TextFile::TryParseJson(atBound, "ads.json", error)) << error;
}
