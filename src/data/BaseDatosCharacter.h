#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/Character.h"

/// The stats table: every record in file order.
class BaseDatosCharacter {
 public:
  std::vector<Character> dataBase;
};

void from_json(const nlohmann::json& j, BaseDatosCharacter& table);
