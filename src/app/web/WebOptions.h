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

  /// Reads `--scene NAME`, `--seed N`, `--autoplay`, `--show-fps`, `--no-sound`; every problem is one
  /// line in `problems`.
  [[nodiscard]] static WebOptions Parse(const std::vector<std::string>& args,
                                        std::vector<std::string>& problems);
};
