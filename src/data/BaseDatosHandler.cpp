#include "data/BaseDatosHandler.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/StatsTableCheck.h"
#include "platform/log/Debug.h"
#include "platform/resources/Resources.h"

using platform::Debug;

void BaseDatosHandler::Awake() {
  table_ = gameObject().id();
  bd = Load();
}

std::optional<BaseDatosCharacter> BaseDatosHandler::Load() {
  std::string text;
  std::string source = "datos";
  if (auto packaged = platform::Resources::LoadText("datos")) {
    text = std::move(*packaged);
  } else {
    source = platform::Application::dataPath() + "/Resources/datos.json";
    try {
      text = platform::TextFile::ReadAllText(source);
    } catch (const std::exception& e) {
      Debug::Log(e.what());
      return std::nullopt;
    }
  }
  auto json = platform::TextFile::ParseJson(text, source);
  if (!json) return std::nullopt;
  // A value that does not fit its field (1e20 for a whole number) must not reach the conversion.
  if (auto problem = StatsTableCheck::CheckTypes(*json)) {
    Debug::Log(source + ": " + *problem);
    return std::nullopt;
  }
  try {
    return json->get<BaseDatosCharacter>();
  } catch (const nlohmann::json::exception& e) {
    Debug::Log(source + ": " + e.what());
    return std::nullopt;
  }
}

namespace {

// The first record of that name; enemies ask every frame, so no handle is made on the way.
const Character* recordNamed(const std::string& nombre, const BaseDatosCharacter& table) {
  for (const Character& record : table.dataBase) {
    if (record.nombre == nombre) return &record;
  }
  return nullptr;
}

}  // namespace

CharacterRef BaseDatosHandler::FindByName(const std::string& nombre) const {
  if (!bd) throw std::runtime_error("NullReferenceException: the stats table is not loaded");
  return CharacterRef(recordNamed(nombre, *bd), nombre, table_);
}

CharacterRef BaseDatosHandler::FindByName(const std::string& nombre, const BaseDatosCharacter& table) {
  return CharacterRef(recordNamed(nombre, table), nombre);
}
