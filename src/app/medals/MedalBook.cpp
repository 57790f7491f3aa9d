/*
 * Writes the medals and stats as JSON text, reads that text back and joins two books into one.
 * Parse fills a fresh book and returns it only when every check has passed, so a caller never sees
 * one that is half read. Keys that are absent keep their defaults and unknown ones are ignored.
 * mergedWith takes the higher figure, not the sum, because two books may share the same past runs.
 */
#include "app/medals/MedalBook.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/resources/BoundedJson.h"

namespace {

constexpr const char* kEarned = "earned";
constexpr const char* kStats = "stats";

// The upper limit follows the field's own type: 3000000000 is refused for an int such as bestLevel
// but taken for a long long such as runs.
template <typename T>
bool readCount(const nlohmann::json& doc, const char* key, T& out, std::string& error) {
  // An absent key is no error; the field keeps the value it had, which is zero in a fresh book.
  if (!doc.contains(key)) return true;
  const nlohmann::json& v = doc[key];
  const bool whole = v.is_number_integer() || v.is_number_unsigned();
  // The sign is tested first, so the unsigned comparison sees only values of 0 or more. A number
  // above the long long range turns negative in the first conversion and is refused there.
  if (!whole || (v.is_number_integer() && v.get<long long>() < 0) ||
      v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
    error = std::string("\"") + key + "\" is not a whole number of 0 or more";
    return false;
  }
  out = v.get<T>();
  return true;
}

bool readStats(const nlohmann::json& doc, LifetimeStats& s, std::string& error) {
  if (!doc.is_object()) {
    error = "\"stats\" is not an object";
    return false;
  }
  if (doc.contains("secondsPlayed")) {
    const nlohmann::json& v = doc["secondsPlayed"];
    // Fractions are allowed here, unlike in the counts. An infinite value must not get in, since
    // addRun only adds to it and it would stay for good.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0) {
      error = "\"secondsPlayed\" is not a number of 0 or more";
      return false;
    }
    s.secondsPlayed = v.get<double>();
  }
  // Stops at the first bad count, so `error` names that one. Fields read before it stay filled,
  // which does no harm as Parse then drops the book.
  return readCount(doc, "runs", s.runs, error) && readCount(doc, "turretKills", s.turretKills, error) &&
         readCount(doc, "drillKills", s.drillKills, error) &&
         readCount(doc, "planeKills", s.planeKills, error) &&
         readCount(doc, "screwsEarned", s.screwsEarned, error) &&
         readCount(doc, "screwsSpent", s.screwsSpent, error) &&
         readCount(doc, "bossesBeaten", s.bossesBeaten, error) &&
         readCount(doc, "bestLevel", s.bestLevel, error) &&
         readCount(doc, "bestPoints", s.bestPoints, error) &&
         readCount(doc, "bestDaily", s.bestDaily, error) && readCount(doc, "dailyDays", s.dailyDays, error) &&
         readCount(doc, "lastDailyDay", s.lastDailyDay, error);
}

}  // namespace

// The result tells a caller whether the medal is new, which MedalKeeper uses to announce it once.
bool MedalBook::earn(MedalList::Id id) noexcept {
  if (has(id)) return false;
  earned_.set(index(id));
  return true;
}

MedalBook MedalBook::mergedWith(const MedalBook& other) const {
  MedalBook m = *this;
  m.earned_ |= other.earned_;
  LifetimeStats& s = m.stats;
  const LifetimeStats& o = other.stats;
  // Each pair holds a pointer into the merged copy and the other book's value, so writing through
  // it changes `m`. With 12 runs here and 9 there the result is 12, not 21, and merging the same
  // book again changes nothing.
  for (auto [mine, theirs] :
       {std::pair{&s.runs, o.runs}, std::pair{&s.turretKills, o.turretKills},
        std::pair{&s.drillKills, o.drillKills}, std::pair{&s.planeKills, o.planeKills},
        std::pair{&s.screwsEarned, o.screwsEarned}, std::pair{&s.screwsSpent, o.screwsSpent},
        std::pair{&s.bossesBeaten, o.bossesBeaten}}) {
    *mine = std::max(*mine, theirs);
  }
  s.secondsPlayed = std::max(s.secondsPlayed, o.secondsPlayed);
  s.bestLevel = std::max(s.bestLevel, o.bestLevel);
  s.bestPoints = std::max(s.bestPoints, o.bestPoints);
  s.bestDaily = std::max(s.bestDaily, o.bestDaily);
  s.dailyDays = std::max(s.dailyDays, o.dailyDays);
  // A yyyymmdd number grows with the date, so the higher one is the later day.
  s.lastDailyDay = std::max(s.lastDailyDay, o.lastDailyDay);
  return m;
}

std::optional<MedalBook> MedalBook::Parse(const std::string& text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "longer than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  MedalBook book;
  // Exceptions from the parser or from a conversion end as `error` and an empty result, so they do
  // not reach the caller.
  try {
    const nlohmann::json doc = platform::BoundedJson::Parse(text);
    if (!doc.is_object()) {
      error = "not a JSON object";
      return std::nullopt;
    }
    if (doc.contains(kEarned)) {
      const nlohmann::json& earned = doc[kEarned];
      if (!earned.is_array()) {
        error = "\"earned\" is not a list";
        return std::nullopt;
      }
      // A medal listed twice is harmless, since earning it only sets a bit.
      for (const nlohmann::json& key : earned) {
        if (!key.is_string()) {
          error = "\"earned\" holds something other than a medal's name";
          return std::nullopt;
        }
        // A medal this version does not know (a later version's) is skipped.
        if (const auto id = MedalList::FromKey(key.get<std::string>())) book.earn(*id);
      }
    }
    if (doc.contains(kStats) && !readStats(doc[kStats], book.stats, error)) return std::nullopt;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return book;
}

// Seconds are rounded on the way out: 12.34 is written as 12.3, so a book read back may not
// compare equal to the one that wrote it.
std::string MedalBook::Text() const {
  nlohmann::json earned = nlohmann::json::array();
  // Medals come out in the list's order, not the order they were earned in, which the bits do not
  // hold.
  for (const MedalList::Id id : MedalList::All()) {
    if (has(id)) earned.push_back(MedalList::Key(id));
  }
  const LifetimeStats& s = stats;
  nlohmann::json doc;
  doc[kEarned] = earned;
  // Seconds to the tenth, as the run summaries give them.
  doc[kStats] = {{"runs", s.runs},
                 {"secondsPlayed", std::round(s.secondsPlayed * 10.0) / 10.0},
                 {"turretKills", s.turretKills},
                 {"drillKills", s.drillKills},
                 {"planeKills", s.planeKills},
                 {"screwsEarned", s.screwsEarned},
                 {"screwsSpent", s.screwsSpent},
                 {"bossesBeaten", s.bossesBeaten},
                 {"bestLevel", s.bestLevel},
                 {"bestPoints", s.bestPoints},
                 {"bestDaily", s.bestDaily},
                 {"dailyDays", s.dailyDays},
                 {"lastDailyDay", s.lastDailyDay}};
  return doc.dump(2) + "\n";
}
