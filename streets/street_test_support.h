// Shared by the street level's tests: a fresh level state, picture sizes
// without data files, and a ride on the generated data set in this
// process (the level's own handlers installed, the intro skipped).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/joystick.h"
#include "common/random.h"
#include "common/test_support.h"
#include "platform/ega.h"
#include "platform/machine.h"
#include "streets/map_screen.h"
#include "streets/street_data.h"
#include "streets/street_display.h"
#include "streets/street_handlers.h"
#include "streets/street_program.h"
#include "streets/street_state.h"

namespace streets::test {

using ::test::RunFor;
using ::test::RunUntil;

constexpr uint16_t FRAME_CLOCKS_60HZ = 19885;

// The level as the program starts it, and the library's globals too.
inline void FreshLevel() {
  ResetStreetState();
  ::test::ResetLibrary();
  std::memset(joy_flags, 0, sizeof joy_flags);
  random_state = RANDOM_SEED;
  street.sprite_target_seg = StreetBuffer;
}

// Rider pictures of the sizes the data set uses, without loading them.
inline void GiveRiderPictures(uint16_t riding_h = 32, uint16_t landing_h = 36) {
  for (int p = 0; p < RIDER_PICTURES; p++) {
    const uint16_t h = p == 12 ? landing_h : riding_h;
    street.rider_pictures[p] = PictureEntry{rider_picture_buffers[p], 3, h, static_cast<uint16_t>(4 * 3 * h)};
  }
  for (int p = 0; p < WHEEL_PICTURES; p++) {
    street.wheel_pictures[p] = PictureEntry{wheel_picture_buffers[p], 2, 16, 128};
  }
  for (int p = 0; p < HOLD_PICTURES; p++) {
    street.hold_pictures[p] = PictureEntry{hold_picture_buffers[p], 2, 16, 128};
  }
}

// A picture of w bytes x h rows in one colour with a mask that hides
// nothing: where it lands shows as that colour.
inline void SolidPicture(uint8_t* picture, int w, int h, uint8_t colour) {
  for (int plane = 0; plane < 4; plane++) std::memset(picture + plane * w * h, colour >> plane & 1 ? 0xFF : 0, w * h);
  std::memset(picture + 4 * w * h, 0, w * h);
}

// The colour of the StreetBuffer under screen pixel x, y (sprites drawn
// into it are shifted by the fine scroll).
inline int StreetColourAt(int x, int y) {
  const int bx = x + (street.scroll_x & 15);
  int colour = 0;
  for (int plane = 0; plane < 4; plane++) {
    colour |= (StreetBuffer[plane * BUFFER_PLANE_BYTES + y * BUFFER_ROW_BYTES + bx / 8] >> (7 - bx % 8) & 1) << plane;
  }
  return colour;
}

// A map of plain street: no flags, no ledges.
inline void PlainLap() { std::memset(map_words, 0, sizeof map_words); }

inline pc::Config DiskConfig() {
  pc::Config config;
  std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", DISK1_DIR);
  return config;
}

// A ride on the generated data: the start-up without the intro, then
// frame after frame as the frame loop runs them.
class Ride {
 public:
  Ride() : machine_(DiskConfig()) {
    FreshLevel();
    street.frame_clocks = FRAME_CLOCKS_60HZ;
    SetUpStreetDisplay();
    LoadStreetData();
    SetTickPeriods(street.frame_clocks);
    InstallStreetHandlers();
    street.song_disabled = 0;
    street.song_playing = 1;
    const uint16_t page = street.back_page;
    street.back_page = 0;
    FillStatusStrip();
    street.back_page = PAGE_OFFSET;
    FillStatusStrip();
    street.back_page = page;
    FillSkyBothPages();
    street.scroll_prev = static_cast<int16_t>(street.scroll_x);
  }
  ~Ride() { RemoveHandlers(); }

  // Without traffic a car never lives past the frame it came in.
  void Frame() {
    RunStreetFrame();
    if (!traffic) street.car_active = 0;
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  // Lets the tick handler show the last frame presented.
  void Show() {
    RunUntil([] { return street.display_state == 0; });
    const uint64_t frame = pc::TheMachine().clock.frame;
    const uint64_t shown_from = frame * pc::FramePeriod() + pc::DisplayStartOffset();
    RunUntil([&] { return pc::Now() > shown_from; });
  }
  void Hold(uint8_t key) { KeyTable[key] = 0xFF; }
  void Release(uint8_t key) { KeyTable[key] = 0x00; }

  pc::Machine& machine() { return machine_.machine(); }

  bool traffic = true;

 private:
  pc::MachineScope machine_;
};

// The shown picture, colour numbers.
struct Screen {
  uint8_t pixels[200][320];
  Screen() { pc::ScanOut(pixels); }
};

}  // namespace streets::test

namespace streets::test {

// Every tile of the street one colour, so that only the sprites stand out.
inline void OneColourStreet(uint8_t colour) {
  for (int t = 0; t < TILE_COUNT; t++) {
    for (int k = 0; k < 4; k++) std::memset(tile_data + TILE_BYTES * t + 16 * k, colour >> k & 1 ? 0xFF : 0, 16);
  }
}

// How many pixels of the shown picture have the colour.
inline int CountColour(const Screen& screen, uint8_t colour) {
  int n = 0;
  for (const auto& row : screen.pixels) {
    for (uint8_t pixel : row) n += pixel == colour;
  }
  return n;
}

// A plain jump at step 20 (the falling picture, its top at y, 7 px down
// in the next frame) over the car coming on from behind in `lane`, its
// top at `car_top`.
inline void FallingOverTheCar(int16_t y, uint8_t lane, int16_t car_top) {
  const PictureEntry& car = street.car_pictures[0];
  street.jump_request = JUMP_PLAIN;
  street.jump_frame = 20;
  street.rider_picture = 14;
  street.rider_sprite.y = street.wheel_sprite.y = y;
  street.car_active = 1;
  street.car_lane = lane;
  street.car_sprite = SpriteRecord{car_top, 100, car.w, car.h, car.buffer, car.mask_off};
  street.car_dir = 1;
  street.car_halted = 0;
  street.car_speed = 4;
}

}  // namespace streets::test
