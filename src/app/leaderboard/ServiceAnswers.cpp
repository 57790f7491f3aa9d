/*
 * Turns the score service's JSON bodies into checked values. ReadBoard, ReadTaken and Reason all
 * begin with parse, which gives back something other than an object for text that is too long, too
 * deep or malformed, so a single is_object test covers those cases. Numbers then go through whole
 * and shown text through OneLine, while a replay path must match one exact shape. No state is kept
 * between calls.
 */
#include "app/leaderboard/ServiceAnswers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr std::size_t kMostBody = 256 * 1024;
constexpr std::size_t kMostDepth = 6;
constexpr std::size_t kMostName = 40;

// Parses only a body of bounded size and nesting.
json parse(const std::string& body) {
  // Checked before parsing, so an oversized body costs no parsing work.
  if (body.size() > kMostBody) return json();
  std::size_t depth = 0;
  bool tooDeep = false;
  json j = json::parse(
      body,
      [&](int, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
          // Six open levels pass and the seventh sets the flag, which is never cleared. From then
          // on the callback refuses each value, so the deeper tree is not kept.
          if (++depth > kMostDepth) tooDeep = true;
        } else if (event == json::parse_event_t::object_end || event == json::parse_event_t::array_end) {
          --depth;
        }
        return !tooDeep;
      },
      false);
  return tooDeep ? json() : j;
}

std::optional<int> whole(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return std::nullopt;
  // An unsigned number too big for long long comes out negative here, so the range test below
  // refuses it as well. The upper bound lies under the largest 32-bit int, so the final cast keeps
  // the value.
  const auto v = it->get<long long>();
  if (v < 0 || v > 2000000000LL) return std::nullopt;
  return static_cast<int>(v);
}

bool replayPath(const std::string& p) {
  constexpr std::string_view kPrefix = "/v1/replays/";
  // The prefix is 12 characters, so only a path of exactly 76 can match. With nothing but 0-9 and
  // a-f after it, no further slash, dot or query can slip in.
  if (p.size() != kPrefix.size() + 64 || p.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  return std::all_of(p.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), p.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<ServiceAnswers::Entry> entry(const json& o) {
  if (!o.is_object()) return std::nullopt;
  ServiceAnswers::Entry e;
  const auto rank = whole(o, "rank");
  const auto points = whole(o, "points");
  const auto level = whole(o, "level");
  const auto name = o.find("name");
  // One missing or ill-typed field refuses the whole entry, unlike the replay below, where a bad
  // path only leaves it empty.
  if (!rank || !points || !level || name == o.end() || !name->is_string()) return std::nullopt;
  e.rank = *rank;
  e.points = *points;
  e.level = *level;
  e.name = ServiceAnswers::OneLine(name->get<std::string>(), kMostName);
  if (const auto r = o.find("replay"); r != o.end() && r->is_string() && replayPath(r->get<std::string>())) {
    e.replay = r->get<std::string>();
  }
  return e;
}

}  // namespace

std::string ServiceAnswers::OneLine(const std::string& text, std::size_t most) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size() && chars < most;) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the character: 0xC3 shifted right by 5 is 6, so two bytes.
    // A stray continuation byte such as 0xA9 matches no pattern and gives 0.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size() ||
        std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    text.begin() + static_cast<std::ptrdiff_t>(i + len),
                    [](char k) { return (static_cast<unsigned char>(k) >> 6) != 2; })) {
      ++i;  // not UTF-8: skipped
      continue;
    }
    // A line break or other control character becomes a space, so the result stays on one line; it
    // still counts towards `most`.
    if (len == 1 && (c < 0x20 || c == 0x7f)) {
      out += ' ';
    } else {
      out.append(text, i, len);
    }
    i += len;
    ++chars;
  }
  return out;
}

std::optional<ServiceAnswers::Board> ServiceAnswers::ReadBoard(const std::string& body, std::string& why) {
  const json j = parse(body);
  // The order matters: indexing a const object needs the key to be there, so contains has to come
  // first.
  if (!j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
    why = "the score service's board did not read";
    return std::nullopt;
  }
  Board b;
  for (const json& e : j["entries"]) {
    // Only entries that read count towards the limit; bad ones are passed over without failing the
    // board.
    if (b.entries.size() == kMostEntries) break;
    if (auto read = entry(e)) b.entries.push_back(std::move(*read));
  }
  if (const auto p = j.find("player"); p != j.end()) b.player = entry(*p);
  return b;
}

std::optional<ServiceAnswers::Taken> ServiceAnswers::ReadTaken(const std::string& body) {
  const json j = parse(body);
  if (!j.is_object()) return std::nullopt;
  Taken t;
  const auto points = whole(j, "points");
  const auto rank = whole(j, "rank");
  if (!points || !rank) return std::nullopt;
  t.points = *points;
  t.rank = *rank;
  if (const auto b = j.find("board"); b != j.end() && b->is_string())
    t.board = OneLine(b->get<std::string>(), 20);
  return t;
}

std::string ServiceAnswers::Reason(int status, const std::string& body) {
  const json j = parse(body);
  if (j.is_object()) {
    if (const auto e = j.find("error"); e != j.end() && e->is_string()) {
      const std::string line = OneLine(e->get<std::string>(), 160);
      // An empty error text says nothing to the player, so it falls through to the line with the
      // status.
      if (!line.empty()) return line;
    }
  }
  return "the score service answered " + std::to_string(status);
}
