#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// One stats record: per-level or per-upgrade arrays of one kind of actor, and its spawn height.
class Character {
 public:
  std::string nombre;
  std::vector<float> acHealth;
  std::vector<float> acDamage;
  std::vector<float> acTime;
  std::vector<int> acAmmo;
  std::vector<float> atHealth;
  std::vector<int> atDamage;
  std::vector<int> apHealth;
  std::vector<float> aehitDamage;
  float height = 0.0f;

  /// Serialisation hooks: run after the record is read and before it would be written.
  void OnAfterDeserialize() {}
  void OnBeforeSerialize() {}
};

/// Fills the fields present in `j` by name; absent keys keep their defaults, unknown keys are ignored.
void from_json(const nlohmann::json& j, Character& c);
