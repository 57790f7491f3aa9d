#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/ReplayShelf.h"

namespace test_support {

/// Keeps what a front end's replay store would, in memory, and notes what it was told is damaged.
struct MemoryReplayStore {
  std::map<std::string, std::vector<std::uint8_t>> items;
  std::vector<std::string> damaged;

  ReplayShelf::Store store() {
    ReplayShelf::Store s;
    s.load = [this](const std::string& n) -> std::optional<std::vector<std::uint8_t>> {
      const auto it = items.find(n);
      if (it == items.end()) return std::nullopt;
      return it->second;
    };
    s.save = [this](const std::string& n, const std::vector<std::uint8_t>& b) { items[n] = b; };
    s.remove = [this](const std::string& n) { items.erase(n); };
    s.onDamaged = [this](const std::string& n, const std::string&) { damaged.push_back(n); };
    return s;
  }
};

}  // namespace test_support
