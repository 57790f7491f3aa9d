/*
 * Takes the stats table and then the ad settings through the same steps: find the file, read it
 * under a size limit, parse it as JSON and check its content. Each step gives a line of text for a
 * problem and none for success, and the first problem ends the whole check. The stats table has to
 * exist, while absent ad settings pass.
 */
#include "app/packaged/PackagedDataCheck.h"

#include <nlohmann/json.hpp>

#include "ads/AdSettings.h"
#include "data/StatsTableCheck.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SafeFile.h"

using platform::SafeFile;

namespace {

// 16 shifted left by 20 is 16,777,216 bytes, or 16 MiB.
constexpr std::size_t kMostDataBytes = 16u << 20;

std::optional<std::string> readProblem(const std::string& path, SafeFile::ReadResult& file) {
  file = SafeFile::Read(path, kMostDataBytes);
  switch (file.status) {
    case SafeFile::ReadStatus::Read:
      return std::nullopt;
    case SafeFile::ReadStatus::TooLarge:
      return path + ": larger than a data file can be";
    default:
      return path + ": cannot be read";
  }
}

std::optional<std::string> checkStatsTable() {
  std::string path;
  if (auto packaged = platform::Resources::FindPath("datos")) {
    path = *packaged;
  } else {
    path = platform::Application::dataPath() + "/Resources/datos.json";
    // This first read only tells a missing file from the rest, to give it a fuller message; other
    // failures are worded by readProblem below.
    if (SafeFile::Read(path, kMostDataBytes).status == SafeFile::ReadStatus::Missing) {
      return path + ": the stats table is missing (and there is no datos.json among the packaged resources)";
    }
  }
  SafeFile::ReadResult file;
  if (auto problem = readProblem(path, file)) return problem;
  std::string error;
  const std::optional<nlohmann::json> doc = platform::TextFile::TryParseJson(file.text, path, error);
  // A failed parse leaves its reason in error, which is returned as it stands.
  if (!doc) return error;
  if (auto problem = StatsTableCheck::Check(*doc)) return path + ": " + *problem;
  return std::nullopt;
}

std::optional<std::string> checkAdSettings() {
  // Without the file the game shows no ads, as it says in its log; a broken one is a packaging fault.
  const std::optional<std::string> path = platform::Resources::FindPath("ads.json");
  if (!path) return std::nullopt;
  SafeFile::ReadResult file;
  if (auto problem = readProblem(*path, file)) return problem;
  std::string error;
  const std::optional<nlohmann::json> doc = platform::TextFile::TryParseJson(file.text, *path, error);
  if (!doc) return error;
  if (!AdSettings::FromJson(*doc, error)) return *path + ": " + error;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PackagedDataCheck::Run() {
  if (auto problem = checkStatsTable()) return problem;
  return checkAdSettings();
}
