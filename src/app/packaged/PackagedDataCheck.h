#pragma once

#include <optional>
#include <string>

/// Checks the data the game ships with before the first scene loads: the stats table (the packaged
/// "datos", else `<dataPath>/Resources/datos.json`, as the game reads it) and the ad settings. A bad file
/// stops the game at once with one line instead of a run full of errors.
class PackagedDataCheck {
 public:
  /// One line naming the file and the field of the first problem, or none. Needs a running engine.
  [[nodiscard]] static std::optional<std::string> Run();
};
