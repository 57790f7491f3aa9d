#pragma once

/// What the player is told about their saves, in one place until these move into the language tables.
/// Each follows "progress cannot be saved: " on screen (SaveNotice) and is logged as it is.
namespace SaveTexts {
inline constexpr const char* kAnotherTab =
    "another tab of the game is saving progress; this tab plays without saving until that one closes";
inline constexpr const char* kStorageFull = "the browser's storage for this site is full; trying again";
inline constexpr const char* kNoStorage = "the browser keeps no storage for this page";
inline constexpr const char* kNoHome = "HOME is not set, so there is nowhere to keep progress";
}  // namespace SaveTexts
