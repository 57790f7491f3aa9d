/*
 * Checks the Spanish and English tables of texts and the ways a language is chosen. The tables are
 * compared in both directions, with each text reduced to the set of its blanks. The current
 * language is shared by the whole process, so the test that switches to English goes back to
 * Spanish.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "texts/Texts.h"

namespace {

// Returns a set, so the order and repetition of blanks do not count: "{level}: {points}" and
// "{points}, {points}, {level}" give the same result. Only lower-case letters between braces
// match.
std::set<std::string> blanks(const std::string& text) {
  std::set<std::string> out;
  static const std::regex blank(R"(\{[a-z]+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), blank); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

}  // namespace

TEST(Texts, BothTablesHoldTheSameKeysWithTheSameBlanksAndNoEmptyText) {
  const Texts::Table& es = Texts::TableOf(Language::Spanish);
  const Texts::Table& en = Texts::TableOf(Language::English);
  ASSERT_FALSE(es.empty());
  for (const auto& [key, text] : es) {
    // Stops the test here because en.at(key) below would throw for a missing key.
    ASSERT_TRUE(en.count(key)) << "English lacks " << key;
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_FALSE(en.at(key).empty()) << key;
    EXPECT_EQ(blanks(text), blanks(en.at(key))) << key << ": both languages fill the same blanks";
  }
  // Keys alone are enough this way round; the texts and blanks of shared keys were compared above.
  for (const auto& [key, text] : en) EXPECT_TRUE(es.count(key)) << "Spanish lacks " << key;
}

TEST(Texts, GetFollowsTheCurrentLanguageAndFillPutsValuesInTheBlanks) {
  EXPECT_EQ(Texts::current(), Language::Spanish) << "the headless game speaks as it always did";
  EXPECT_EQ(Texts::Get("title.play"), "JUGAR");
  Texts::SetCurrent(Language::English);
  EXPECT_EQ(Texts::Get("title.play"), "PLAY");
  EXPECT_EQ(Texts::Fill("records.best", {{"points", "120"}, {"level", "4"}}), "BEST: 120 POINTS, LEVEL 4");
  Texts::SetCurrent(Language::Spanish);
  EXPECT_EQ(Texts::Fill("records.best", {{"points", "120"}, {"level", "4"}}), "RÉCORD: 120 PUNTOS, NIVEL 4");
  EXPECT_EQ(Texts::Get(Language::English, "over.title"), "GAME OVER");
  EXPECT_EQ(Texts::Get("no.such.key"), "no.such.key")
      << "a missing key shows as itself, for the tests to find";
}

TEST(Texts, TheLocaleChoosesSpanishForEsAndEnglishForAnythingElse) {
  // Only the language part counts, in either case, and it must end after "es": "est" is another
  // language, and in "eu-ES" the ES is merely the region.
  for (const auto& [locale, language] : {
           std::tuple{"es", Language::Spanish},
           std::tuple{"es-MX", Language::Spanish},
           std::tuple{"ES-es", Language::Spanish},
           std::tuple{"es_ES.UTF-8", Language::Spanish},
           std::tuple{"es@euro", Language::Spanish},
           std::tuple{"en-GB", Language::English},
           std::tuple{"en_US.UTF-8", Language::English},
           std::tuple{"est", Language::English},
           std::tuple{"eu-ES", Language::English},
           std::tuple{"C", Language::English},
           std::tuple{"", Language::English},
       }) {
    EXPECT_EQ(Texts::FromLocale(locale), language) << locale;
  }
  EXPECT_EQ(Texts::FromCode("en"), Language::English);
  EXPECT_EQ(Texts::FromCode("es"), Language::Spanish);
  // Unlike FromLocale, which falls back to English, FromCode gives nothing for a code it does not
  // know.
  EXPECT_EQ(Texts::FromCode("fr"), std::nullopt);
  EXPECT_STREQ(Texts::Code(Language::English), "en");
  EXPECT_EQ(Texts::Next(Language::Spanish), Language::English);
}
