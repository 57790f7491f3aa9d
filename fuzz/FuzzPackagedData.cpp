// libFuzzer target: the packaged-data loader. Any text is either refused by the start-up check with one
// line, or it is a stats table the game reads without an error: the seven records load and every entry
// the game reads is there, with prices and counts in range. Ad settings likewise.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdSettings.h"
#include "data/BaseDatosCharacter.h"
#include "data/BaseDatosHandler.h"
#include "data/StatsTableCheck.h"
#include "platform/resources/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<nlohmann::json> doc = platform::TextFile::TryParseJson(text, "fuzz.json", error);
  if (!doc) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string adsError;
  (void)AdSettings::FromJson(*doc, adsError);

  const bool typesFit = !StatsTableCheck::CheckTypes(*doc);
  const std::optional<std::string> problem = StatsTableCheck::Check(*doc);
  if (problem && problem->find('\n') != std::string::npos) std::abort();
  if (!typesFit) {
    if (!problem) std::abort();  // the full check includes the type check
    return 0;
  }
  BaseDatosCharacter table;
  try {
    table = doc->get<BaseDatosCharacter>();
  } catch (const nlohmann::json::exception&) {
    // Only a table the full check refused may fail to read (a "dataBase" that is not a list ...).
    if (!problem) std::abort();
    return 0;
  }
  if (problem) return 0;
  const auto at = [&](const char* name) -> const Character& {
    const CharacterRef r = BaseDatosHandler::FindByName(name, table);
    if (!r) std::abort();
    return *r;
  };
  for (int level = 0; level <= 9; ++level) {
    const auto i = static_cast<std::size_t>(level);
    (void)at("canon").acHealth.at(i), (void)at("canon").acDamage.at(i), (void)at("canon").acTime.at(i);
    if (at("canon").acAmmo.at(i) < 0 || at("coin").acAmmo.at(i) < 0) std::abort();
    (void)at("turret").atDamage.at(i), (void)at("turret").aehitDamage.at(i),
        (void)at("turret").atHealth.at(i);
    (void)at("drill").aehitDamage.at(i), (void)at("log").aehitDamage.at(i);
    if (level < 9 && at("coin").atDamage.at(i) < 0) std::abort();
  }
  (void)at("boss").atHealth.at(0), (void)at("plane");
  return 0;
}
