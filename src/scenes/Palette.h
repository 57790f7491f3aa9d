#pragma once

#include "platform/math/Color.h"

/// The game's colours: strong, flat tones that stay apart on a small screen.
namespace palette {
inline constexpr platform::Color kCannon{0.18f, 0.45f, 0.85f, 1.0f};
inline constexpr platform::Color kCannonDark{0.10f, 0.22f, 0.45f, 1.0f};
// The cannon's own shots glow its blue-white, apart from the screws' yellow.
inline constexpr platform::Color kPlayerShot{0.62f, 0.92f, 1.0f, 1.0f};
inline constexpr platform::Color kEnemy{0.80f, 0.18f, 0.15f, 1.0f};
inline constexpr platform::Color kEnemyDark{0.40f, 0.08f, 0.08f, 1.0f};
// Enemy shots glow crimson round a hot pink-white core: apart from the fire of explosions (orange), the
// screws (yellow) and the cannon's own shots (blue-white).
inline constexpr platform::Color kEnemyShot{0.95f, 0.10f, 0.32f, 1.0f};
inline constexpr platform::Color kEnemyShotCore{1.0f, 0.80f, 0.90f, 1.0f};
inline constexpr platform::Color kDrill{0.62f, 0.62f, 0.66f, 1.0f};
inline constexpr platform::Color kPlane{0.55f, 0.20f, 0.60f, 1.0f};
inline constexpr platform::Color kBoss{0.35f, 0.10f, 0.40f, 1.0f};
inline constexpr platform::Color kLog{0.50f, 0.32f, 0.16f, 1.0f};
inline constexpr platform::Color kLogEnd{0.80f, 0.62f, 0.38f, 1.0f};
inline constexpr platform::Color kScrew{0.95f, 0.75f, 0.15f, 1.0f};
inline constexpr platform::Color kAmmo{0.25f, 0.70f, 0.30f, 1.0f};
inline constexpr platform::Color kHealth{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr platform::Color kHealthCross{0.90f, 0.12f, 0.12f, 1.0f};
inline constexpr platform::Color kDouble{0.20f, 0.85f, 0.95f, 1.0f};
inline constexpr platform::Color kTrack{0.42f, 0.42f, 0.45f, 1.0f};
inline constexpr platform::Color kTrackLine{0.92f, 0.92f, 0.85f, 1.0f};
inline constexpr platform::Color kGrass{0.30f, 0.55f, 0.25f, 1.0f};
inline constexpr platform::Color kRail{0.85f, 0.55f, 0.15f, 1.0f};
inline constexpr platform::Color kGunMetal{0.28f, 0.29f, 0.32f, 1.0f};
inline constexpr platform::Color kTread{0.14f, 0.14f, 0.16f, 1.0f};
inline constexpr platform::Color kGlass{0.55f, 0.85f, 0.95f, 1.0f};
inline constexpr platform::Color kPlaneWing{0.72f, 0.36f, 0.78f, 1.0f};
inline constexpr platform::Color kGlow{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr platform::Color kScrewDark{0.72f, 0.50f, 0.12f, 1.0f};
inline constexpr platform::Color kAmmoDark{0.15f, 0.45f, 0.18f, 1.0f};
inline constexpr platform::Color kDoubleRing{0.85f, 0.97f, 1.0f, 1.0f};
inline constexpr platform::Color kRailPost{0.55f, 0.56f, 0.60f, 1.0f};
inline constexpr platform::Color kKerb{0.30f, 0.30f, 0.33f, 1.0f};
inline constexpr platform::Color kTrunk{0.42f, 0.27f, 0.14f, 1.0f};
inline constexpr platform::Color kLeaves{0.16f, 0.42f, 0.18f, 1.0f};
inline constexpr platform::Color kLeavesLight{0.26f, 0.55f, 0.22f, 1.0f};
inline constexpr platform::Color kRock{0.55f, 0.53f, 0.50f, 1.0f};
inline constexpr platform::Color kSky{0.53f, 0.78f, 0.95f, 1.0f};
inline constexpr platform::Color kSkyHaze{0.86f, 0.92f, 0.96f, 1.0f};
inline constexpr platform::Color kSkyHigh{0.36f, 0.62f, 0.90f, 1.0f};
inline constexpr platform::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr platform::Color kPanel{0.08f, 0.10f, 0.16f, 0.85f};
inline constexpr platform::Color kHint{0.05f, 0.06f, 0.10f, 0.75f};
inline constexpr platform::Color kDialog{0.05f, 0.06f, 0.10f, 1.0f};
inline constexpr platform::Color kButton{0.98f, 0.62f, 0.12f, 1.0f};
inline constexpr platform::Color kButtonText{0.10f, 0.08f, 0.05f, 1.0f};
/// The screen's main action (JUGAR): brighter than the rest.
inline constexpr platform::Color kButtonMain{1.0f, 0.74f, 0.12f, 1.0f};
/// A choice that throws something away: white on red.
inline constexpr platform::Color kButtonDanger{0.80f, 0.14f, 0.12f, 1.0f};
inline constexpr platform::Color kButtonDangerText{1.0f, 1.0f, 1.0f, 1.0f};
/// The safe answer beside it, and ways back: neutral.
inline constexpr platform::Color kButtonNeutral{0.86f, 0.88f, 0.92f, 1.0f};
inline constexpr platform::Color kButtonOutline{0.08f, 0.06f, 0.04f, 0.85f};
/// Round text over the 3D scene, so it holds on grass, road and sky alike.
inline constexpr platform::Color kTextOutline{0.04f, 0.05f, 0.08f, 0.9f};
/// A workshop row's card.
inline constexpr platform::Color kCard{1.0f, 1.0f, 1.0f, 0.07f};
/// The sprite the front end draws as a screw, wherever screws are counted or priced.
inline constexpr const char* kScrewSprite = "screw";
inline constexpr platform::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr platform::Color kBarBack{0.15f, 0.15f, 0.18f, 0.9f};
inline constexpr platform::Color kBarHealth{0.25f, 0.85f, 0.30f, 1.0f};
inline constexpr platform::Color kBarUpgrade{0.98f, 0.78f, 0.15f, 1.0f};
inline constexpr platform::Color kBarBoss{0.85f, 0.15f, 0.55f, 1.0f};
inline constexpr platform::Color kReload{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr platform::Color kTouchArea{1.0f, 1.0f, 1.0f, 0.0f};
inline constexpr platform::Color kStick{1.0f, 1.0f, 1.0f, 0.35f};
inline constexpr platform::Color kStickHandle{0.93f, 0.94f, 0.97f, 1.0f};
inline constexpr platform::Color kTitleTop{0.10f, 0.18f, 0.40f, 1.0f};
// Slightly lighter than kTitleTop, as kWorkshopTall is than kWorkshop.
inline constexpr platform::Color kTitleTall{0.12f, 0.22f, 0.46f, 1.0f};
inline constexpr platform::Color kWorkshop{0.22f, 0.16f, 0.12f, 1.0f};
inline constexpr platform::Color kWorkshopTall{0.26f, 0.19f, 0.14f, 1.0f};
}  // namespace palette
