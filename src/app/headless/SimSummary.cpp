#include "app/headless/SimSummary.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "cannon/CanonMovement.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"
#include "scenes/ObjectNames.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;

namespace {

// The game's own float text form, so the summary reads like the log.
double number(float value) {
  return std::stod(platform::FormatFloat(value));
}

// A counter label as a number; null when the scene has no such label or it shows something else.
nlohmann::json counter(const Engine& engine, const std::string& name) {
  const Ref<GameObject> object = engine.Find(name);
  if (!object) return nullptr;
  const Ref<platform::Text> text = object->GetComponent<platform::Text>();
  if (!text || text->text.empty()) return nullptr;
  char* end = nullptr;
  const long long v = std::strtoll(text->text.c_str(), &end, 10);
  if (*end != '\0') return nullptr;
  return v;
}

}  // namespace

nlohmann::json BuildSimSummary(Engine& engine, long long frames, bool quit, const nlohmann::json& runs) {
  nlohmann::json s;
  s["scene"] = engine.activeScene().name;
  s["frames"] = frames;
  s["time"] = number(static_cast<float>(engine.time().time));
  s["timeScale"] = number(engine.time().timeScale);

  // A run is on while the game scene's run director is there.
  Ref<Score1> director;
  if (const Ref<GameObject> data = engine.Find(object_names::kStatsTable))
    director = data->GetComponent<Score1>();
  s["level"] = director ? nlohmann::json(director->nivelActual()) : nlohmann::json(nullptr);
  s["points"] = counter(engine, object_names::kPointsLabel);
  s["coins"] = counter(engine, object_names::kScrewsLabel);

  nlohmann::json cannon = nullptr;
  if (director) {
    Ref<CanonMovement> canon;
    if (const Ref<GameObject> o = engine.Find(object_names::kCannon))
      canon = o->GetComponent<CanonMovement>();
    if (canon && !canon->gameObject().removalPending()) {
      cannon = {{"alive", true},
                {"health", number(canon->health)},
                {"ammo", number(canon->cAmmo)},
                {"bulletLevel", canon->bulletLevel}};
    } else {
      // Defeated: the cannon removed itself.
      cannon = {{"alive", false}, {"health", nullptr}, {"ammo", nullptr}, {"bulletLevel", nullptr}};
    }
  }
  s["cannon"] = cannon;

  s["objects"] = engine.objectCount();
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine.prefs().values()) prefs[key] = value;
  s["prefs"] = prefs;
  s["runs"] = runs;
  s["quit"] = quit;
  return s;
}
