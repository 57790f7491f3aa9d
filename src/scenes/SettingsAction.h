#pragma once

#include <cstdint>

/// What a button of the settings panel asks the front end to do.
enum class SettingsAction : std::uint8_t { Language, Sound, VolumeDown, VolumeUp, Fps, Fullscreen, Scores };
