/*
 * Turns the scroll position into map words, moves that position round the lap, and runs the one
 * goody on the street. The moves change scroll_x, the progress and the lap count in the shared
 * street state, while the goody follows scroll_delta, which has to be set before UpdateGoody runs.
 * A goody enters at a flagged column on the right edge and ends by being caught or by leaving at
 * either side.
 */
#include "streets/street_map.h"

#include "streets/street_display.h"
#include "streets/street_state.h"

namespace streets {

namespace {

constexpr int16_t GOODY_Y = 96;
constexpr int16_t PICKUP_LEFT = 48;  // rider x from goody x - 48 ...
constexpr int16_t PICKUP_RIGHT = 4;  // ... to goody x + 4
constexpr int16_t PICKUP_TOP_Y = 56;
constexpr int16_t PICKUP_BOTTOM_Y = 112;
constexpr int16_t SCREEN_RIGHT = 320;
constexpr int16_t GOODY_GONE_LEFT = -16;

// Goody picture by kind: boost 2, shield 0, repair 1.
constexpr uint16_t GOODY_PICTURE[4] = {0, 2, 0, 1};

void DrawGoody() {
  SpriteRecord& sprite = street.goody_sprite;
  sprite.y = GOODY_Y;
  sprite.seg = goody_picture_buffers[GOODY_PICTURE[street.goody_kind & 3]];
  BlitMaskedToStreet(sprite);
}

void CatchGoody() {
  street.goody_active = 0;
  switch (street.goody_kind) {
    case GOODY_BOOST:
      street.boost_state = 1;
      street.boost_timer = GOODY_FRAMES;
      break;
    case GOODY_SHIELD:
      street.shield_state = 1;
      street.shield_timer = GOODY_FRAMES;
      break;
    case GOODY_REPAIR:
      if (street.strike_total != 0) street.strike_total--;
      break;
  }
}

}  // namespace

uint16_t ReadMapWordAt(int16_t x) {
  // The sum can leave the lap at both ends. Scroll 3190 with x 20 gives 3210, which is pixel 10
  // and word 0. Scroll 10 with x -40 gives -30, and as % keeps the sign the lap is added: 3170
  // lies in word 198.
  int p = (street.scroll_x + x) % LAP_LENGTH;
  if (p < 0) p += LAP_LENGTH;
  return map_words[p / 16];
}

uint16_t ReadMapWordAhead(int16_t x) { return ReadMapWordAt(static_cast<int16_t>(x + 16)); }

void MoveStreetForward(uint16_t pixels) {
  street.scroll_x = static_cast<uint16_t>(street.scroll_x + pixels);
  street.rider_progress = static_cast<int16_t>(street.rider_progress + pixels);
  if (street.scroll_x >= LAP_LENGTH) {
    street.scroll_x = static_cast<uint16_t>(street.scroll_x - LAP_LENGTH);
    street.rider_laps++;
  }
}

bool MoveStreetBack(uint16_t pixels) {
  street.rider_progress = static_cast<int16_t>(street.rider_progress - pixels);
  const bool past_start = street.scroll_x < pixels;
  street.scroll_x = past_start ? 0 : static_cast<uint16_t>(street.scroll_x - pixels);
  return past_start;
}

void AdvanceScroll() { MoveStreetForward(static_cast<uint16_t>(street.rider_speed)); }

int16_t StreetAdvance() {
  int16_t advance = street.scroll_delta;
  // A lap wrap shows as a large negative step: from 3190 to 2 is -3188, and adding 3200 gives the
  // true 12. Small steps back stay negative.
  if (advance < -LAP_LENGTH / 2) advance = static_cast<int16_t>(advance + LAP_LENGTH);
  return advance;
}

void UpdateGoody() {
  SpriteRecord& goody = street.goody_sprite;
  if (!street.goody_active) {
    // This is the start of a map column: scroll 5 gives 315, and 5 + 315 = 320 is the first pixel
    // of word 20.
    street.goody_spawn_x = static_cast<int16_t>(SCREEN_RIGHT - (street.scroll_x % 16));
    if ((ReadMapWordAt(street.goody_spawn_x) & MAP_GOODY) == 0) return;
    street.goody_kind = (street.goody_kind + 1) % 4;
    if (street.goody_kind == GOODY_NONE) return;
    goody.x = street.goody_spawn_x;
    street.goody_active = 1;
    DrawGoody();
    return;
  }
  const int16_t rider_x = street.rider_sprite.x;
  const int16_t rider_y = street.rider_sprite.y;
  if (street.rider_lane == 0 && goody.x - PICKUP_LEFT <= rider_x && rider_x <= goody.x + PICKUP_RIGHT &&
      PICKUP_TOP_Y <= rider_y && rider_y <= PICKUP_BOTTOM_Y) {
    CatchGoody();
    return;
  }
  goody.x = static_cast<int16_t>(goody.x - StreetAdvance());
  if (goody.x >= SCREEN_RIGHT || goody.x <= GOODY_GONE_LEFT) {
    street.goody_active = 0;
    return;
  }
  DrawGoody();
}

}  // namespace streets
