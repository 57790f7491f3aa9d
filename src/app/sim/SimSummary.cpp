/*
 * Builds one JSON object describing the engine's current state from its scene, clock, object count
 * and preferences, with the caller's frame count, runs and quit flag copied in.
 */
#include "app/sim/SimSummary.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/time/Time.h"

using platform::Engine;

nlohmann::json BuildSimSummary(Engine& engine, long long frames, bool quit, const nlohmann::json& runs) {
  nlohmann::json s;
  s["scene"] = engine.activeScene().name;
  s["frames"] = frames;
  // The game's own float text form, so the summary reads like the log.
  s["time"] = std::stod(platform::FormatFloat(static_cast<float>(engine.time().time)));
  s["timeScale"] = std::stod(platform::FormatFloat(engine.time().timeScale));
  s["level"] = nullptr;
  s["points"] = nullptr;
  s["coins"] = nullptr;
  s["cannon"] = nullptr;
  s["objects"] = engine.objectCount();
  // Starting from an explicit object makes empty preferences come out as {} and not null.
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine.prefs().values()) prefs[key] = value;
  s["prefs"] = prefs;
  s["runs"] = runs;
  s["quit"] = quit;
  return s;
}
