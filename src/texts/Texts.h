#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "texts/Language.h"

/// Every text a player reads, from one table per language (src/texts/es.json and en.json, built into
/// the program). A text is looked up by its key ("title.play"); `{name}` in a text is a blank that Fill
/// puts a value in. Debug-log lines and the texts the game's rules fix ("Max", "FPS : ", numbers) never
/// come from here.
///
/// To add a text: give it the same new key in both files, then `Texts::Get("your.key")`.
class Texts {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;
  using Blanks = std::vector<std::pair<std::string_view, std::string>>;

  /// The language every Get speaks; Spanish until a front end says otherwise (so the headless game
  /// and its tests read as they always did).
  [[nodiscard]] static Language current() noexcept;
  static void SetCurrent(Language language) noexcept;

  /// The text of `key` in the current language; a key missing from the table comes back as itself, so
  /// the language test finds it on screen.
  [[nodiscard]] static const std::string& Get(std::string_view key);
  [[nodiscard]] static const std::string& Get(Language language, std::string_view key);
  /// The text of `key` with each `{name}` blank filled.
  [[nodiscard]] static std::string Fill(std::string_view key, const Blanks& blanks);
  [[nodiscard]] static std::string Fill(Language language, std::string_view key, const Blanks& blanks);

  [[nodiscard]] static const Table& TableOf(Language language);

  /// Spanish for a locale that names Spanish ("es", "es-MX", "es_ES.UTF-8", any case), English for
  /// anything else, an empty or "C" locale included.
  [[nodiscard]] static Language FromLocale(std::string_view locale) noexcept;
  /// "es" or "en": how a setting stores the choice.
  [[nodiscard]] static const char* Code(Language language) noexcept;
  [[nodiscard]] static std::optional<Language> FromCode(std::string_view code) noexcept;
  /// The other language: what the settings panel's language button switches to.
  [[nodiscard]] static Language Next(Language language) noexcept;
};
