// The vehicle as the player sees it: its picture while it turns, when it
// sticks in a pillar and after the ride, frame by frame and both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/handlers.h"
#include "foundry/foundry_state.h"
#include "foundry/foundry_test_support.h"
#include "foundry/frame_test_support.h"
#include "foundry/gags.h"
#include "foundry/moving_gags.h"

namespace foundry {

using test::MapCell;
using test::PutHero;

namespace {

using test::At;
using test::Box;
using test::ColourBox;

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 6000;
    for (int room : {5, 6, 7}) {
      for (int c = 0; c < ROOM_COLUMNS; c++) MapCell(room, LOWER_ROW, c) = 0;
    }
    for (int k = 43; k <= 46; k++) test::PaintHero(k, k - 42);  // colours 1 to 4
    PutHero(6, 100);
  }
  // One frame of the ride with keys held, drawn into a clear WorkBuffer.
  void Frame(std::initializer_list<uint8_t> keys = {}) {
    test::ClearWorkBuffer();
    for (uint8_t k : keys) KeyTable[k] = 0xFF;
    UpdateGagInProgress();
    for (uint8_t k : keys) KeyTable[k] = 0;
  }
  // Every pixel of the box in that colour.
  static bool Covers(const Box& box, int colour) {
    for (int y = box.y0; y <= box.y1; y++) {
      for (int x = box.x0; x <= box.x1; x++) {
        if (test::PixelColour(x, y) != colour) return false;
      }
    }
    return true;
  }
  test::KeepSheets sheets_;
  SpriteRecord& hero = foundry.hero_sprite;
  SpriteRecord& vehicle = foundry.vehicle_sprite;
};

// Riding, the picture follows the chosen direction at once (43 right, 44
// left), while the speed still carries the vehicle the old way.
TEST_F(VehicleTest, WhileItTurnsTheVehicleFacesTheNewWayFromTheFirstFrame) {
  struct Step {
    uint8_t key;  // 0 none
    int16_t x;
    int picture;
  };
  struct Case {
    const char* what;
    int16_t dir_before, x0;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"right, then Left",
       1,
       100,
       {{0, 102, 43},
        {0, 106, 43},
        {0, 112, 43},
        {SCAN_LEFT, 116, 44},
        {0, 118, 44},
        {0, 118, 44},
        {0, 116, 44},
        {0, 112, 44}}},
      {"left, then Right",
       -1,
       200,
       {{0, 198, 44},
        {0, 194, 44},
        {0, 188, 44},
        {SCAN_RIGHT, 184, 43},
        {0, 182, 43},
        {0, 182, 43},
        {0, 184, 43},
        {0, 188, 43}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(6, LOWER_ROW, col) = 0;
    PutHero(6, c.x0);
    foundry.vehicle_dir = c.dir_before;
    StartVehicle();
    int frame = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(++frame);
      if (s.key != 0) {
        Frame({s.key});
      } else {
        Frame();
      }
      EXPECT_EQ(vehicle.x, s.x);
      EXPECT_EQ(vehicle.seg, hero_pictures[s.picture]);
      const int colour = s.picture - 42;
      EXPECT_EQ(ColourBox(colour), At(s.x, LOWER_FLOOR_Y, 32, 24));
      EXPECT_EQ(ColourBox(colour == 1 ? 2 : 1), test::NOWHERE);
    }
  }
}

