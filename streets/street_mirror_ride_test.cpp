// The pairs of the ride seen through the frame loop and on the shown
// page: lane changes up and down, steering left and right by key and by
// stick, the car under or over the rider by lane, and the slides both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "common/handlers.h"
#include "common/joystick.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::Ride;
using test::Screen;
using test::SolidPicture;

constexpr uint8_t STREET_COLOUR = 14;
constexpr uint8_t RIDER_COLOUR = 9;
constexpr uint8_t WHEEL_COLOUR = 10;
constexpr uint8_t CAR_COLOUR = 13;

// An empty plain street with the rival far ahead; the rider and his
// wheel drawn solid in colours of their own.
void QuietRide(Ride& ride) {
  ride.traffic = false;
  test::PlainLap();
  test::OneColourStreet(STREET_COLOUR);
  street.rival_progress_base = 1000;
  for (int p = 0; p < RIDER_PICTURES; p++) {
    const PictureEntry& e = street.rider_pictures[p];
    SolidPicture(e.buffer, e.w, e.h, RIDER_COLOUR);
  }
  for (int p = 0; p < 4; p++) {
    const PictureEntry& e = street.wheel_pictures[p];
    SolidPicture(e.buffer, e.w, e.h, WHEEL_COLOUR);
  }
}

// The first street row in screen column x that shows the colour; -1 for none.
int TopRow(const Screen& screen, int x, uint8_t colour) {
  for (int y = 32; y < 176; y++) {
    if (screen.pixels[y][x] == colour) return y;
  }
  return -1;
}

// The frame in which Up or Down is held starts the change; the wheel moves
// in the next eight and is back on its lane's y in the ninth. The rider
// stands 16 above the wheel as it was when he was posed.
TEST(MirrorRide, ALaneChangeOnScreenFrameByFrameEitherWay) {
  struct Case {
    const char* name;
    uint8_t key;
    std::vector<std::pair<int, int>> tops;  // wheel, rider, from the frame of the key on
  };
  const Case cases[] = {
      {"up",
       SCAN_UP,
       {{156, 140},
        {157, 141},
        {155, 139},
        {151, 135},
        {145, 129},
        {141, 125},
        {138, 122},
        {136, 120},
        {137, 121},
        {139, 121},
        {139, 123}}},
      {"down",
       SCAN_DOWN,
       {{139, 123},
        {138, 122},
        {140, 124},
        {144, 128},
        {150, 134},
        {154, 138},
        {157, 141},
        {159, 143},
        {158, 142},
        {156, 142},
        {156, 140}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ride ride;
    QuietRide(ride);
    if (c.key == SCAN_DOWN) {
      ride.Hold(SCAN_UP);
      ride.Frames(12);
      ride.Release(SCAN_UP);
      ASSERT_EQ(street.lane_change_dir, 0);
      ASSERT_EQ(street.rider_lane, 0);
    }
    ride.Frame();
    ride.Hold(c.key);
    for (size_t f = 0; f < c.tops.size(); f++) {
      ride.Frame();
      ride.Release(c.key);
      ride.Show();
      const Screen screen;
      EXPECT_EQ(TopRow(screen, 122, WHEEL_COLOUR), c.tops[f].first) << "frame " << f;
      EXPECT_EQ(TopRow(screen, 130, RIDER_COLOUR), c.tops[f].second) << "frame " << f;
    }
  }
}

// Right speeds up by one a frame to 13, Left slows by one to 2, by key or
// by stick; the street moves by the speed of the frame.
TEST(MirrorRide, SteeringEitherWayByKeyOrStickFrameByFrame) {
  struct Case {
    const char* name;
    uint8_t key;  // 0: the stick
    int flag;
    int16_t speed;
    std::vector<int> moves;
  };
  const std::vector<int> faster = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13};
  const std::vector<int> slower = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 2};
  const Case cases[] = {
      {"Right key", SCAN_RIGHT, JOY_RIGHT, 2, faster},
      {"Right stick", 0, JOY_RIGHT, 2, faster},
      {"Left key", SCAN_LEFT, JOY_LEFT, 13, slower},
      {"Left stick", 0, JOY_LEFT, 13, slower},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ride ride;
    QuietRide(ride);
    ride.Frame();
    street.rider_speed = c.speed;
    if (c.key) {
      ride.Hold(c.key);
    } else {
      joy_flags[c.flag] = 1;
    }
    std::vector<int> moves;
    for (size_t f = 0; f < c.moves.size(); f++) {
      const uint16_t before = street.scroll_x;
      ride.Frame();
      moves.push_back(street.scroll_x - before);
    }
    EXPECT_EQ(moves, c.moves);
    joy_flags[c.flag] = 0;
  }
}

// One action a frame, the first held of Right, Down, Up, Left, even when
// it does nothing: Down in the near lane keeps Up and Left from acting.
// Upper case letters are arrow keys, lower case the stick.
constexpr const char* HELD_LETTERS = "RLUDrlud";
constexpr uint8_t HELD_KEYS[] = {SCAN_RIGHT, SCAN_LEFT, SCAN_UP, SCAN_DOWN};
constexpr int HELD_FLAGS[] = {JOY_RIGHT, JOY_LEFT, JOY_UP, JOY_DOWN};

