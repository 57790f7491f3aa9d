#include "data/StatsTableCheck.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Selects the test in badElement; it must match the element type of the Character field, or a
// value could pass here and still not fit.
enum class Kind { Floats, Ints };

struct Field {
  const char* key;
  Kind kind;
};

// The record type's fields, in declaration order.
constexpr Field kArrays[] = {{"acHealth", Kind::Floats}, {"acDamage", Kind::Floats},
                             {"acTime", Kind::Floats},   {"acAmmo", Kind::Ints},
                             {"atHealth", Kind::Floats}, {"atDamage", Kind::Ints},
                             {"apHealth", Kind::Ints},   {"aehitDamage", Kind::Floats}};

// Entries the game reads, so the minimum length of each array, and the range each entry must keep to:
// counts and prices from 0 up to a limit; every factor the rules multiply or divide by above zero and
// finite, so health, damage and reload times stay numbers a run can be played with.
struct Need {
  const char* record;
  const char* key;
  std::size_t length;
  double lowest;
  double highest;
};
constexpr double kLeastFactor = 0.01;
constexpr Need kNeeds[] = {
    {"canon", "acHealth", 10, kLeastFactor, 100.0},  // share of each hit the cannon takes
    {"canon", "acDamage", 10, kLeastFactor, 1e6},    // a bullet's damage
    {"canon", "acTime", 10, kLeastFactor, 60.0},     // seconds between shots; the reload bar divides by it
    {"canon", "acAmmo", 10, 0, StatsTableCheck::kMostAmmo},
    {"turret", "atDamage", 10, 0, 1e6},
    {"turret", "aehitDamage", 10, 0, 1e6},
    {"turret", "atHealth", 10, kLeastFactor, 100.0},
    {"drill", "aehitDamage", 10, kLeastFactor, 1e6},  // a drill's health
    {"log", "aehitDamage", 10, 0, 1e6},
    {"coin", "acAmmo", 10, 0, StatsTableCheck::kMostScrews},
    {"coin", "atDamage", 9, 0, StatsTableCheck::kMostPrice},
    {"boss", "atHealth", 1, kLeastFactor, 100.0},
};
constexpr int kAny = std::numeric_limits<int>::max();
// Where things float above the track: anything beyond this is off the screen.
constexpr double kMostHeight = 100.0;
constexpr const char* kRecords[] = {"canon", "turret", "drill", "plane", "log", "boss", "coin"};

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

std::string shown(const json& v) {
  // Long values are cut to 24 characters so that a nested array or object cannot flood the
  // message.
  std::string text = v.dump();
  return text.size() > 24 ? text.substr(0, 24) + "..." : text;
}

// Why `v` cannot be stored in the field's element type, or empty.
std::string badElement(const json& v, Kind kind) {
  if (!v.is_number()) return shown(v) + " is not a number";
  if (kind == Kind::Ints) {
    // A whole number written as 3.0 reads as 3; anything else must fit 32 bits.
    const double d = v.get<double>();
    // 2.5 stops here because its floor is 2, while 1e20 equals its own floor and is left to the
    // range test below.
    if (!v.is_number_integer() && d != std::floor(d)) return shown(v) + " is not a whole number";
    // Unsigned values are compared as integers, so 3000000000 is rejected against 2147483647
    // without rounding. Negative integers and numbers written with a fraction or exponent take the
    // second branch, which tests both ends as doubles.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(kAny)
                               : d < static_cast<double>(std::numeric_limits<int>::min()) || d > kAny) {
      return shown(v) + " does not fit a 32-bit whole number";
    }
    return {};
  }
  // A double such as 1e39 is valid JSON but exceeds the largest float, about 3.4e38.
  if (std::fabs(v.get<double>()) > FLT_MAX) return shown(v) + " does not fit a float";
  return {};
}

