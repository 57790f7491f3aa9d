#pragma once

/// The token kinds of the replay's event stream, in the low four bits of each event's first byte; the
/// high four bits carry a small argument (a frame count, a pointer's or a name's number).
namespace ReplayStreamCodes {
constexpr int kNext = 0;
constexpr int kPointerDown = 1;
constexpr int kPointerMove = 2;
constexpr int kPointerUp = 3;
constexpr int kAxis = 4;
constexpr int kKeyDown = 5;
constexpr int kKeyUp = 6;
constexpr int kScreen = 7;
constexpr int kFocusPause = 8;

/// The argument that says "not in the table": a pointer's id or a frame count follows in full.
constexpr int kEscape = 15;
/// Pointer positions are kept exactly as sixteenths of a pixel when they are whole sixteenths.
constexpr float kSubpixels = 16.0f;
/// Beyond this many sixteenths a float no longer holds every whole number.
constexpr double kMaxFixed = 16777216.0;
/// Axis values as one byte where they are the keyboard's.
constexpr int kAxisZero = 0;
constexpr int kAxisPlus = 1;
constexpr int kAxisMinus = 2;
constexpr int kAxisRaw = 3;
/// How a pointer event's position is written, in the byte after its token: as differences from the
/// pointer's last position, as four raw bytes per coordinate, as whole sixteenths, or as one of the
/// pointer's recent positions (kFormRecent + its place, the latest first). High values, unlike the small
/// numbers around them, so the packer can tell the form byte from the position's bytes.
constexpr int kFormStep = 0xe0;
constexpr int kFormRaw = 0xe1;
constexpr int kFormFixed = 0xe2;
constexpr int kFormRecent = 0xe3;
/// Positions each pointer remembers: a stick held still or rocked between a few places costs a byte.
constexpr int kRecentPositions = 16;
/// Screen sizes and positions a replay may hold.
constexpr int kMaxScreenSide = 32768;
constexpr float kMaxCoordinate = 1.0e6f;
/// Frames a stream may span (over a week at 60 a second).
constexpr long long kMaxFrames = 1LL << 31;
}  // namespace ReplayStreamCodes
