#pragma once

namespace platform {
class Engine;
}

/// Registers every scene of the game ("PantallaIni", "Scene1", "Taller") with the engine, and keeps the
/// menus' keys (MenuKeys) from the game while a menu is up.
void RegisterGameScenes(platform::Engine& engine);

/// The scene the game opens with: the title.
inline constexpr const char* kFirstGameScene = "PantallaIni";
