#include "app/replay/ReplayShelf.h"

#include "app/replay/ReplayError.h"
#include "app/replay/ReplayFile.h"

ReplayShelf::ReplayShelf(Store store) : store_(std::move(store)) {
  last_ = read(kLast);
  best_ = read(kBest);
}

std::optional<ReplayShelf::Kept> ReplayShelf::read(const std::string& name) {
  if (!store_.load) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes = store_.load(name);
  if (!bytes) return std::nullopt;
  try {
    Replay replay = ReplayFile::Decode(*bytes);
    return Kept{std::move(*bytes), replay.result};
  } catch (const ReplayError& e) {
    // A replay of an older version of the game is not damaged, only unplayable here: it goes aside too,
    // so the next run's replay can take its place without a word lost.
    if (store_.onDamaged) store_.onDamaged(name, e.what());
    return std::nullopt;
  }
}

void ReplayShelf::add(const Replay& replay) {
  Kept kept{ReplayFile::Encode(replay), replay.result};
  const bool best = !best_ || kept.run.points > best_->run.points;
  if (best) {
    best_ = kept;
    if (store_.save) store_.save(kBest, best_->bytes);
  }
  last_ = std::move(kept);
  if (store_.save) store_.save(kLast, last_->bytes);
}
