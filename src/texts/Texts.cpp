/*
 * Serves the game's texts from two tables parsed out of embedded JSON. Overloads without a
 * language argument pass the shared current language to the ones that take it, so both forms go
 * through TableOf and the same key lookup; Fill then works on its own copy of the text. The locale
 * and code conversions neither read nor change the current language.
 */
#include "texts/Texts.h"

#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "texts/TextSources.h"

namespace {

Language gCurrent = Language::Spanish;

Texts::Table parse(const char* json, const char* name) {
  Texts::Table table;
  const nlohmann::json doc = nlohmann::json::parse(json);
  if (!doc.is_object()) throw std::runtime_error(std::string("text table ") + name + " is not an object");
  for (const auto& [key, value] : doc.items()) {
    // Tables are flat: a nested object or a number stops the load with an error naming the table
    // and key. The dot in "title.play" is just part of the key.
    if (!value.is_string()) throw std::runtime_error(std::string("text table ") + name + ": " + key);
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

}  // namespace

Language Texts::current() noexcept {
  return gCurrent;
}

void Texts::SetCurrent(Language language) noexcept {
  gCurrent = language;
}

const Texts::Table& Texts::TableOf(Language language) {
  // Both parsed once, on first use; the JSON is checked by the tests, so a parse failure is a build fault.
  static const Table spanish = parse(text_sources::kSpanish, "es");
  // The first call parses both tables whichever language it asks for, so a broken English table
  // also stops a Spanish lookup.
  static const Table english = parse(text_sources::kEnglish, "en");
  return language == Language::English ? english : spanish;
}

const std::string& Texts::Get(Language language, std::string_view key) {
  const Table& table = TableOf(language);
  if (const auto it = table.find(key); it != table.end()) return it->second;
  // Kept so the returned reference lives; only a missing key (a fault the tests catch) lands here.
  static Table missing;
  // try_emplace leaves an existing entry alone, and map nodes do not move, so references handed
  // out earlier survive later misses.
  return missing.try_emplace(std::string(key), std::string(key)).first->second;
}

const std::string& Texts::Get(std::string_view key) {
  return Get(gCurrent, key);
}

std::string Texts::Fill(Language language, std::string_view key, const Blanks& blanks) {
  std::string text = Get(language, key);
  for (const auto& [name, value] : blanks) {
    const std::string blank = "{" + std::string(name) + "}";
    // The search resumes after the inserted value, so a value that contains its own blank cannot
    // loop forever.
    for (std::size_t at = text.find(blank); at != std::string::npos;
         at = text.find(blank, at + value.size())) {
      text.replace(at, blank.size(), value);
    }
  }
  return text;
}

std::string Texts::Fill(std::string_view key, const Blanks& blanks) {
  return Fill(gCurrent, key, blanks);
}

Language Texts::FromLocale(std::string_view locale) noexcept {
  if (locale.size() < 2) return Language::English;
  // tolower is undefined for negative values other than EOF, hence the step through unsigned char.
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  if (lower(locale[0]) != 'e' || lower(locale[1]) != 's') return Language::English;
  if (locale.size() == 2) return Language::Spanish;
  const char next = locale[2];
  // The third character must be a separator: "es-MX" is Spanish, while "est" falls to English.
  return next == '-' || next == '_' || next == '.' || next == '@' ? Language::Spanish : Language::English;
}

const char* Texts::Code(Language language) noexcept {
  return language == Language::English ? "en" : "es";
}

std::optional<Language> Texts::FromCode(std::string_view code) noexcept {
  if (code == "es") return Language::Spanish;
  if (code == "en") return Language::English;
  return std::nullopt;
}

Language Texts::Next(Language language) noexcept {
  return language == Language::Spanish ? Language::English : Language::Spanish;
}
