/*
 * Moves, draws and collides the one traffic car and the rival, and counts both racers' route
 * segments until the finish. The car lives in screen pixels, while the rival's x is worked out
 * anew in MoveRival from the distance between the two racers. DrawRival then decides whether the
 * rival is on view, and CollideRival and RouteFinishTests go by that flag, so they depend on a
 * draw having set it. A collision shifts the street as well as the sprite.
 */
#include "streets/traffic.h"

#include "common/random.h"
#include "streets/rider.h"
#include "streets/street_display.h"
#include "streets/street_map.h"
#include "streets/street_program.h"
#include "streets/street_state.h"

namespace streets {

namespace {

constexpr int16_t CAR_GONE_RIGHT = 320;
constexpr int16_t CAR_GONE_LEFT = -96;
constexpr int16_t RIVAL_HIDDEN_LEFT = -95;
constexpr int16_t RIVAL_HIDDEN_RIGHT = 320;
// The entry places lie just inside the hidden limits, so a rival put there counts as on view.
constexpr int16_t RIVAL_ENTER_LEFT = -93;
constexpr int16_t RIVAL_ENTER_RIGHT = 318;
constexpr int16_t RIVAL_ENTER_SPLIT = 110;
constexpr int16_t RIVAL_X_AT_EVEN = 132;  // the rival's x when both have come as far
constexpr int16_t PASSED_RIVAL_X = 120;
constexpr int16_t CAR_SPAN = 68;
constexpr int16_t CAR_SPAN_LANDING = 56;
constexpr int16_t PUSH = 16;

uint16_t SpanAt(int16_t a, int16_t b, int16_t d) { return TestSpanOverlap(a, b, d); }

bool RivalFinished() { return street.rival_segments >= ROUTE_SEGMENTS; }

// The rival's lap position stays within the lap both ways.
void MoveRivalPosition(int16_t pixels) {
  int position = street.rival_position + pixels;
  while (position >= LAP_LENGTH) {
    position -= LAP_LENGTH;
    street.rival_laps++;
  }
  while (position < 0) {
    position += LAP_LENGTH;
    street.rival_laps--;
  }
  street.rival_position = static_cast<uint16_t>(position);
}

int16_t RiderBottom() { return static_cast<int16_t>(street.rider_sprite.y + RiderPictureHeight(street.rider_picture)); }

bool CarFromBehind() { return street.car_dir > 0; }

bool HitsWall(uint16_t word) { return (MapFlags(word) & (MAP_WALL | MAP_BLOCK)) != 0; }

// Only far-lane cars meet walls. A car from behind is probed ahead of its x and becomes a halted
// car with direction -1, so later calls probe it at its x, like an oncoming one.
void CarWallTest() {
  if (street.car_lane != 0) return;
  SpriteRecord& car = street.car_sprite;
  if (!CarFromBehind()) {
    if (HitsWall(ReadMapWordAt(car.x))) {
      street.car_halted = 1;
      car.x = static_cast<int16_t>(car.x + PUSH);
    }
  } else if (HitsWall(ReadMapWordAt(static_cast<int16_t>(car.x + 32 + 2 * car.w)))) {
    street.car_halted = 1;
    street.car_dir = -1;
    car.x = static_cast<int16_t>(car.x - PUSH);
  }
}

// One racer's segment count; true when it has just reached the route's end.
bool CountSegment(int16_t& progress, uint16_t& base, uint16_t& segments) {
  if (progress < SEGMENT_LENGTH) return false;
  progress = static_cast<int16_t>(progress - SEGMENT_LENGTH);
  base = static_cast<uint16_t>(base + SEGMENT_LENGTH);
  segments++;
  return segments >= ROUTE_SEGMENTS;
}

}  // namespace

const int16_t traffic_lane_y[2] = {FAR_TRAFFIC_Y, NEAR_TRAFFIC_Y};

// Nonzero when a and b are at most d apart, in either order: 104 and 172 touch at d = 68, 173 does
// not.
uint16_t TestSpanOverlap(int16_t a, int16_t b, int16_t d) {
  if (a <= b) return a + d >= b ? 0xFFFF : 0;
  return b + d >= a ? 0xFFFF : 0;
}

void SpawnTrafficCar() {
  if (street.car_active) return;
  if (NextRandom() % 16 >= 8) return;
  const uint8_t lane = NextRandom() % 2;
  // The near lane is shared with the rival, so a car comes there only while the rival is off
  // screen and on the rider's lap.
  if (lane == 1) {
    const int16_t rival_x = street.rival_sprite.x;
    if (street.rival_laps != street.rider_laps) return;
    if (!(rival_x <= RIVAL_HIDDEN_LEFT || rival_x >= RIVAL_HIDDEN_RIGHT)) return;
  }
  SpriteRecord& car = street.car_sprite;
  street.car_lane = lane;
  car.y = static_cast<int16_t>(traffic_lane_y[lane] + 4);
  car.x = CAR_START_BEHIND_X;
  const uint16_t type = NextRandom() % 4;
  const PictureEntry& picture = street.car_pictures[type];
  car.w = picture.w;
  car.h = picture.h;
  car.seg = picture.buffer;
  car.mask_off = picture.mask_off;
  street.car_dir = 1;
  // Types 0 and 1 are oncoming; 2 and 3 keep the start from behind.
  if (type < 2) {
    street.car_dir = -1;
    car.x = CAR_START_ONCOMING_X;
  }
  street.car_active = 1;
  street.car_speed = CAR_SPEED;
}

void MoveTrafficCar() {
  if (!street.car_active) return;
  SpriteRecord& car = street.car_sprite;
  // A halted car stands on the street, so it drifts left at the rider's speed. An oncoming one
  // adds its own: 4 + 13 = 17 pixels.
  if (street.car_halted) {
    car.x = static_cast<int16_t>(car.x - street.rider_speed);
  } else if (CarFromBehind()) {
    car.x = static_cast<int16_t>(car.x + street.car_speed);
  } else {
    car.x = static_cast<int16_t>(car.x - (street.car_speed + street.rider_speed));
  }
  if (car.x > CAR_GONE_RIGHT || car.x < CAR_GONE_LEFT) {
    street.car_active = 0;
    // SpawnTrafficCar does not reset this flag; left set, the next car would come in already
    // halted.
    street.car_halted = 0;
  }
}

void DrawTrafficCar() {
  if (street.car_active) BlitMaskedToStreet(street.car_sprite);
}

void CollideTrafficCar() {
  if (!street.car_active) return;
  SpriteRecord& car = street.car_sprite;
  const int16_t rider_x = street.rider_sprite.x;
  const int16_t behind = static_cast<int16_t>(rider_x - 16);
  const bool rider_tested = !street.on_ledge || street.jump_state == JUMP_DOWN;
  const int16_t span = street.landed_flag ? CAR_SPAN_LANDING : CAR_SPAN;
  if (rider_tested && SpanAt(behind, car.x, span)) {
    if (street.jump_state != JUMP_NONE) {
      // A jump down from the ledge lands in the far lane, so the lane must be set before it is
      // compared with the car's.
      if (street.jump_state == JUMP_DOWN) street.rider_lane = 0;
      if (street.rider_lane == street.car_lane && RiderBottom() - 8 >= car.y) {
        // Off the roof: a street jump from step 4.
        street.jump_frame = 4;
        street.on_ledge = 0;
        street.jump_state = JUMP_PLAIN;
        street.jump_request = JUMP_PLAIN;
      }
    } else if (street.rider_lane == street.car_lane) {
      if (CarFromBehind()) {
        street.rider_speed = static_cast<int16_t>(street.rider_speed + 2);
        street.car_halted = 1;
        street.car_dir = -1;
        car.x = static_cast<int16_t>(car.x - PUSH);
      } else if (rider_x > car.x) {
        // Each pass widens the gap by 16 until it exceeds 56. With the rider at 120 (behind = 104)
        // and the car at 90, the car goes to 74, 58 and 42, where the gap is 62.
        do {
          car.x = static_cast<int16_t>(car.x - PUSH);
          MoveStreetForward(PUSH);
        } while (SpanAt(behind, car.x, CAR_SPAN_LANDING));
      } else {
        street.rider_speed = 0;
        street.car_halted = 1;
        do {
          car.x = static_cast<int16_t>(car.x + PUSH);
          // With scroll_x at 16 or less only the car is moved.
          if (street.scroll_x > PUSH) MoveStreetBack(PUSH);
        } while (SpanAt(behind, car.x, CAR_SPAN_LANDING));
        street.bump_timer = 1;
      }
      return;
    }
  }
  CarWallTest();
}

void MoveRival() {
  street.rival_progress = static_cast<int16_t>(street.rival_progress + street.rival_speed);
  MoveRivalPosition(street.rival_speed);
  const uint16_t rival_distance = static_cast<uint16_t>(street.rival_progress + street.rival_progress_base);
  const uint16_t rider_distance = static_cast<uint16_t>(street.rider_progress + street.rider_progress_base);
  // Level racers put the rival at 132; the starting 196 against 132 gives x = 196.
  street.rival_sprite.x = static_cast<int16_t>(rival_distance - rider_distance + RIVAL_X_AT_EVEN);
  if (RivalFinished()) {
    street.rival_speed = 0;
  } else if (street.rival_speed < RIVAL_TOP_SPEED) {
    street.rival_speed++;
  } else if (street.rival_speed > RIVAL_TOP_SPEED) {
    street.rival_speed--;
  }
}

void DrawRival() {
  SpriteRecord& rival = street.rival_sprite;
  if (rival.x <= RIVAL_HIDDEN_LEFT || rival.x >= RIVAL_HIDDEN_RIGHT || (street.car_active && street.car_lane == 1)) {
    street.rival_visible = 0;
    return;
  }
  if (!street.rival_visible) {
    // Back into view only at a screen edge.
    const int16_t enter = rival.x <= RIVAL_ENTER_SPLIT ? RIVAL_ENTER_LEFT : RIVAL_ENTER_RIGHT;
    // The shift goes into progress and lap position too, or the next MoveRival would put the rival
    // back mid-screen. Covered by a car at x = 50, it re-enters at -93 and loses 143 pixels of
    // distance.
    const int16_t shift = static_cast<int16_t>(rival.x - enter);
    street.rival_progress = static_cast<int16_t>(street.rival_progress - shift);
    MoveRivalPosition(static_cast<int16_t>(-shift));
    rival.x = enter;
    street.rival_visible = 1;
  }
  BlitMaskedToStreet(rival);
}

void CollideRival() {
  if (street.on_ledge || !street.rival_visible) return;
  SpriteRecord& rival = street.rival_sprite;
  const int16_t rider_x = street.rider_sprite.x;
  // Measured from rider_x - 8, this reaches a rival up to 56 pixels ahead of the rider or 80
  // behind.
  const int16_t span = rider_x <= rival.x ? 64 : 72;
  if (!TestSpanOverlap(static_cast<int16_t>(rider_x - 8), rival.x, span)) return;
  if (street.rider_lane != 1) return;
  if (street.jump_state != JUMP_NONE) {
    if (RiderBottom() - 8 >= rival.y) street.jump_frame = 4;
    return;
  }
  if (rider_x >= rival.x) {
    street.rider_speed = static_cast<int16_t>(street.rider_speed + 4);
    street.rival_speed--;
    rival.x = static_cast<int16_t>(rival.x - PUSH);
    MoveRivalPosition(-PUSH);
    street.rival_progress = static_cast<int16_t>(street.rival_progress - PUSH);
    MoveStreetForward(PUSH);
    return;
  }
  rival.x = static_cast<int16_t>(rival.x + PUSH);
  // Must read the rider's speed before it is zeroed below. Only x is pushed here, not
  // rival_progress, so the next MoveRival works x out afresh.
  street.rival_speed = static_cast<int16_t>(street.rider_speed + 1);
  if (RivalFinished()) ExitRouteFinished();
  MoveStreetBack(PUSH);
  street.rider_speed = 0;
  street.bump_timer = 1;
}

void RouteFinishTests() {
  // With the finished rival on view, the route ends when the rider draws past it, and no segments
  // are counted. Off view, the rider's own count can still end it.
  if (RivalFinished() && street.rival_visible) {
    if (street.rival_sprite.x <= PASSED_RIVAL_X) ExitRouteFinished();
    return;
  }
  // The rider is counted first, so if both arrive in the same call the exit is made with
  // race_result not yet cleared by the rival.
  if (CountSegment(street.rider_progress, street.rider_progress_base, street.rider_segments)) {
    ExitRouteFinished();
  }
  if (CountSegment(street.rival_progress, street.rival_progress_base, street.rival_segments)) {
    street.rival_speed = 0;
    street.race_result = 0;
  }
}

}  // namespace streets
