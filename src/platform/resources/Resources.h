#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

/// Text resources packaged with the game (the resources folder, or --resources DIR).
class Resources {
 public:
  /// The packaged resource `name` (tried as given, then with ".json" and ".txt"); none if absent or if the
  /// name tries to leave the resources folder.
  [[nodiscard]] static std::optional<std::string> LoadText(const std::string& name);
  /// The file LoadText(name) would read, or none.
  [[nodiscard]] static std::optional<std::string> FindPath(const std::string& name);
};

/// Where the game runs from and where its data lives.
class Application {
 public:
  /// --data-path DIR, else the executable's folder.
  [[nodiscard]] static std::string dataPath();
  static void Quit();
  [[nodiscard]] static bool isQuitRequested();
};

/// Whole-file reads and JSON parsing with one clear error line.
class TextFile {
 public:
  /// The whole file; throws std::runtime_error naming the file when it cannot be read.
  [[nodiscard]] static std::string ReadAllText(const std::string& path);
  /// Parses JSON; on a syntax error logs "<source>:<line>:<column>: <message>" and returns none.
  [[nodiscard]] static std::optional<nlohmann::json> ParseJson(const std::string& text,
                                                               const std::string& source);
  /// The same without logging: on any JSON error (syntax, a number beyond a double ...) returns none with
  /// `error` set to that line.
  [[nodiscard]] static std::optional<nlohmann::json> TryParseJson(const std::string& text,
                                                                  const std::string& source,
                                                                  std::string& error);
};

/// The screen's size in pixels, as the front end reports it.
class Screen {
 public:
  [[nodiscard]] static int width();
  [[nodiscard]] static int height();
};

}  // namespace platform
