#pragma once

/// Why progress is not being saved, as the stores give it and the log says it ("prefs: progress cannot be
/// saved: ..."). On screen SaveNotice says each in the player's language, from the text tables.
namespace SaveTexts {
inline constexpr const char* kAnotherTab =
    "another tab of the game is saving progress; this tab plays without saving until that one closes";
inline constexpr const char* kStorageFull = "the browser's storage for this site is full; trying again";
inline constexpr const char* kNoStorage = "the browser keeps no storage for this page";
inline constexpr const char* kNoHome = "HOME is not set, so there is nowhere to keep progress";
}  // namespace SaveTexts