// Thrown up 28 against a pillar: the front goes back by the pillar cells
// it reached (x - 8n + 16 right, x + 8n - 16 left), shown as 45 after
// driving right and 46 after driving left. Room 5 has no pillar of its own
// to set the vehicle against.
TEST_F(VehicleTest, APillarCrashThrowsTheVehicleUpBackFromThePillarEitherWay) {
  struct Case {
    const char* what;
    int16_t x, speed_before;
    std::vector<int> pillar_columns;
    int16_t x_after;
    int picture;
  };
  const Case cases[] = {
      // 100 + 18 = 118, front 134 in column 16; 16, 15, 14 are pillar: n 3
      {"right", 100, 16, {14, 15, 16, 17}, 118 - 24 + 16, 45},
      {"right, one cell", 100, 16, {16, 17}, 118 - 8 + 16, 45},
      // 178 - 18 = 160, front 160 in column 20; 20, 21 are pillar: n 2
      {"left", 178, -16, {19, 20, 21}, 160 + 16 - 16, 46},
      {"left, one cell", 178, -16, {19, 20}, 160 + 8 - 16, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(5, LOWER_ROW, col) = 0;
    for (int col : c.pillar_columns) MapCell(5, LOWER_ROW, col) = CELL_PILLAR;
    PutHero(5, c.x);
    StartVehicle();
    vehicle.x = c.x;
    foundry.vehicle_speed = c.speed_before;
    foundry.vehicle_dir = c.speed_before > 0 ? 1 : -1;
    Frame();
    ASSERT_EQ(foundry.vehicle_crash, 2);
    EXPECT_EQ(vehicle.x, c.x_after);
    EXPECT_EQ(vehicle.y, LOWER_FLOOR_Y - 28);
    EXPECT_EQ(vehicle.seg, hero_pictures[c.picture]);
    EXPECT_EQ(ColourBox(c.picture - 42), At(c.x_after, LOWER_FLOOR_Y - 28, 32, 24));
    Frame();  // stuck: still there, still that picture
    EXPECT_EQ(vehicle.seg, hero_pictures[c.picture]);
    // The new room's picture is under it: the vehicle's own pixels, up to the screen's edge.
    EXPECT_TRUE(
        Covers({c.x_after, LOWER_FLOOR_Y - 28, std::min(c.x_after + 31, 319), LOWER_FLOOR_Y - 5}, c.picture - 42));
    foundry.current_action = 0;
    foundry.vehicle_crash = 0;
  }
}

// Leaving a room to the left enters the next room down at x + 320, as
// leaving to the right enters the next room up at 40.
TEST_F(VehicleTest, TheVehicleCrossesIntoTheRoomOnTheLeft) {
  PutHero(7, 10);
  foundry.RoomCreature[7].state = 10;
  foundry.vehicle_dir = -1;
  StartVehicle();
  foundry.vehicle_speed = -16;
  Frame();  // -18: x -8
  EXPECT_EQ(foundry.current_room, 6);
  EXPECT_EQ(vehicle.x, 312);
  EXPECT_EQ(foundry.RoomCreature[7].state, 0);
  EXPECT_EQ(foundry.current_action, GAG_VEHICLE);
  EXPECT_EQ(vehicle.seg, hero_pictures[44]);
  EXPECT_TRUE(Covers({312, LOWER_FLOOR_Y, 319, LOWER_FLOOR_Y + 23}, 2));  // clipped at the edge
}

// X: the vehicle is drawn in that frame and the hero is set down stunned
// (picture 20) or, over a pit, standing (17) as he falls.
TEST_F(VehicleTest, AfterTheRideTheHeroShowsStunnedOrStandingOverAPit) {
  struct Case {
    int pit_column;  // -1 none
    int picture;
  };
  for (const Case& c : {Case{-1, 20}, Case{12, 17}, Case{14, 17}, Case{15, 20}}) {
    SCOPED_TRACE(c.pit_column);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(6, LOWER_ROW, col) = 0;
    if (c.pit_column >= 0) MapCell(6, LOWER_ROW, c.pit_column) = CELL_PIT;
    PutHero(6, 98);
    StartVehicle();
    Frame({SCAN_X});  // 100: columns 12 to 14 under its left part
    EXPECT_EQ(foundry.current_action, 0);
    EXPECT_EQ(ColourBox(1), At(100, LOWER_FLOOR_Y, 32, 24));
    EXPECT_EQ(hero.x, 100);
    EXPECT_EQ(hero.seg, hero_pictures[c.picture]);
  }
}

// With both held, Left wins (the bounce lets Right win).
TEST_F(VehicleTest, WithBothHeldTheVehicleTurnsLeft) {
  StartVehicle();
  Frame({SCAN_LEFT, SCAN_RIGHT});
  EXPECT_EQ(foundry.vehicle_dir, -1);
  EXPECT_EQ(vehicle.x, 98);
  EXPECT_EQ(vehicle.seg, hero_pictures[44]);
}

// A pillar stops the vehicle only beyond speed 16, either way.
TEST_F(VehicleTest, OnlyBeyondSixteenDoesAPillarStopTheVehicleEitherWay) {
  struct Case {
    int16_t speed_before;  // the frame adds 2 the way it goes
    bool crash;
  };
  for (const Case& c : {Case{14, false}, Case{16, true}, Case{-14, false}, Case{-16, true}}) {
    SCOPED_TRACE(c.speed_before);
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(5, LOWER_ROW, col) = 0;
    MapCell(5, LOWER_ROW, 20) = CELL_PILLAR;  // x 160 to 167
    const bool right = c.speed_before > 0;
    // the front (x + 16 right, x left) lands in column 20
    const int16_t x_after = right ? 144 : 160;
    PutHero(5, static_cast<int16_t>(x_after - c.speed_before - (right ? 2 : -2)));
    foundry.vehicle_dir = right ? 1 : -1;
    StartVehicle();
    foundry.vehicle_speed = c.speed_before;
    Frame();
    EXPECT_EQ(foundry.vehicle_crash, c.crash ? 2 : 0);
    if (!c.crash) {
      EXPECT_EQ(vehicle.x, x_after);
      EXPECT_EQ(vehicle.y, LOWER_FLOOR_Y);
    }
    foundry.current_action = 0;
    foundry.vehicle_crash = 0;
  }
}

// A crash whose front cell lies in the next room puts the stuck vehicle
// over the edge: it goes on in that room, against that room's pillar
// (room 7's at 88 and 216, room 6's at 16, 144 and 280).
TEST_F(VehicleTest, AVehicleStuckOverTheRoomsEdgeGoesOnInTheNextRoom) {
  struct Case {
    const char* what;
    uint16_t room;
    int16_t x, speed_before;
    int pillar_room, pillar_column;
    uint16_t room_after;
    int16_t x_after;
    int picture;
  };
  const Case cases[] = {
      // 318, front 334: room 7's column 1, n 1: 326, that is 6 in room 7, set to 88 - 4
      {"right", 6, 300, 16, 7, 1, 7, 84, 45},
      // -16, front there: room 6's column 38, n 1: -24, that is 296 in room 6, set to 280 + 12
      {"left", 7, 2, -16, 6, 38, 6, 292, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int room : {6, 7}) {
      for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(room, LOWER_ROW, col) = 0;
    }
    MapCell(c.pillar_room, LOWER_ROW, c.pillar_column) = CELL_PILLAR;
    PutHero(c.room, c.x);
    foundry.RoomCreature[c.room].state = 10;
    foundry.vehicle_dir = c.speed_before > 0 ? 1 : -1;
    StartVehicle();
    foundry.vehicle_speed = c.speed_before;
    Frame();
    ASSERT_EQ(foundry.vehicle_crash, 2);
    EXPECT_EQ(foundry.current_room, c.room_after);
    EXPECT_EQ(foundry.RoomCreature[c.room].state, 0);
    EXPECT_EQ(vehicle.x, c.x_after);
    EXPECT_EQ(vehicle.seg, hero_pictures[c.picture]);
    // The new room's picture is under it: the vehicle's own pixels, up to the screen's edge.
    EXPECT_TRUE(
        Covers({c.x_after, LOWER_FLOOR_Y - 28, std::min(c.x_after + 31, 319), LOWER_FLOOR_Y - 5}, c.picture - 42));
    foundry.current_action = 0;
    foundry.vehicle_crash = 0;
  }
}

// A wall for the vehicle is a floor-item cell whose low byte is EEh or
// FFh, a wall under a pillar among them; its front on one undoes the step
// and the hero is set down where the vehicle was, either way.
TEST_F(VehicleTest, AWallUndoesTheStepAndEndsTheRideEitherWay) {
  struct Case {
    uint16_t cell;
    bool wall;
  };
  const Case cells[] = {{0x40EE, true},  {0x40FF, true},  {0x60FF, true}, {0x41FF, true},
                        {0x00FF, false}, {0x40FE, false}, {0x00EE, false}};
  for (int sign : {1, -1}) {
    for (const Case& c : cells) {
      SCOPED_TRACE(testing::Message() << sign << " " << std::hex << c.cell);
      ResetFoundryState();
      BuildWalkRowTable();
      for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(6, LOWER_ROW, col) = 0;
      // From 100 at speed 6 the front reaches x 122 (column 15) right, 94 (column 11) left.
      MapCell(6, LOWER_ROW, sign > 0 ? 15 : 11) = c.cell;
      PutHero(6, 100);
      foundry.vehicle_dir = static_cast<int16_t>(sign);
      StartVehicle();
      foundry.vehicle_speed = static_cast<int16_t>(4 * sign);
      Frame();
      EXPECT_EQ(foundry.current_action == 0, c.wall);
      EXPECT_EQ(vehicle.x, c.wall ? 100 : 100 + 6 * sign);
      if (c.wall) {
        EXPECT_EQ(hero.x, 100);
        EXPECT_EQ(hero.seg, hero_pictures[20]);
        EXPECT_EQ(ColourBox(sign > 0 ? 1 : 2), test::NOWHERE);  // a crash draws nothing
      }
    }
  }
}

}  // namespace

}  // namespace foundry
