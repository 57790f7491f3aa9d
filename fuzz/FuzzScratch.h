#pragma once

#include <filesystem>
#include <system_error>

// Memory-backed when the machine has one: the stores flush every write, and a disk makes that slow.
inline std::filesystem::path scratchFolder() {
  std::error_code ec;
  return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
}