TEST(MirrorRide, TheFirstHeldOfRightDownUpLeftActs) {
  struct Case {
    const char* held;
    uint8_t lane;
    int16_t speed;
    int8_t lane_change;
  };
  const Case cases[] = {
      {"RL", 1, 6, 0}, {"rl", 1, 6, 0}, {"RD", 0, 6, 0}, {"DU", 0, 5, -1}, {"du", 0, 5, -1}, {"DU", 1, 5, 0},
      {"dU", 1, 5, 0}, {"UL", 1, 5, 1}, {"ul", 1, 5, 1}, {"DL", 1, 5, 0},  {"UL", 0, 5, 0},  {"uL", 0, 5, 0},
      {"L", 1, 4, 0},  {"l", 0, 4, 0},  {"U", 1, 5, 1},  {"d", 0, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << " in lane " << int{c.lane});
    Ride ride;
    QuietRide(ride);
    ride.Frame();
    street.rider_lane = c.lane;
    street.wheel_sprite.y = c.lane ? NEAR_LANE_Y : FAR_LANE_Y;
    street.rider_speed = 5;
    for (const char* h = c.held; *h; h++) {
      const int i = static_cast<int>(std::strchr(HELD_LETTERS, *h) - HELD_LETTERS);
      if (i < 4) {
        ride.Hold(HELD_KEYS[i]);
      } else {
        joy_flags[HELD_FLAGS[i - 4]] = 1;
      }
    }
    ride.Frame();
    EXPECT_EQ(street.rider_speed, c.speed);
    EXPECT_EQ(street.lane_change_dir, c.lane_change);
    std::memset(joy_flags, 0, sizeof joy_flags);
  }
}

// With the jump button held the hold pose stands at x 128, 16 above the
// wheel, leaning right (picture 2) with Right, left (1) with Left, else
// upright (0); the rider stands 32 above the wheel, at x 120 with Left,
// else 136 with Right, else 128. With both held they lean apart. The
// rider's pictures show only their upper half here, so that the hold pose
// under them shows too.
TEST(MirrorRide, TheHoldPoseAndTheRiderLeanEitherWay) {
  struct Case {
    const char* held;  // as above
    uint8_t lane;
    uint16_t hold_picture;
    int rider_x;
  };
  const Case cases[] = {
      {"", 1, 0, 128},   {"L", 1, 1, 120},  {"R", 1, 2, 136}, {"l", 1, 1, 120}, {"r", 1, 2, 136},
      {"RL", 1, 2, 120}, {"rl", 1, 2, 120}, {"", 0, 0, 128},  {"L", 0, 1, 120}, {"R", 0, 2, 136},
  };
  const uint8_t hold_colours[3] = {4, 6, 13};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.held << "' in lane " << int{c.lane});
    Ride ride;
    QuietRide(ride);
    for (int p = 0; p < RIDER_PICTURES; p++) {
      const PictureEntry& e = street.rider_pictures[p];
      const int half = e.w * (e.h / 2);
      for (int k = 0; k < 4; k++) std::memset(e.buffer + k * e.w * e.h + half, 0, e.w * e.h - half);
      std::memset(e.buffer + e.mask_off + half, 0xFF, e.w * e.h - half);
    }
    for (int p = 0; p < 3; p++) {
      const PictureEntry& e = street.hold_pictures[p];
      SolidPicture(e.buffer, e.w, e.h, hold_colours[p]);
    }
    if (c.lane == 0) {
      ride.Hold(SCAN_UP);
      ride.Frames(12);
      ride.Release(SCAN_UP);
      ASSERT_EQ(street.lane_change_dir, 0);
    }
    ride.Hold(SCAN_SPACE);  // held: no press timed, so no jump
    for (const char* h = c.held; *h; h++) {
      const int i = static_cast<int>(std::strchr(HELD_LETTERS, *h) - HELD_LETTERS);
      if (i < 4) {
        ride.Hold(HELD_KEYS[i]);
      } else {
        joy_flags[HELD_FLAGS[i - 4]] = 1;
      }
    }
    ride.Frames(2);
    ASSERT_EQ(street.jump_state, JUMP_NONE);
    ride.Show();
    const Screen screen;
    const int wheel_y = c.lane ? 156 : 139;
    const uint8_t hold = hold_colours[c.hold_picture];
    EXPECT_EQ(TopRow(screen, 122, WHEEL_COLOUR), wheel_y);
    EXPECT_EQ(screen.pixels[wheel_y - 16][128], hold);
    EXPECT_EQ(screen.pixels[wheel_y - 1][143], hold);
    EXPECT_NE(screen.pixels[wheel_y - 16][127], hold);
    EXPECT_NE(screen.pixels[wheel_y - 16][144], hold);
    EXPECT_NE(screen.pixels[wheel_y - 17][128], hold);
    const int rider_row = wheel_y - 30;
    EXPECT_NE(screen.pixels[rider_row][c.rider_x - 1], RIDER_COLOUR);
    EXPECT_EQ(screen.pixels[rider_row][c.rider_x], RIDER_COLOUR);
    EXPECT_EQ(TopRow(screen, c.rider_x + 4, RIDER_COLOUR), wheel_y - 32);
    std::memset(joy_flags, 0, sizeof joy_flags);
  }
}

