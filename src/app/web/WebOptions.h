#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the page's address asks of the game (`?seed=7&autoplay&fps&scene=Taller`), handed over as
/// arguments by the page's script. Bad values are reported once on the console and left at defaults,
/// since a player cannot be shown a usage message.
struct WebOptions {
  std::string scene = "PantallaIni";
  std::optional<std::uint64_t> seed;
  bool autoplay = false;
  bool showFps = false;
  bool noSound = false;
  /// `?lang=es|en`: the language to speak instead of the stored choice or the browser's.
  std::optional<std::string> language;
  /// `?scores=URL` or the page's "cannon-scores" setting: the score service's address, checked.
  std::optional<std::string> scoresAddress;
  /// The browser's language (navigator.language), which the page always hands over.
  std::string locale;

  /// Reads `--scene NAME`, `--seed N`, `--autoplay`, `--show-fps`, `--no-sound`, `--language es|en`,
  /// `--scores URL`,
  /// `--locale TAG`; every problem is one
  /// line in `problems`.
  [[nodiscard]] static WebOptions Parse(const std::vector<std::string>& args,
                                        std::vector<std::string>& problems);
};
