// The foundry's picture buffers, one per picture, and the buffers the
// loaders share. A picture holds its planes from offset 0 (the size header
// is not kept); the records that draw it carry its width and height.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace foundry {

constexpr int HERO_PICTURES = 52;
constexpr int CREATURE_PICTURES = 104;
constexpr int CREATURE_SHEET_PICTURES = 52;
constexpr int MARCH_PICTURES = 15;
constexpr int GAG_PICTURES = 13;
constexpr int ELEVATOR_PICTURES = 8;
constexpr int FLOOR_ITEM_PICTURES = 3;
constexpr int GAG_ICONS = 13;

// A picture's size as its slot holds it.
struct PictureShape {
  uint16_t w;  // bytes
  uint16_t h;  // rows
};
constexpr uint32_t SpriteBytes(PictureShape s) { return 5u * s.w * s.h; }
constexpr uint32_t OpaqueBytes(PictureShape s) { return 4u * s.w * s.h; }

constexpr PictureShape HERO_SHAPE{4, 24};  // also the creatures
constexpr uint16_t HERO_MASK_OFFSET = 0x180;
constexpr uint32_t HERO_PICTURE_BYTES = SpriteBytes(HERO_SHAPE);

constexpr PictureShape GAG_SHAPES[GAG_PICTURES] = {
    {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 16}, {4, 24}, {2, 8}, {2, 8}, {2, 16}, {2, 8}, {2, 16}, {4, 40}, {4, 88},
};
enum GagPicture {
  SLOW_SPIN_PICTURE = 0,  // and 1
  BOOMERANG_PICTURE = 2,
  ARM_PICTURE = 3,
  POSE_OVERLAY_PICTURE = 4,
  BLAST_PICTURE = 5,
  SLIDE_SPIN_PICTURE = 6,  // and 7
  FIST_RIGHT_PICTURE = 8,
  GRIP_PICTURE = 9,
  FIST_LEFT_PICTURE = 10,
  BOMB_PICTURE = 11,
  HOOK_PICTURE = 12,
};
constexpr uint32_t GAG_PICTURE_BYTES = 5 * 4 * 88;

constexpr PictureShape MARCH_SHAPES[MARCH_PICTURES] = {
    {10, 24}, {10, 24}, {10, 24},  // figure A
    {6, 8},   {6, 8},   {6, 8},    // figure C
    {6, 16},  {6, 16},  {6, 16},   // figures B and E
    {2, 24},  {2, 24},             // figure D
    {2, 8},   {2, 8},   {2, 8},    // the finale figure
    {8, 32},                       // the group
};
constexpr int MARCH_GROUP_PICTURE = 14;
constexpr uint32_t MARCH_PICTURE_BYTES = 5 * 8 * 32;

constexpr PictureShape ELEVATOR_SHAPE{2, 40};
constexpr PictureShape FLOOR_ITEM_SHAPES[FLOOR_ITEM_PICTURES] = {{4, 8}, {2, 8}, {2, 16}};
enum FloorItemPicture { SLOW_ITEM_PICTURE = 0, DIP_ITEM_PICTURE = 1, SLIDE_ITEM_PICTURE = 2 };
constexpr uint32_t FLOOR_ITEM_PICTURE_BYTES = 5 * 4 * 8;
constexpr PictureShape GAG_ICON_SHAPE{2, 16};
constexpr PictureShape HOLEBLOCK_SHAPE{4, 12};
constexpr PictureShape BUCKET_SHAPE{4, 24};
constexpr PictureShape PILLAR_SHAPE{4, 48};

extern uint8_t hero_pictures[HERO_PICTURES][HERO_PICTURE_BYTES];
extern uint8_t creature_pictures[CREATURE_PICTURES][HERO_PICTURE_BYTES];
extern uint8_t march_pictures[MARCH_PICTURES][MARCH_PICTURE_BYTES];
extern uint8_t gag_pictures[GAG_PICTURES][GAG_PICTURE_BYTES];
extern uint8_t elevator_pictures[ELEVATOR_PICTURES][SpriteBytes(ELEVATOR_SHAPE)];
extern uint8_t floor_item_pictures[FLOOR_ITEM_PICTURES][FLOOR_ITEM_PICTURE_BYTES];
extern uint8_t gag_icons[GAG_ICONS][OpaqueBytes(GAG_ICON_SHAPE)];
extern uint8_t holeblock_picture[SpriteBytes(HOLEBLOCK_SHAPE)];
extern uint8_t bucket_picture[SpriteBytes(BUCKET_SHAPE)];
extern uint8_t pillar_picture[OpaqueBytes(PILLAR_SHAPE)];

// Pictures of the program's own that draw nothing: zero colour planes and
// a mask of all ones.
template <size_t N>
constexpr std::array<uint8_t, N> BlankSprite(size_t colour_bytes) {
  std::array<uint8_t, N> picture{};
  for (size_t i = colour_bytes; i < N; i++) picture[i] = 0xFF;
  return picture;
}
inline constexpr std::array<uint8_t, 5 * 2 * 8> blank_item_picture = BlankSprite<5 * 2 * 8>(4 * 2 * 8);
inline constexpr std::array<uint8_t, HERO_PICTURE_BYTES> blank_picture =
    BlankSprite<HERO_PICTURE_BYTES>(HERO_MASK_OFFSET);

// The hero's pictures are the unpack buffer of the songs until the hero
// sheet is loaded, and hold the win ending's overlay after the level.
constexpr uint32_t HERO_AREA_BYTES = sizeof hero_pictures;
inline uint8_t* HeroArea() { return &hero_pictures[0][0]; }

// Sheets are decoded here; from the room-map load on it holds the room
// map, and the endings decode their pictures into it.
constexpr uint32_t SCRATCH_BUFFER_BYTES = 4 + 32000;
extern uint8_t ScratchBuffer[SCRATCH_BUFFER_BYTES];

constexpr uint32_t SONG_BUFFER_BYTES = 10000;
constexpr uint32_t LOSE_TUNE_BYTES = 40;
constexpr uint32_t LOSE_TUNE_INSTALL_BYTES = 30;
extern uint8_t level_song[SONG_BUFFER_BYTES];
extern uint8_t lose_tune[LOSE_TUNE_BYTES];

// The loaders, called once each at start-up in this order.
void LoadFoundrySong();
void LoadFoundryLoseSong();
void LoadHoleBlockPicture();
void LoadHeroSheet();
void LoadElevatorPictures();
void LoadGagPictures();
void LoadCreatureSheets();
void LoadMarchSheet();
void LoadBucketPicture();
void LoadFloorItemPictures();
void LoadGagIcons();
void LoadPillarPicture();

}  // namespace foundry