// Types and fit of every value; fills the first record of each name when asked.
std::optional<std::string> checkTypes(const json& doc, std::map<std::string, const json*>* firstByName) {
  // Reading alone copes with a table that has no records (look-ups then find none); the full check not.
  const bool lenient = firstByName == nullptr;
  if (!doc.is_object())
    return lenient ? std::nullopt : std::optional<std::string>("the table is not a JSON object");
  const auto table = doc.find("dataBase");
  if (table == doc.end() || !table->is_array()) {
    return lenient ? std::nullopt
                   : std::optional<std::string>("\"dataBase\": missing or not a list of records");
  }

  for (std::size_t i = 0; i < table->size(); ++i) {
    const json& record = (*table)[i];
    const std::string where = "dataBase[" + std::to_string(i) + "]";
    if (!record.is_object()) {
      // The reader finds no keys in such an entry and gives a record of defaults, so loading can
      // go on.
      if (lenient) continue;
      return where + ": not an object";
    }
    std::string name;
    if (const auto n = record.find("nombre"); n != record.end() && !n->is_null()) {
      if (!n->is_string()) return where + " nombre: not a string";
      name = n->get<std::string>();
    }
    // Messages name the record by position and, when it has one, by name, because names can repeat
    // or be absent.
    const std::string label = name.empty() ? where : where + " (\"" + name.substr(0, 24) + "\")";
    for (const Field& f : kArrays) {
      const auto a = record.find(f.key);
      // Absent and null arrays pass here, as the reader leaves them empty; the full check counts
      // them as length 0.
      if (a == record.end() || a->is_null()) continue;
      if (!a->is_array()) return label + " " + f.key + ": not a list of numbers";
      for (std::size_t k = 0; k < a->size(); ++k) {
        if (std::string why = badElement((*a)[k], f.kind); !why.empty()) {
          return label + " " + f.key + "[" + std::to_string(k) + "]: " + why;
        }
      }
    }
    if (const auto h = record.find("height"); h != record.end() && !h->is_null()) {
      if (std::string why = badElement(*h, Kind::Floats); !why.empty()) return label + " height: " + why;
    }
    // The first record of each name is the one look-ups find.
    if (firstByName) firstByName->try_emplace(name, &record);
  }

  return std::nullopt;
}

}  // namespace

std::optional<std::string> StatsTableCheck::CheckTypes(const json& doc) {
  return checkTypes(doc, nullptr);
}

std::optional<std::string> StatsTableCheck::Check(const json& doc) {
  std::map<std::string, const json*> firstByName;
  if (auto problem = checkTypes(doc, &firstByName)) return problem;
  for (const char* name : kRecords) {
    if (!firstByName.count(name)) return std::string("\"") + name + "\": the record is missing";
  }
  for (const Need& need : kNeeds) {
    const json& record = *firstByName.at(need.record);
    const std::string field = std::string("\"") + need.record + "\" " + need.key;
    const auto a = record.find(need.key);
    const std::size_t size = a == record.end() || a->is_null() ? 0 : a->size();
    if (size < need.length) {
      return field + ": " + std::to_string(size) + " entries, the game reads " + std::to_string(need.length);
    }
    for (std::size_t k = 0; k < need.length; ++k) {
      const double v = (*a)[k].get<double>();
      if (!(v >= need.lowest && v <= need.highest)) {
        return field + "[" + std::to_string(k) + "]: " + shown((*a)[k]) + " is outside " +
               number(need.lowest) + " to " + number(need.highest);
      }
    }
  }
  for (const char* name : kRecords) {
    const json& record = *firstByName.at(name);
    const auto h = record.find("height");
    if (h == record.end() || h->is_null()) continue;
    if (const double v = h->get<double>(); !(std::fabs(v) <= kMostHeight)) {
      return std::string("\"") + name + "\" height: " + shown(*h) + " is outside " + number(-kMostHeight) +
             " to " + number(kMostHeight);
    }
  }
  return std::nullopt;
}
