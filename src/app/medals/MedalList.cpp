/*
 * Keeps the medals' ids and saved keys in two fixed tables and derives each text name and sprite
 * name from the key, so a medal has a single spelling everywhere.
 */
#include "app/medals/MedalList.h"

namespace {

using Id = MedalList::Id;

constexpr std::array<Id, MedalList::kCount> kAll = {
    Id::FirstBoss,    Id::ThreeBosses, Id::Level9, Id::TenMinutes, Id::Screws50,  Id::Points1000,
    Id::FlawlessBoss, Id::Untouchable, Id::Ace,    Id::Veteran,    Id::DailyWeek, Id::FullWorkshop,
};

// Saved in players' books: never renamed.
constexpr const char* kKeys[MedalList::kCount] = {
    "firstBoss",    "threeBosses", "level9", "tenMinutes", "screws50",  "points1000",
    "flawlessBoss", "untouchable", "ace",    "veteran",    "dailyWeek", "fullWorkshop",
};

}  // namespace

const std::array<Id, MedalList::kCount>& MedalList::All() noexcept {
  return kAll;
}

const char* MedalList::Key(Id id) noexcept {
  // The id's number is the index, so kKeys must keep the enum's order: Level9 is 2 and gives
  // "level9".
  return kKeys[static_cast<std::size_t>(id)];
}

std::optional<Id> MedalList::FromKey(std::string_view key) noexcept {
  for (const Id id : kAll) {
    if (key == Key(id)) return id;
  }
  // A key that matches no medal gives none, so the caller decides what becomes of it.
  return std::nullopt;
}

std::string MedalList::NameKey(Id id) {
  return std::string("medal.") + Key(id) + ".name";
}

std::string MedalList::AboutKey(Id id) {
  return std::string("medal.") + Key(id) + ".about";
}

std::string MedalList::Sprite(Id id) {
  return std::string("medal-") + Key(id);
}
