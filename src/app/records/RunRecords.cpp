/*
 * Turns the best points, best level and hint flag into JSON text and back, and raises them as runs
 * come in. Parse fills a fresh object and hands it out only when the known keys that are present
 * pass their checks, so a bad value never yields half-read records. offer and mergedWith both keep
 * the larger number, field by field.
 */
#include "app/records/RunRecords.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/resources/BoundedJson.h"

namespace {

constexpr const char* kPoints = "bestPoints";
constexpr const char* kLevel = "bestLevel";
constexpr const char* kHint = "controlsHintShown";

// A missing key succeeds and leaves `out` at its default; a present one must be an integer, so
// 12.0 and "12" are refused.
bool readCount(const nlohmann::json& doc, const char* key, int& out, std::string& error) {
  if (!doc.contains(key)) return true;
  const nlohmann::json& v = doc[key];
  // Reading as long long first lets a number too large for int be refused rather than narrowed.
  if (!v.is_number_integer() || v.get<long long>() < 0 ||
      v.get<long long>() > std::numeric_limits<int>::max()) {
    error = std::string("\"") + key + "\" is not a whole number of 0 or more";
    return false;
  }
  out = v.get<int>();
  return true;
}

}  // namespace

std::optional<RunRecords> RunRecords::Parse(const std::string& text, std::string& error) {
  RunRecords r;
  try {
    const nlohmann::json doc = platform::BoundedJson::Parse(text);
    if (!doc.is_object()) {
      error = "not a JSON object";
      return std::nullopt;
    }
    if (!readCount(doc, kPoints, r.bestPoints, error) || !readCount(doc, kLevel, r.bestLevel, error)) {
      return std::nullopt;
    }
    if (doc.contains(kHint)) {
      if (!doc[kHint].is_boolean()) {
        error = std::string("\"") + kHint + "\" is not true or false";
        return std::nullopt;
      }
      r.hintShown = doc[kHint].get<bool>();
    }
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return r;
}

std::string RunRecords::ToJson() const {
  nlohmann::json doc;
  doc[kPoints] = bestPoints;
  doc[kLevel] = bestLevel;
  doc[kHint] = hintShown;
  return doc.dump(2) + "\n";
}

bool RunRecords::offer(int points, int level) {
  // The old copy shows whether either field moved: 50 points at level 4 offered to bests of 80 and
  // 3 gives 80 and 4, and true.
  const RunRecords before = *this;
  bestPoints = std::max(bestPoints, points);
  bestLevel = std::max(bestLevel, level);
  return !(before == *this);
}

RunRecords RunRecords::mergedWith(const RunRecords& other) const {
  RunRecords r = *this;
  r.bestPoints = std::max(bestPoints, other.bestPoints);
  r.bestLevel = std::max(bestLevel, other.bestLevel);
  r.hintShown = hintShown || other.hintShown;
  return r;
}
