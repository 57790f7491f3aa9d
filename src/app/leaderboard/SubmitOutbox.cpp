/*
 * Holds finished runs in a fixed set of slots, each mirrored under its own name in the store, and
 * hands them out lowest order number first. The constructor reads the slots back through Decode
 * and continues the numbering, so runs kept from an earlier start stay ahead of new ones. A caller
 * sends what front gives and then calls dropFront, which looks up the lowest again instead of
 * remembering what was handed out. Each store function is optional; without them the queue lives
 * in memory alone.
 */
#include "app/leaderboard/SubmitOutbox.h"

#include <algorithm>

#include "app/replay/ReplayFile.h"

namespace {

constexpr std::string_view kMagic = "CRSO1 ";
// A name is 20 characters on the board; a stored one longer than this is not ours.
constexpr std::size_t kMostNameBytes = 200;

}  // namespace

std::string SubmitOutbox::SlotName(std::size_t slot) {
  return "scores-outbox-" + std::to_string(slot);
}

SubmitOutbox::SubmitOutbox(ReplayShelf::Store store) : store_(std::move(store)), slots_(kSlots) {
  if (!store_.load) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    const auto bytes = store_.load(SlotName(i));
    if (!bytes) continue;
    std::string why;
    if (auto entry = Decode(*bytes, why)) {
      // Numbering goes on past the highest order found: stored orders 4 and 9 make the next run
      // 10.
      next_ = std::max(next_, entry->order + 1);
      slots_[i] = std::move(entry);
    } else if (store_.onDamaged) {
      store_.onDamaged(SlotName(i), why);
    }
  }
}

std::vector<std::uint8_t> SubmitOutbox::Encode(const Entry& entry) {
  // Order 7 under the name NAME gives "CRSO1 7", a line break, "NAME", a line break, then the raw
  // replay. The replay needs no length because it runs to the end.
  const std::string head = std::string(kMagic) + std::to_string(entry.order) + "\n" + entry.name + "\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  out.insert(out.end(), entry.replay.begin(), entry.replay.end());
  return out;
}

std::optional<SubmitOutbox::Entry> SubmitOutbox::Decode(const std::vector<std::uint8_t>& bytes,
                                                        std::string& why) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(0, kMagic.size()) != kMagic) {
    why = "not a waiting run";
    return std::nullopt;
  }
  const std::size_t orderEnd = text.find('\n', kMagic.size());
  // A missing first line break is passed on as npos, so the test below catches either one missing
  // before it subtracts.
  const std::size_t nameEnd = orderEnd == std::string_view::npos ? orderEnd : text.find('\n', orderEnd + 1);
  if (nameEnd == std::string_view::npos || nameEnd - orderEnd - 1 > kMostNameBytes) {
    why = "a waiting run without its name";
    return std::nullopt;
  }
  const std::string_view order = text.substr(kMagic.size(), orderEnd - kMagic.size());
  // Only the form Encode writes: a leading zero would read as a run that writes back different bytes.
  if (order.empty() || order.size() > 19 || (order.size() > 1 && order.front() == '0') ||
      !std::all_of(order.begin(), order.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    why = "a waiting run without its place in the queue";
    return std::nullopt;
  }
  Entry e;
  // At most 19 digits get here, and the largest such number is below 2 to the 64th, so stoull
  // cannot run out of range.
  e.order = std::stoull(std::string(order));
  e.name = std::string(text.substr(orderEnd + 1, nameEnd - orderEnd - 1));
  e.replay.assign(bytes.begin() + static_cast<std::ptrdiff_t>(nameEnd + 1), bytes.end());
  if (e.name.empty() || e.replay.empty()) {
    why = "a waiting run with no name or no replay";
    return std::nullopt;
  }
  return e;
}

bool SubmitOutbox::add(std::string name, std::vector<std::uint8_t> replay) {
  // The 64 spare bytes cover what Encode adds: 6 for the magic, up to 20 digits and 2 line breaks
  // make 28. The stored form thus stays within ReplayFile::kMaxBytes.
  if (replay.empty() || name.empty() || name.size() > kMostNameBytes ||
      replay.size() + name.size() + 64 > ReplayFile::kMaxBytes) {
    return false;
  }
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s.has_value(); });
  if (free == slots_.end()) {
    // Full: the oldest run waiting gives way to the newest.
    free = std::min_element(slots_.begin(), slots_.end(),
                            [](const auto& a, const auto& b) { return a->order < b->order; });
  }
  Entry e;
  e.order = next_++;
  e.name = std::move(name);
  e.replay = std::move(replay);
  // Encoded before the entry is moved into its slot, as the move empties it. Saving under the same
  // slot name also replaces the stored copy of a run that gave way.
  if (store_.save) store_.save(SlotName(static_cast<std::size_t>(free - slots_.begin())), Encode(e));
  *free = std::move(e);
  return true;
}

// The pointer leads into slots_, so it is good only until add or dropFront changes that slot.
const SubmitOutbox::Entry* SubmitOutbox::front() const {
  const Entry* best = nullptr;
  for (const auto& s : slots_) {
    if (s && (!best || s->order < best->order)) best = &*s;
  }
  return best;
}

void SubmitOutbox::dropFront() {
  const Entry* f = front();
  if (!f) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    // Compares addresses, since front points into this same vector. Both the slot and its stored
    // copy go, or the run would come back at the next start.
    if (slots_[i] && &*slots_[i] == f) {
      slots_[i].reset();
      if (store_.remove) store_.remove(SlotName(i));
      return;
    }
  }
}

std::size_t SubmitOutbox::size() const {
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s.has_value(); }));
}
