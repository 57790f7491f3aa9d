#include "app/records/RecordsKeeper.h"

#include <cstdlib>
#include <utility>

#include "cannon/CanonMovement.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"
#include "scenes/ObjectNames.h"
#include "texts/Texts.h"

using platform::GameObject;
using platform::Ref;

namespace {

// A label's number; what it shows before its first event (or anything else) reads as 0.
int labelNumber(const platform::Engine& engine, const char* name) {
  const Ref<GameObject> o = engine.Find(name);
  if (!o) return 0;
  const Ref<platform::Text> t = o->GetComponent<platform::Text>();
  return t ? std::atoi(t->text.c_str()) : 0;
}

}  // namespace

RecordsKeeper::RecordsKeeper(platform::Engine& engine, RunRecords records, Save save)
    : engine_(engine), records_(records), save_(std::move(save)) {}

std::string RecordsKeeper::RecordLine(const RunRecords& before, int points, int level) {
  // Before any run has scored a point or passed a level there is no record to beat or to tell.
  if (before.bestPoints <= 0 && before.bestLevel <= 0) return {};
  if (points > before.bestPoints) return Texts::Get("records.newPoints");
  if (level > before.bestLevel) return Texts::Get("records.newLevel");
  return Texts::Fill("records.best", {{"points", std::to_string(before.bestPoints)},
                                      {"level", std::to_string(before.bestLevel)}});
}

void RecordsKeeper::afterFrame() {
  const platform::Scene& scene = engine_.activeScene();
  if (scene.handle != sceneHandle_) {
    sceneHandle_ = scene.handle;
    inRun_ = scene.name == object_names::kRunScene;
    if (inRun_) startRun();
  }
  if (!inRun_ || over_) return;
  // The run is over once the cannon has gone. The game goes on behind the game-over screen (shots in
  // flight, the level clock), but a record counts only what the cannon lived to see.
  if (engine_.FindObjectOfType<CanonMovement>()) return;
  over_ = true;
  int level = 0;
  if (const Ref<GameObject> data = engine_.Find(object_names::kStatsTable)) {
    if (const Ref<Score1> director = data->GetComponent<Score1>()) level = director->nivelActual();
  }
  runOver(labelNumber(engine_, object_names::kPointsLabel), level);
}

void RecordsKeeper::startRun() {
  atRunStart_ = records_;
  over_ = false;
  if (records_.hintShown) return;
  const Ref<GameObject> canvas = engine_.Find(object_names::kHudCanvas);
  platform::Transform* hint = canvas ? canvas->transform().Find(object_names::kControlsHint) : nullptr;
  if (!hint) return;
  hint->gameObject().SetActive(true);
  if (const Ref<ControlsHint> notes = hint->gameObject().GetComponent<ControlsHint>())
    notes->ShowFor(hintDevice_);
  records_.hintShown = true;
  save_(records_);
}

void RecordsKeeper::runOver(int points, int level) {
  if (records_.offer(points, level)) save_(records_);
  const Ref<GameObject> over = engine_.Find(object_names::kGameOverMenu);
  platform::Transform* line = over ? over->transform().Find(object_names::kRecordLine) : nullptr;
  if (!line) return;
  // A first run shows only its result.
  const std::string said = RecordLine(atRunStart_, points, level);
  if (said.empty()) return;
  line->gameObject().SetActive(true);
  if (const Ref<platform::Text> t = line->gameObject().GetComponent<platform::Text>()) t->text = said;
}
