#pragma once

#include <cstdint>

/// The languages the game speaks to its player.
enum class Language : std::uint8_t { Spanish, English };
