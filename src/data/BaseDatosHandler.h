#pragma once

#include <optional>
#include <string>

#include "data/BaseDatosCharacter.h"
#include "data/CharacterRef.h"
#include "platform/core/Component.h"

namespace platform {
class Text;
}

/// Loads the stats table when its scene loads and answers look-ups by record name.
class BaseDatosHandler : public platform::Component {
 public:
  /// The loaded table; none when the data file could not be read or parsed.
  std::optional<BaseDatosCharacter> bd;
  platform::Ref<platform::Text> DebugMode;

  void Awake() override;

  /// The first record named exactly `nombre`, or none. Throws when the table is not loaded.
  [[nodiscard]] CharacterRef FindByName(const std::string& nombre) const;
  /// The same search over a table given by the caller.
  [[nodiscard]] static CharacterRef FindByName(const std::string& nombre, const BaseDatosCharacter& table);

  /// Reads the packaged resource "datos", else <dataPath>/Resources/datos.json; logs one line on failure.
  [[nodiscard]] static std::optional<BaseDatosCharacter> Load();

 private:
  // The object whose removal frees `bd`; records handed out read as none from then on.
  platform::ObjectId table_{};
};