// In the near lane the car is drawn under the rider (the far lane has it
// over him): a rider coming down over a car from behind, not yet low
// enough to bounce on its roof (the car's top at 144).
TEST(MirrorRide, InTheNearLaneTheCarIsDrawnUnderTheRider) {
  Ride ride;
  QuietRide(ride);
  ride.Frame();
  ASSERT_EQ(street.rider_lane, 1);
  ride.traffic = true;
  const PictureEntry& car = street.car_pictures[0];
  SolidPicture(car.buffer, car.w, car.h, CAR_COLOUR);
  // Step 20 of the arc: the falling picture, 7 px down, its bottom at 149.
  const int16_t y = static_cast<int16_t>(142 - street.rider_pictures[14].h);
  test::FallingOverTheCar(y, 1, 144);
  ride.Frame();
  ASSERT_EQ(street.jump_state, JUMP_PLAIN);  // no bounce, no landing
  ASSERT_EQ(street.jump_frame, 21);
  ASSERT_EQ(street.rider_sprite.y, y + 7);
  ride.Show();
  const Screen screen;
  EXPECT_EQ(screen.pixels[146][136], RIDER_COLOUR);  // the rider over the car
  EXPECT_EQ(screen.pixels[150][136], CAR_COLOUR);    // the car below him
  EXPECT_EQ(screen.pixels[146][110], CAR_COLOUR);    // left of the rider
}

// ---- Slides: every position, taken by a stand-in handler ----

std::vector<std::pair<uint16_t, uint16_t>>* g_posts = nullptr;

void TakePost() {
  if (street.display_state == 1) {
    g_posts->push_back({street.display_start, street.display_pan});
    street.display_state = 0;
  }
}

// Each slide posts one position a frame, 2 pixels on from the one before:
// rightwards to page 1 and leftwards to page 0.
TEST(MirrorSlide, EverySlideMovesTwoPixelsAPositionEitherWay) {
  using Post = std::pair<uint16_t, uint16_t>;
  struct Case {
    const char* name;
    bool between;  // SlideBetweenPages, else SlideToBackPage
    uint16_t back_page, scroll_byte, pel_pan;
    int step;
    std::vector<Post> first;
    std::vector<Post> last;
    size_t positions;
  };
  const Case cases[] = {
      {"to page 1, pan 3", false, 42, 1, 3, 2, {{1, 4}, {1, 6}, {2, 0}}, {{41, 6}, {42, 0}}, 163},
      {"to page 1, pan 7", false, 42, 1, 7, 2, {{2, 0}, {2, 2}, {2, 4}}, {{41, 6}, {42, 0}}, 161},
      {"to page 0, pan 5", false, 0, 1, 5, -2, {{43, 6}, {43, 4}, {43, 2}, {43, 0}, {42, 6}}, {{2, 2}, {2, 0}}, 168},
      {"to page 0, pan 0", false, 0, 0, 0, -2, {{42, 0}, {41, 6}, {41, 4}}, {{2, 2}, {2, 0}}, 161},
      {"from page 0's picture", true, 0, 1, 3, 2, {{2, 0}, {2, 2}, {2, 4}}, {{41, 6}, {42, 0}}, 161},
      {"from page 1's picture", true, 42, 1, 3, -2, {{42, 0}, {41, 6}, {41, 4}}, {{0, 2}, {0, 0}}, 169},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::MachineScope machine;
    test::FreshLevel();
    std::vector<Post> posts;
    g_posts = &posts;
    pc::SetVector(0x1C, TakePost);
    street.back_page = c.back_page;
    // A slide to the back page starts from the position on view; one
    // between pages here ends at the other page's street with no fine scroll.
    street.display_start = static_cast<uint16_t>((c.back_page == 0 ? 42 : 0) + c.scroll_byte);
    street.display_pan = c.pel_pan;
    c.between ? SlideBetweenPages(c.back_page == 0 ? 42 : 0, 0) : SlideToBackPage();
    ASSERT_TRUE(test::RunUntil([] { return street.display_state == 0; }, 30));
    g_posts = nullptr;
    ASSERT_EQ(posts.size(), c.positions);
    EXPECT_EQ(std::vector<Post>(posts.begin(), posts.begin() + c.first.size()), c.first);
    EXPECT_EQ(std::vector<Post>(posts.end() - c.last.size(), posts.end()), c.last);
    for (size_t i = 1; i < posts.size(); i++) {
      const int from = 8 * posts[i - 1].first + posts[i - 1].second;
      const int to = 8 * posts[i].first + posts[i].second;
      ASSERT_EQ(to - from, c.step) << "position " << i;
    }
    EXPECT_EQ(street.back_page, c.back_page);
  }
}

}  // namespace
}  // namespace streets
