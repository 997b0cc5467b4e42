/*
 * Moves the rider one frame at a time through riding, lane changes, street jumps and jumps from a
 * ledge. UpdateRiderJump picks the path from on_ledge and jump_state. A street jump counts in
 * jump_frame and moves wheel_sprite.y, which the rider copies; a ledge jump counts in drop_frame
 * and moves rider_sprite.y directly. Lane changes run separately: a Start function checks for
 * obstacles and sets the direction, then StepLaneChange moves the wheel on each call. Landings
 * clear both jump_state and jump_request, since a request left standing would go on blocking lane
 * changes.
 */
#include "streets/rider.h"

#include "streets/rider_street.h"
#include "streets/street_display.h"
#include "streets/street_map.h"
#include "streets/traffic.h"

namespace streets {

namespace {

constexpr uint16_t RISING = 13;
constexpr uint16_t FALLING = 14;
constexpr uint16_t LANDING = 12;
constexpr uint16_t LEDGE_RIDING = 4;  // pictures 4-7
constexpr uint16_t LYING_WHEEL_STEP_STREET = 12;
constexpr uint16_t LYING_WHEEL_STEP_LEDGE = 8;
constexpr int16_t LANE_CHANGE_CAR_SPAN = 56;
constexpr int16_t LANE_CHANGE_RIVAL_SPAN = 52;
// A jump from a ledge lands at the height byte - 10; a byte below 10 would
// put the rider above the street buffer, so it marks no ledge and the jump
// goes on towards the far lane.
constexpr uint8_t LOWEST_LEDGE_HEIGHT = 10;

int16_t Ground() { return street.rider_lane == 0 ? FAR_LANE_Y : NEAR_LANE_Y; }

void EndJump() {
  street.jump_state = JUMP_NONE;
  street.jump_request = JUMP_NONE;
  street.jump_frame = 0;
}

void DrawLyingWheel(int16_t y) {
  street.lying_wheel_sprite.x = WHEEL_X;
  street.lying_wheel_sprite.y = y;
  BlitRiderToStreet(street.lying_wheel_sprite);
}

void DrawJumpingRider() { BlitRiderPicture(street.rider_sprite, street.rider_pictures[street.rider_picture]); }

// Kinds 1 and 2 from the street, one step of jump_arc a frame.
void StreetJump() {
  const JumpStep s = jump_arc[street.jump_frame < JUMP_ARC_STEPS ? street.jump_frame : JUMP_ARC_STEPS - 1];
  SpriteRecord& rider = street.rider_sprite;
  const int16_t ground = Ground();
  // Tested before anything moves, with the y of the previous frame. In the far lane (139) at y
  // 108, the 36-row landing picture and a step of 12 give 36 + 108 + 12 - 16 = 140, so the rider
  // lands at 129.
  if (RiderPictureHeight(s.picture) + rider.y + s.dy - 16 > ground) {
    rider.y = static_cast<int16_t>(ground - 10);
    street.rider_picture = LANDING;
    rider.x = WHEEL_X + 8;
    EndJump();
    // Set before the collision test, which uses a narrower span in a landing frame; the jump is
    // already over, so the rider counts as being on the ground.
    street.landed_flag = 1;
    CollideTrafficCar();
    return;
  }
  street.wheel_sprite.y = static_cast<int16_t>(street.wheel_sprite.y + s.dy);
  street.rider_picture = s.picture;
  // Ledges count only from the top of the arc onwards, so a rising rider passes them. With a
  // 32-row picture at y 41 the limit is 41 + 32 - 4 = 69: a ledge at row 72 catches him and puts
  // him at 58, while a column of height 0 does not.
  if (street.jump_state == JUMP_UP && street.jump_frame >= 12) {
    const int16_t v = LedgeHeight(ReadMapWordAhead(rider.x));
    if (v >= rider.y + RiderPictureHeight(s.picture) - 4) {
      rider.y = static_cast<int16_t>(v - 14);
      street.on_ledge = 1;
      EndJump();
      PoseRiderOnLedge();
      return;
    }
  }
  // Drawn before the rider, who covers the part they share.
  if (street.jump_frame == LYING_WHEEL_STEP_STREET) {
    DrawLyingWheel(static_cast<int16_t>(street.wheel_sprite.y + 16));
  }
  rider.x = WHEEL_X + 8;
  rider.y = street.wheel_sprite.y;
  DrawJumpingRider();
  street.jump_frame++;
  // Ends a jump that has used up its steps without meeting the landing test.
  if (street.jump_frame > LAST_ARC_STEP) EndJump();
}

// Returns the rider to the street in the far lane, whichever way the ledge jump ended. His own y
// is left as the caller set it; only the wheel goes to the lane row.
void LeaveLedge() {
  street.wheel_sprite.y = FAR_LANE_Y;
  street.rider_sprite.x = WHEEL_X + 8;
  street.on_ledge = 0;
  street.rider_lane = 0;
  street.drop_frame = 0;
  street.jump_state = JUMP_NONE;
  street.jump_request = JUMP_NONE;
}

// Kinds 1, 2 and 3 from a ledge, one step of drop_arc a frame.
void JumpFromLedge() {
  const JumpStep s = drop_arc[street.drop_frame < DROP_ARC_STEPS ? street.drop_frame : DROP_ARC_STEPS - 1];
  SpriteRecord& rider = street.rider_sprite;
  if (street.jump_state == JUMP_DOWN) {
    street.rider_lane = 0;
    // From y 120 the next step of 16 gives 32 + 16 + 120 - 16 = 152, past row 139, so he lands at
    // 131.
    if (RiderPictureHeight(s.picture) + s.dy + rider.y - 16 > FAR_LANE_Y) {
      rider.y = FAR_LANE_Y - 8;
      street.rider_picture = LANDING;
      rider.x = WHEEL_X + 8;
      street.jump_state = JUMP_NONE;
      street.jump_request = JUMP_NONE;
      street.drop_frame = 0;
      street.landed_flag = 1;
      CollideTrafficCar();
      LeaveLedge();
      return;
    }
  }
  street.rider_picture = s.picture;
  rider.y = static_cast<int16_t>(rider.y + s.dy);
  // The rise can exceed the room above: from y 58 the steps reach 0 at the seventh, and the eighth
  // would go to -1, outside the street buffer.
  if (rider.y < 0) rider.y = 0;
  if (street.jump_state != JUMP_DOWN && street.drop_frame >= 8) {
    const uint8_t v = LedgeHeight(ReadMapWordAt(static_cast<int16_t>(rider.x + 48)));
    // Lands once the picture's bottom is more than 4 rows below the ledge top: for row 72 and 32
    // rows, from y 45 on. on_ledge stays set, and PoseRiderOnLedge then settles the final y.
    if (v >= LOWEST_LEDGE_HEIGHT && v + 4 < rider.y + RiderPictureHeight(s.picture)) {
      rider.y = static_cast<int16_t>(v - 10);
      street.jump_state = JUMP_NONE;
      street.jump_request = JUMP_NONE;
      street.drop_frame = 0;
      PoseRiderOnLedge();
      return;
    }
  }
  if (street.drop_frame == LYING_WHEEL_STEP_LEDGE) DrawLyingWheel(static_cast<int16_t>(rider.y + 16));
  DrawJumpingRider();
  street.drop_frame++;
  // No ledge was met, so the jump ends in the street.
  if (rider.y >= FAR_LANE_Y || street.drop_frame > LAST_ARC_STEP) LeaveLedge();
}

}  // namespace

// The first twelve steps add up to 98 rows, taking the wheel from 139 to 41 in the far lane. The
// landing test in StreetJump, not the sum of the table, decides where the fall ends.
const JumpStep jump_arc[JUMP_ARC_STEPS] = {
    {RISING, -43}, {RISING, -10}, {RISING, -9},  {RISING, -8},  {RISING, -7},  {RISING, -6},  {RISING, -5},
    {RISING, -4},  {RISING, -3},  {RISING, -2},  {RISING, -1},  {RISING, 0},   {0, 0},        {FALLING, 1},
    {FALLING, 1},  {FALLING, 2},  {FALLING, 3},  {FALLING, 4},  {FALLING, 5},  {FALLING, 6},  {FALLING, 7},
    {FALLING, 8},  {FALLING, 9},  {FALLING, 10}, {FALLING, 11}, {LANDING, 12}, {LANDING, 12},
};

const JumpStep drop_arc[DROP_ARC_STEPS] = {
    {RISING, -31}, {RISING, -7},  {RISING, -6},  {RISING, -5},  {RISING, -4},  {RISING, -3},  {RISING, -2},
    {RISING, -1},  {0, 0},        {FALLING, 1},  {FALLING, 2},  {FALLING, 3},  {FALLING, 4},  {FALLING, 5},
    {FALLING, 6},  {FALLING, 7},  {FALLING, 8},  {FALLING, 9},  {FALLING, 10}, {FALLING, 11}, {FALLING, 12},
    {FALLING, 13}, {FALLING, 14}, {FALLING, 15}, {FALLING, 16}, {FALLING, 17}, {FALLING, 18}, {FALLING, 19},
};

// Each list adds up to 19 rows, with a small move the other way at both ends: from 156 the wheel
// goes up to 137, from 139 down to 158.
const int16_t lane_steps_down[LANE_CHANGE_STEPS] = {-1, 2, 4, 6, 4, 3, 2, -1};
const int16_t lane_steps_up[LANE_CHANGE_STEPS] = {1, -2, -4, -6, -4, -3, -2, 1};

// A picture number outside the table counts as height 0 instead of reading past the array.
int16_t RiderPictureHeight(uint16_t p) {
  return p < RIDER_PICTURES ? static_cast<int16_t>(street.rider_pictures[p].h) : 0;
}

void BlitRiderPicture(SpriteRecord& sprite, const PictureEntry& picture) {
  sprite.w = picture.w;
  sprite.h = picture.h;
  sprite.seg = picture.buffer;
  sprite.mask_off = picture.mask_off;
  BlitRiderToStreet(sprite);
}

void SlowRider() {
  if (street.jump_state == JUMP_NONE && street.rider_speed > MIN_RIDE_SPEED) street.rider_speed--;
}

void SpeedUpRider() {
  if (street.jump_state != JUMP_NONE) {
    // A rider standing still in the air gets 4 at once, whatever the step; otherwise speed can be
    // gained only in steps 0 to 4 of a street jump. Ledge jumps advance drop_frame, so that limit
    // does not follow their progress.
    if (street.rider_speed <= 0) {
      street.rider_speed = static_cast<int16_t>(street.rider_speed + 4);
      return;
    }
    if (street.jump_frame > 4) return;
  }
  const int16_t cap = street.boost_state == 1 ? BOOST_SPEED_CAP : SPEED_CAP;
  if (street.rider_speed < cap) street.rider_speed++;
}

void StartLaneChangeNear() {
  if (street.lane_change_dir != 0 || street.rider_lane == 1 || street.jump_request != JUMP_NONE) return;
  const int16_t rider_x = street.rider_sprite.x;
  // The span starts 16 left of the rider: at x 128 a near-lane car from x 56 to 168 refuses the
  // change.
  if (street.car_active && street.car_lane == 1 &&
      TestSpanOverlap(static_cast<int16_t>(rider_x - 16), street.car_sprite.x, LANE_CHANGE_CAR_SPAN)) {
    return;
  }
  // Tested whether or not the rival is shown; at rider x 128 it refuses from x 76 to 180.
  if (TestSpanOverlap(rider_x, street.rival_sprite.x, LANE_CHANGE_RIVAL_SPAN)) return;
  street.lane_change_dir = -1;
  // The target lane counts from the first frame, before the wheel has moved.
  street.rider_lane = 1;
  street.lane_change_step = 0;
}

void StartLaneChangeFar() {
  if (street.lane_change_dir != 0 || street.rider_lane == 0 || street.jump_request != JUMP_NONE) return;
  const int16_t rider_x = street.rider_sprite.x;
  // A block ahead refuses only this direction. The rival is not tested here, unlike in
  // StartLaneChangeNear.
  if (MapFlags(ReadMapWordAhead(rider_x)) & MAP_BLOCK) return;
  if (street.car_active && street.car_lane == 0 &&
      TestSpanOverlap(static_cast<int16_t>(rider_x - 16), street.car_sprite.x, LANE_CHANGE_CAR_SPAN)) {
    return;
  }
  street.lane_change_dir = 1;
  street.rider_lane = 0;
  street.lane_change_step = 0;
}

void StepLaneChange() {
  if (street.lane_change_dir == 0) return;
  if (street.lane_change_step < LANE_CHANGE_STEPS) {
    street.lane_change_step++;
    const int16_t* steps = street.lane_change_dir > 0 ? lane_steps_up : lane_steps_down;
    street.wheel_sprite.y = static_cast<int16_t>(street.wheel_sprite.y + steps[street.lane_change_step - 1]);
    return;
  }
  // Reached on the ninth call. The direction stays set until then, so no other change can start in
  // between.
  street.rider_lane = street.lane_change_dir > 0 ? 0 : 1;
  street.lane_change_dir = 0;
}

void UpdateRiderJump() {
  RouteFinishTests();
  // Tested first because jump_state alone does not tell which arc applies: on a ledge it means
  // drop_arc, in the street jump_arc.
  if (street.on_ledge) {
    if (street.jump_state == JUMP_NONE) {
      PoseHoldOnLedge();
      PoseRiderOnLedge();
    } else {
      JumpFromLedge();
    }
    return;
  }
  if (street.jump_state == JUMP_NONE) {
    AdvanceWheelFrame();
    ChooseHoldPose();
    UpdateRiderPose();
    return;
  }
  StreetJump();
}

void PoseHoldOnLedge() {
  if (jump_button_held == 0) return;
  street.hold_picture = 0;
  street.hold_sprite.x = street.rider_sprite.x;
}

void PoseRiderOnLedge() {
  street.rider_frame = (street.rider_frame + 1) % 4;
  SpriteRecord& rider = street.rider_sprite;
  if (jump_button_held == 0) {
    street.rider_picture = LEDGE_RIDING + street.rider_frame;
    const int16_t v = LedgeHeight(ReadMapWordAt(static_cast<int16_t>(rider.x + 32)));
    // Follows the ledge top, row 72 giving y 58. Where the height is 34 or less, as in a gap of
    // height 0, the rider keeps his y.
    if (v - 14 > 20) rider.y = static_cast<int16_t>(v - 14);
    return;
  }
  // With the button held, pictures 0-3 replace 4-7 and sit 19 rows higher: 72 - 33 = 39 instead of
  // 58.
  street.rider_picture = street.rider_frame;
  const int16_t v = LedgeHeight(ReadMapWordAhead(rider.x));
  if (v - 33 > 20) {
    rider.y = static_cast<int16_t>(v - 33);
  } else {
    rider.y = static_cast<int16_t>(rider.y - 19);
    if (rider.y < 0) rider.y = 0;  // stays inside the street buffer
  }
}

}  // namespace streets
