/*
 * Turns a request body into a player's name and a replay's bytes, or into a one-line reason. Parse
 * checks the size, runs the JSON parser with BodyReader as its listener, then checks that both
 * fields came, decodes the replay and normalises the name, returning at the first failure.
 * BodyReader keeps only the depth and the current top-level key; a handler that returns false ends
 * the parse.
 */
#include "app/scores/SubmitRequest.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "app/encoding/Base64.h"
#include "app/scores/PlayerName.h"

namespace scores {

namespace {

// The body's own object counts as level 1, so seven more levels fit inside it and the next one is
// refused.
constexpr int kMaxDepth = 8;

// Reads the two fields straight from the parser's events: no document is built, nesting is bounded, and
// a field of the wrong type or given twice is a reason, not an exception.
class BodyReader : public nlohmann::json::json_sax_t {
 public:
  std::optional<std::string> name;
  std::optional<std::string> replay;
  std::string error;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool binary(binary_t&) override { return scalar(); }
  bool string(string_t& value) override {
    // Depth 1 is directly inside the outer object: in {"x": {"name": "a"}} the inner name is at
    // depth 2 and is ignored.
    if (depth_ == 1 && key_ == "name") return take(name, value);
    if (depth_ == 1 && key_ == "replay") return take(replay, value);
    if (depth_ == 0) return fail("body must be a JSON object");
    return true;
  }
  bool start_object(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }
  bool key(string_t& value) override {
    if (depth_ == 1) key_ = value;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
    if (error.empty()) error = "body is not JSON (at byte " + std::to_string(position) + ")";
    return false;
  }

 private:
  bool scalar() {
    if (depth_ == 0) return fail("body must be a JSON object");
    // This covers null too: {"name": null} is refused for its type, not reported as missing.
    if (depth_ == 1 && (key_ == "name" || key_ == "replay")) return fail(key_ + " must be a string");
    return true;
  }
  bool take(std::optional<std::string>& field, std::string& value) {
    // An empty string also counts as given, because the optional is set, not because it has text.
    if (field) return fail(key_ + " is given twice");
    field = std::move(value);
    return true;
  }
  bool open(bool object) {
    if (depth_ == 0 && !object) return fail("body must be a JSON object");
    // Without this, {"replay": ["a"]} would pass as an ignored nested value and the field would be
    // reported as missing.
    if (depth_ == 1 && (key_ == "name" || key_ == "replay")) return fail(key_ + " must be a string");
    if (++depth_ > kMaxDepth) return fail("body is nested too deeply");
    return true;
  }
  bool close() {
    --depth_;
    if (depth_ == 1) key_.clear();
    return true;
  }
  bool fail(std::string reason) {
    // The first reason is kept.
    if (error.empty()) error = std::move(reason);
    return false;
  }

  int depth_ = 0;
  std::string key_;
};

}  // namespace

std::optional<SubmitRequest> SubmitRequest::Parse(std::string_view body, const Limits& limits,
                                                  std::string& error) {
  const auto refuse = [&](std::string reason) -> std::optional<SubmitRequest> {
    error = std::move(reason);
    return std::nullopt;
  };
  if (body.size() > limits.maxBodyBytes) {
    return refuse("body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
  }
  BodyReader reader;
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(body.begin(), body.end(), &reader);
  } catch (const nlohmann::json::exception&) {
    parsed = false;
  }
  if (!parsed || !reader.error.empty())
    return refuse(reader.error.empty() ? "body is not JSON" : reader.error);
  if (!reader.name) return refuse("name is missing");
  if (!reader.replay) return refuse("replay is missing");
  // Base64 is four characters for three bytes: refuse a long text before decoding it.
  if (reader.replay->size() / 4 * 3 > limits.maxReplayBytes + 2) {
    return refuse("replay is larger than " + std::to_string(limits.maxReplayBytes) + " bytes");
  }
  auto bytes = Base64::Decode(*reader.replay);
  if (!bytes) return refuse("replay is not base64");
  if (bytes->empty()) return refuse("replay is empty");
  // The estimate above may let a few bytes too many through, so the decoded size is checked
  // exactly.
  if (bytes->size() > limits.maxReplayBytes) {
    return refuse("replay is larger than " + std::to_string(limits.maxReplayBytes) + " bytes");
  }
  PlayerName::Result name = PlayerName::Normalise(*reader.name);
  if (!name.ok()) return refuse(name.error);
  // On success no text from an earlier use of the caller's string is left behind.
  error.clear();
  return SubmitRequest{std::move(name.name), std::move(*bytes)};
}

}  // namespace scores
