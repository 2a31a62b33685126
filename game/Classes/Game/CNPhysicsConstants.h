// Numbers shared by the physics world, the contact listener and the blast: the element kind codes
// (what a sprite's node user data points at) and the collision categories of the fixtures.
#pragma once

#include <cstdint>

namespace CNKind {
constexpr int ROTARY_BOARD = 0;
constexpr int WALL = 1;  // playfield wall and terrain share it: both are plain scenery to a weapon
constexpr int BOOMERANG = 4;
constexpr int BOMB = 5;
constexpr int BARRIER = 6;
constexpr int COMPANION = 8;
constexpr int EXPLOSIVE = 9;
constexpr int ENEMY = 10;
constexpr int SHIELD = 12;
constexpr int COVER = 13;
constexpr int STAB = 14;
constexpr int GUN = 15;
}  // namespace CNKind

namespace CNCategory {
constexpr std::uint16_t SCENERY = 0x0001;  // walls, terrain, guns and every sensor fixture
constexpr std::uint16_t WEAPON = 0x0002;
constexpr std::uint16_t BARRIER = 0x0004;
constexpr std::uint16_t CAGE = 0x0008;
constexpr std::uint16_t ENEMY = 0x0010;
constexpr std::uint16_t SHIELD = 0x0020;
constexpr std::uint16_t COVER = 0x0040;
constexpr std::uint16_t ROTARY = 0x0080;
constexpr std::uint16_t EXPLOSIVE = 0x0100;

constexpr std::uint16_t ALL = 0xFFFF;
// Everything but weapons: weapons never meet each other.
constexpr std::uint16_t NOT_WEAPON = 0xFFFD;
// What a living enemy's solid body meets: not weapons, cages, other enemies or rotary boards.
constexpr std::uint16_t ENEMY_MASK = 0xFF65;
// A penetrating dart bounces only off scenery and still reaches every sensor.
constexpr std::uint16_t PENETRATING_MASK = 0x0079;
}  // namespace CNCategory

// Design points per metre; sizes written into shapes use this fixed factor.
constexpr float CN_PTM_RATIO = 32.0f;
// Degrees per radian; rotation on screen is clockwise, body angles counter-clockwise.
constexpr float CN_RAD_TO_SPRITE_DEG = -57.29578f;
constexpr float CN_DEG_TO_BODY_RAD = -0.017453292f;
