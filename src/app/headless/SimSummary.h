#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform {
class Engine;
}

/// The end-of-run summary: scene, frames, time, the run's level and labels, the cannon, the store.
[[nodiscard]] nlohmann::json BuildSimSummary(platform::Engine& engine, long long frames, bool quit,
                                             const nlohmann::json& runs);
