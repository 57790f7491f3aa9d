/*
 * Reads stats records from JSON and guards access to them. Converting the table's array makes the
 * JSON library call the record reader for each element, which copies fields by key. Dereferencing
 * a CharacterRef goes through checked(), which throws when there is no live record to give.
 */
#include "data/Character.h"

#include <nlohmann/json.hpp>

#include "data/BaseDatosCharacter.h"
#include "data/CharacterRef.h"
#include "platform/core/MissingReferenceError.h"

namespace {
template <class T>
void readIfPresent(const nlohmann::json& j, const char* key, T& out) {
  // An explicit null counts as absent and keeps the default; a value of the wrong type makes
  // get_to throw.
  if (auto it = j.find(key); it != j.end() && !it->is_null()) it->get_to(out);
}
}  // namespace

void from_json(const nlohmann::json& j, Character& c) {
  readIfPresent(j, "nombre", c.nombre);
  readIfPresent(j, "acHealth", c.acHealth);
  readIfPresent(j, "acDamage", c.acDamage);
  readIfPresent(j, "acTime", c.acTime);
  readIfPresent(j, "acAmmo", c.acAmmo);
  readIfPresent(j, "atHealth", c.atHealth);
  readIfPresent(j, "atDamage", c.atDamage);
  readIfPresent(j, "apHealth", c.apHealth);
  readIfPresent(j, "aehitDamage", c.aehitDamage);
  readIfPresent(j, "height", c.height);
  c.OnAfterDeserialize();
}

void from_json(const nlohmann::json& j, BaseDatosCharacter& table) {
  readIfPresent(j, "dataBase", table.dataBase);
}

const Character& CharacterRef::checked() const {
  if (!record_) {
    throw platform::MissingReferenceError("NullReferenceException: no stats record named \"" + requested_ +
                                          "\"");
  }
  // record_ is set by this point, so a null here means that the owning object is gone.
  if (!get()) {
    throw platform::MissingReferenceError("MissingReferenceError: the stats table that held \"" + requested_ +
                                          "\" has been removed");
  }
  return *record_;
}
