// The gag system: what Use and Down start with each gag, the dip item's
// placing rules, the thrown items and the amusement step.
#include "foundry/gags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/handlers.h"
#include "common/pages.h"
#include "foundry/foundry_state.h"
#include "foundry/foundry_test_support.h"
#include "foundry/frame_test_support.h"
#include "foundry/moving_gags.h"
#include "foundry/timed_gags.h"

namespace foundry {

using test::PutHero;

namespace {

class GagTest : public ::testing::Test {
 protected:
  GagTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 500;
    for (int c = 0; c < ROOM_COLUMNS; c++) {
      Cell(UPPER_ROW, c) = 0;
      Cell(LOWER_ROW, c) = 0;
    }
    PutHero(6, 100, UPPER_FLOOR_Y);
  }
  // Room 6, whose floors start empty here.
  uint16_t& Cell(int row, int column) { return foundry.WalkMap[CellIndex(6, row, column)]; }
  SpriteRecord& hero = foundry.hero_sprite;
};

TEST_F(GagTest, UseStartsEachGagThroughItsTableEntry) {
  struct Case {
    uint16_t gag;
    uint16_t action_after;
    uint16_t gag_after;
  };
  const Case cases[] = {
      {GAG_HANG, 2, GAG_NONE},
      {GAG_SLIDE_ITEM, 0, GAG_SLIDE_ITEM},
      {GAG_SLOW_ITEM, 0, GAG_SLOW_ITEM},
      {GAG_BOUNCE, 5, GAG_BOUNCE},
      {GAG_BLAST, 6, GAG_NONE},
      {GAG_REACH, 7, GAG_REACH},
      {GAG_HIDE, 8, GAG_NONE},
      {GAG_REVERSAL, 0, GAG_REVERSAL},
      {GAG_BOOMERANG, 10, GAG_NONE},
      {GAG_VEHICLE, 11, GAG_VEHICLE},
      {GAG_EXTRA_POSE, 12, GAG_EXTRA_POSE},
      {GAG_SCRIPTED_MOVE, 13, GAG_SCRIPTED_MOVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gag);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(6, 100, UPPER_FLOOR_Y);
    foundry.selected_gag = c.gag;
    HandleUseKey();
    EXPECT_EQ(foundry.current_action, c.action_after);
    EXPECT_EQ(foundry.selected_gag, c.gag_after);
    EXPECT_EQ(foundry.jump_active, 0);
  }
}

TEST_F(GagTest, UseWithoutAGagJumpsAndTakesTheSpaceBar) {
  for (auto [walk, speed] : {std::pair{2, 8}, {0, 8}, {-1, -8}}) {
    ResetFoundryState();
    foundry.walk_state = static_cast<int8_t>(walk);
    KeyTable[SCAN_SPACE] = 0xFF;
    HandleUseKey();
    EXPECT_EQ(foundry.jump_active, 1);
    EXPECT_EQ(foundry.hero_speed, speed);
    EXPECT_EQ(foundry.input_locked, 1);
    EXPECT_EQ(KeyTable[SCAN_SPACE], 0);
  }
}

TEST_F(GagTest, UseDoesNothingWhileFallingStunnedDippingOrInAnAction) {
  for (int what = 0; what < 4; what++) {
    ResetFoundryState();
    foundry.fall_state = what == 0;
    foundry.hero_stunned = what == 1;
    foundry.dip_state = what == 2;
    foundry.current_action = what == 3 ? GAG_REACH : 0;
    tick_count = 777;
    HandleUseKey();
    EXPECT_EQ(foundry.jump_active, 0) << what;
    EXPECT_EQ(foundry.anim_timer, 777) << what;  // every press restarts the creatures' cycle
  }
}

TEST_F(GagTest, TheDipItemsPlacingRules) {
  struct Case {
    const char* what;
    int16_t x, y;
    std::vector<std::pair<int, uint16_t>> cells;  // column, value on the hero's row
    bool placed;                                  // the cell at (x + 8) >> 3 holds item 1 after
    bool gag_kept;
    int16_t x_after;
  };
  const int16_t U = UPPER_FLOOR_Y, L = LOWER_FLOOR_Y;
  const Case cases[] = {
      {"on an empty upper floor", 100, U, {}, true, false, 98},
      {"two columns from a pillar upstairs", 100, U, {{15, CELL_PILLAR}}, false, true, 100},
      {"beside a pillar downstairs", 100, L, {{14, CELL_PILLAR}}, true, false, 98},
      {"beside an elevator upstairs", 100, U, {{12, CELL_ELEVATOR}}, false, true, 100},
      {"beside a no-drop cell", 100, L, {{12, CELL_NO_DROP}}, false, true, 100},
      {"on a pick-up, its low nibble kept", 100, L, {{13, 0x8009}}, true, false, 98},
      {"next to an item: used up, nothing written", 100, L, {{14, 0x4040}}, false, false, 98},
      {"past the right edge of the row", 312, L, {}, false, true, 312},
      {"left of the room", -9, L, {}, false, true, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFoundryState();
    BuildWalkRowTable();
    const int row = c.y >= 100 ? LOWER_ROW : UPPER_ROW;
    for (int col = 0; col < ROOM_COLUMNS; col++) Cell(UPPER_ROW, col) = Cell(LOWER_ROW, col) = 0;
    for (auto [col, value] : c.cells) Cell(row, col) = value;
    PutHero(6, c.x, c.y);
    foundry.selected_gag = GAG_DIP_ITEM;
    const WalkMapCells before = foundry.WalkMap;
    HandleUseKey();
    int changed = 0;
    for (int i = 0; i < WALK_MAP_CELLS; i++) changed += foundry.WalkMap[i] != before[i];
    EXPECT_EQ(changed, c.placed ? 1 : 0);  // nothing spills into another row or room
    if (c.placed) {
      const int at = CellIndex(6, row, (c.x + 8) >> 3);
      EXPECT_EQ(foundry.WalkMap[at], 0x4010 | (before[at] & 0x000F));
    }
    EXPECT_EQ(foundry.selected_gag, c.gag_kept ? GAG_DIP_ITEM : GAG_NONE);
    EXPECT_EQ(hero.x, c.x_after);
  }
}

// The steps share one state on purpose: each gag is put in hand after the one before has gone.
// Most gags are simply dropped, while the dip item is placed and the bounce turns into a fall.
TEST_F(GagTest, DownTurnsToTheFrontAndDropsOrPlacesTheGag) {
  foundry.walk_state = 2;
  HandleDownKey();
  EXPECT_EQ(foundry.walk_state, 0);
  foundry.selected_gag = GAG_REACH;
  HandleDownKey();
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  foundry.selected_gag = GAG_DIP_ITEM;
  HandleDownKey();
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  EXPECT_EQ(Cell(UPPER_ROW, 13), 0x4010);
  foundry.selected_gag = GAG_BOUNCE;
  foundry.bounce_on = 1;
  HandleDownKey();
  EXPECT_EQ(foundry.fall_state, 1);
  EXPECT_EQ(foundry.no_hole_block, 1);
  EXPECT_EQ(foundry.bounce_on, 0);
}

// Use pressed once with a throwing gag, then frames of the item's flight.
class ThrowTest : public GagTest {
 protected:
  // Returns the number of UpdateThrownItem calls, the landing call included. The limit of 50 ends
  // the loop if a throw never lands, so the test fails instead of hanging.
  int Throw(uint16_t gag, int8_t walk_state) {
    foundry.selected_gag = gag;
    foundry.walk_state = walk_state;
    HandleUseKey();
    int frames = 0;
    while (foundry.throw_phase != 0 && frames < 50) {
      UpdateThrownItem();
      frames++;
    }
    return frames;
  }
};

// The release puts the item 8 pixels from the hero, and ten flight frames add 8 each: 100 + 8 + 80
// = 188, column 23. The vertical speed climbs from -8 by 2 a frame and reaches 10 after nine of
// them; the tenth moves x once more and lands.
TEST_F(ThrowTest, AThrownItemLandsEightyEightPixelsAwayAsItsGagsItem) {
  PutHero(6, 100, LOWER_FLOOR_Y);
  EXPECT_EQ(Throw(GAG_SLIDE_ITEM, 2), 2 + 10);  // wind-up, release, then ten frames to the landing
  EXPECT_EQ(Cell(LOWER_ROW, (100 + 88) >> 3), 0x4030);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  EXPECT_EQ(Throw(GAG_SLOW_ITEM, -1), 12);
  EXPECT_EQ(Cell(LOWER_ROW, (100 - 88) >> 3), 0x4040);
}

// Frame by frame, thrown either way: the hero winds up (33 right, 35 left)
// and lets go (34, 36); the item leaves 8 ahead of him and 4 up, rises and
// falls on speeds -6 to 10, and spins through 6, 7, 6, 7 (slide item) or
// 0, 1, 0, 1 (slow item) from the second entry on; none is drawn at the
// landing. The release of the next throw shows the last spin picture.
TEST_F(ThrowTest, TheItemsFlightAndSpinFrameByFrameEitherWay) {
  const int rise[] = {-6, -10, -12, -12, -10, -6, 0, 8, 18};
  struct Case {
    uint16_t gag;
    int8_t walk_state;
    int wind_up, release;
    int spin[4];
  };
  const Case cases[] = {
      {GAG_SLIDE_ITEM, 2, 33, 34, {6, 7, 6, 7}},
      {GAG_SLIDE_ITEM, -1, 35, 36, {6, 7, 6, 7}},
      {GAG_SLOW_ITEM, 1, 33, 34, {0, 1, 0, 1}},
      {GAG_SLOW_ITEM, -2, 35, 36, {0, 1, 0, 1}},
  };
  test::KeepSheets sheets;
  for (int k : {0, 1, 6, 7}) test::PaintGag(k, 2, 8, 64, 8 + k);  // colour 8 + picture
  // The landed item is drawn with the room's items: keep those blank here.
  std::vector<uint8_t> floor_items(&floor_item_pictures[0][0], &floor_item_pictures[0][0] + sizeof floor_item_pictures);
  const PictureShape shapes[] = {{4, 8}, {2, 8}, {2, 16}};
  for (int k = 0; k < 3; k++) {
    test::Paint(floor_item_pictures[k], shapes[k].w, shapes[k].h, 4 * shapes[k].w * shapes[k].h, 0, 0);
  }
  auto NoSpinPictureShows = [] {
    for (int k : {0, 1, 6, 7}) EXPECT_EQ(test::ColourBox(8 + k), test::NOWHERE);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gag << " " << int(c.walk_state));
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) Cell(LOWER_ROW, col) = 0;
    PutHero(6, 100, LOWER_FLOOR_Y);
    const int dir = c.walk_state >= 0 ? 1 : -1;
    for (int pass = 0; pass < 2; pass++) {
      foundry.selected_gag = c.gag;
      foundry.walk_state = c.walk_state;
      HandleUseKey();
      test::ClearWorkBuffer();
      UpdateThrownItem();
      EXPECT_EQ(hero.seg, hero_pictures[c.wind_up]);
      NoSpinPictureShows();
      test::ClearWorkBuffer();
      UpdateThrownItem();
      EXPECT_EQ(hero.seg, hero_pictures[c.release]);
      const int x0 = 100 + 8 * dir;
      if (pass == 0) {  // the blank picture: nothing shows
        NoSpinPictureShows();
      } else {  // the first throw's last: spin step 1
        EXPECT_EQ(test::ColourBox(8 + c.spin[1]), test::At(x0, LOWER_FLOOR_Y - 4, 16, 8));
      }
      if (pass == 1) break;
      for (int f = 1; f <= 9; f++) {
        SCOPED_TRACE(f);
        test::ClearWorkBuffer();
        UpdateThrownItem();
        const int picture = c.spin[f % 4];
        EXPECT_EQ(foundry.thrown_sprite.seg, gag_pictures[picture]);
        EXPECT_EQ(test::ColourBox(8 + picture), test::At(x0 + 8 * f * dir, LOWER_FLOOR_Y - 4 + rise[f - 1], 16, 8));
      }
      test::ClearWorkBuffer();
      UpdateThrownItem();
      EXPECT_EQ(foundry.throw_phase, 0);
      NoSpinPictureShows();
      EXPECT_EQ(Cell(LOWER_ROW, (100 + 88 * dir) >> 3), 0x4000 | (c.gag << 4));
    }
  }
  std::copy(floor_items.begin(), floor_items.end(), &floor_item_pictures[0][0]);
}

// Past the room's edge the item flies on unseen while the hero stays.
TEST_F(ThrowTest, AnItemOverTheNextRoomIsNotDrawn) {
  test::KeepSheets sheets;
  for (int k : {6, 7}) test::PaintGag(k, 2, 8, 64, 8 + k);
  PutHero(6, 280, LOWER_FLOOR_Y);  // released at 288: over room 7 from the fourth step
  foundry.selected_gag = GAG_SLIDE_ITEM;
  foundry.walk_state = 1;
  HandleUseKey();
  UpdateThrownItem();
  UpdateThrownItem();
  for (int f = 1; f <= 9; f++) {
    test::ClearWorkBuffer();
    UpdateThrownItem();
    const bool seen = f < 4;
    const int colour = 8 + (f % 2 == 1 ? 7 : 6);
    EXPECT_EQ(test::ColourBox(colour) == test::NOWHERE, !seen) << f;
    EXPECT_EQ(foundry.throw_room, seen ? 6 : 7) << f;
  }
}

// In flight the wall test reads the lower row only while the hero is at
// y 110 or more; the landing takes the lower row from y 55 on.
TEST_F(ThrowTest, TheHerosHeightChoosesTheRowsOfTheWallTestAndTheLanding) {
  struct Case {
    int16_t hero_y;
    bool stopped;  // by a wall on the lower row
    int landing_row;
  };
  for (const Case& c : {Case{110, true, LOWER_ROW}, Case{109, false, LOWER_ROW}, Case{55, false, LOWER_ROW},
                        Case{54, false, UPPER_ROW}}) {
    SCOPED_TRACE(c.hero_y);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) Cell(UPPER_ROW, col) = Cell(LOWER_ROW, col) = 0;
    Cell(LOWER_ROW, 16) = CELL_WALL_F;
    PutHero(6, 100, c.hero_y);
    Throw(GAG_SLIDE_ITEM, 2);
    const int column = c.stopped ? 15 : (100 + 88) >> 3;
    EXPECT_EQ(foundry.WalkMap[CellIndex(6, c.landing_row, column)], 0x4030);
  }
}

TEST_F(ThrowTest, AnItemLandsOverASlowItemButIsLostOnASlideOrDipItem) {
  PutHero(6, 100, LOWER_FLOOR_Y);
  for (auto [there, after] : {std::pair{0x4040, 0x4030}, {0x4030, 0x4030}, {0x4010, 0x4010}, {0x8005, 0x4035}}) {
    Cell(LOWER_ROW, 23) = static_cast<uint16_t>(there);
    Throw(GAG_SLIDE_ITEM, 2);
    EXPECT_EQ(Cell(LOWER_ROW, 23), after) << std::hex << there;
  }
}

TEST_F(ThrowTest, AWallStopsTheFlightAndTheItemDropsThere) {
  PutHero(6, 100, LOWER_FLOOR_Y);
  // The item goes 108, 116, 124, and the next step to 132 would enter column 16. It is taken back
  // to 124 in that and every later frame, so the item lands in column 15.
  Cell(LOWER_ROW, 16) = CELL_WALL_F;
  Throw(GAG_SLIDE_ITEM, 2);
  EXPECT_EQ(Cell(LOWER_ROW, 15), 0x4030);
}

TEST_F(ThrowTest, AnItemCrossesIntoTheNextRoomUnseenAndLandsThere) {
  // Released at 288, the item reaches 320 in its fourth flight frame, which becomes x 0 in room 7.
  // Six more frames bring it to 48, column 6.
  PutHero(6, 280, LOWER_FLOOR_Y);
  Throw(GAG_SLIDE_ITEM, 2);
  EXPECT_EQ(foundry.WalkMap[CellIndex(7, LOWER_ROW, (280 + 88 - 320) >> 3)],
            0x4037);  // over a pick-up
}

TEST_F(ThrowTest, TheEndOfTheMapStopsAnItemAsAWallDoes) {
  // From 308 the item steps to 316, and 324 would lie in room 11, past the map. That counts as a
  // wall, so it stays at 316 and lands in column 39. Comparing the whole map also shows that no
  // cell elsewhere was written.
  PutHero(10, 300, UPPER_FLOOR_Y);
  for (int c = 33; c < 40; c++) foundry.WalkMap[CellIndex(10, UPPER_ROW, c)] = 0;  // no walls left
  WalkMapCells expected = foundry.WalkMap;
  expected[CellIndex(10, UPPER_ROW, 39)] = 0x4030;
  Throw(GAG_SLIDE_ITEM, 2);
  EXPECT_EQ(foundry.WalkMap, expected);
}

TEST_F(ThrowTest, TheItemIsWhateverGagIsInHandWhenItLands) {
  PutHero(6, 100, LOWER_FLOOR_Y);
  foundry.selected_gag = GAG_SLIDE_ITEM;
  foundry.walk_state = 2;
  HandleUseKey();
  // Five calls leave the item in the air, as a full throw takes twelve. The landing reads
  // selected_gag at that moment, not the gag that was thrown.
  for (int frame = 0; frame < 5; frame++) UpdateThrownItem();
  foundry.selected_gag = GAG_SLOW_ITEM;  // picked up meanwhile
  while (foundry.throw_phase != 0) UpdateThrownItem();
  EXPECT_EQ(Cell(LOWER_ROW, (100 + 88) >> 3), 0x4040);
}

// Only the last id is remembered for a room, so a gag counts again once another has come between:
// 5, then 10, then 15.
TEST_F(GagTest, TheSameGagTwiceInARowAmusesOnce) {
  PutHero(2, 20, LOWER_FLOOR_Y);  // room 2's creature is on the lower floor
  AmuseRoomCreature(GAG_BLAST);
  AmuseRoomCreature(GAG_BLAST);
  EXPECT_EQ(foundry.RoomCreature[2].state, 5);
  AmuseRoomCreature(GAG_EXTRA_POSE);
  AmuseRoomCreature(GAG_BLAST);
  EXPECT_EQ(foundry.RoomCreature[2].state, 15);
  hero.y = UPPER_FLOOR_Y;  // from the other floor: nothing
  AmuseRoomCreature(GAG_SCRIPTED_MOVE);
  EXPECT_EQ(foundry.RoomCreature[2].state, 15);
  AmuseRoomCreatureBelow(GAG_BOUNCE);  // the bounce's form looks below whatever the hero's y
  EXPECT_EQ(foundry.RoomCreature[2].state, 20);
  // The id is new here and the floors match, so the negative state alone keeps the creature from
  // being amused.
  foundry.RoomCreature[2].state = -1;
  hero.y = LOWER_FLOOR_Y;
  AmuseRoomCreature(GAG_SCRIPTED_MOVE);
  EXPECT_EQ(foundry.RoomCreature[2].state, -1);
}

// Each gag that amuses at its start amuses the creature of the hero's room
// and floor, under its own id; one on the other floor is left alone.
TEST_F(GagTest, EachGagAmusesTheCreatureOnTheHerosFloorUnderItsId) {
  struct Case {
    uint16_t gag;
    uint16_t id;
  };
  const Case cases[] = {{GAG_BLAST, 6}, {GAG_REVERSAL, 5000}, {GAG_EXTRA_POSE, 12}, {GAG_SCRIPTED_MOVE, 13}};
  for (const Case& c : cases) {
    for (int16_t creature_y : {LOWER_FLOOR_Y, UPPER_FLOOR_Y}) {
      SCOPED_TRACE(testing::Message() << c.gag << " " << creature_y);
      ResetFoundryState();
      BuildWalkRowTable();
      PutHero(2, 20, LOWER_FLOOR_Y);
      foundry.RoomCreature[2].state = 0;
      foundry.RoomCreature[2].y = creature_y;
      foundry.RoomCreature[3].state = 0;
      foundry.selected_gag = c.gag;
      HandleUseKey();
      const bool amused = creature_y == LOWER_FLOOR_Y;
      EXPECT_EQ(foundry.RoomCreature[2].state, amused ? 5 : 0);
      EXPECT_EQ(foundry.LastGagByRoom[2], amused ? c.id : 0);
      EXPECT_EQ(foundry.RoomCreature[3].state, 0);  // only the hero's room
    }
  }
}

// The amusement rule held against each source: a creature on the other
// floor, a stunned one, or one last amused by the same source is left
// alone. The floor is the hero's (lower from y 100), except for the bounce,
// which amuses only a creature on the lower floor, wherever the hero is in
// the air. The boomerang amuses one frame later, through delayed_amusement.
TEST_F(GagTest, EachSourceAmusesByItsOwnRule) {
  enum Source { BLAST, REVERSAL, EXTRA_POSE, SCRIPTED_MOVE, BOUNCE, BOOMERANG };
  struct Situation {
    const char* what;
    int16_t hero_y, creature_y, state;
    uint16_t last;  // LastGagByRoom before; 0xFFFF: the source's own id
    bool amused, amused_by_bounce;
  };
  const int16_t L = LOWER_FLOOR_Y, U = UPPER_FLOOR_Y;
  const Situation situations[] = {
      {"both below", L, L, 0, 0, true, true},
      {"hero below, creature above", L, U, 0, 0, false, false},
      {"both above", U, U, 0, 0, true, false},
      {"hero above, creature below", U, L, 0, 0, false, true},
      {"hero at 100 counts as below", 100, U, 0, 0, false, false},
      {"hero at 99 counts as above", 99, L, 0, 0, false, true},
      {"hero at 99, creature above", 99, U, 0, 0, true, false},
      {"a stunned creature", L, L, -1, 0, false, false},
      {"the same source last", L, L, 0, 0xFFFF, false, false},
      {"another source last", L, L, 10, 2000, true, true},
  };
  struct SourceCase {
    Source source;
    uint16_t id;
  };
  const SourceCase sources[] = {{BLAST, 6},          {REVERSAL, 5000}, {EXTRA_POSE, 12},
                                {SCRIPTED_MOVE, 13}, {BOUNCE, 5},      {BOOMERANG, 10}};
  for (const SourceCase& src : sources) {
    for (const Situation& sit : situations) {
      SCOPED_TRACE(testing::Message() << "source " << src.id << ": " << sit.what);
      ResetFoundryState();
      BuildWalkRowTable();
      PutHero(2, 20, sit.hero_y);
      RoomCreatureRecord& creature = foundry.RoomCreature[2];
      creature.y = sit.creature_y;
      creature.x = 250;  // out of the boomerang's way
      creature.state = sit.state;
      foundry.LastGagByRoom[2] = sit.last == 0xFFFF ? src.id : sit.last;
      switch (src.source) {
        case BLAST:
          foundry.selected_gag = GAG_BLAST;
          HandleUseKey();
          break;
        case REVERSAL:
          foundry.selected_gag = GAG_REVERSAL;
          HandleUseKey();
          break;
        case EXTRA_POSE:
          foundry.selected_gag = GAG_EXTRA_POSE;
          HandleUseKey();
          break;
        case SCRIPTED_MOVE:
          foundry.selected_gag = GAG_SCRIPTED_MOVE;
          HandleUseKey();
          break;
        case BOUNCE:
          foundry.selected_gag = GAG_BOUNCE;
          StartBounce();
          KeyTable[SCAN_DOWN] = 0xFF;
          UpdateGagInProgress();
          KeyTable[SCAN_DOWN] = 0;
          break;
        case BOOMERANG:  // coming back onto the hero
          foundry.current_action = GAG_BOOMERANG;
          foundry.boomerang_dir = 1;
          foundry.boomerang_room = 2;
          foundry.boomerang_speed = -2;
          foundry.extra_sprite.x = 32;
          foundry.extra_sprite.y = static_cast<int16_t>(sit.hero_y + 8);
          UpdateGagInProgress();
          ASSERT_EQ(foundry.hero_stunned, 1);
          break;
      }
      const bool amused = src.source == BOUNCE ? sit.amused_by_bounce : sit.amused;
      const int16_t state_after = static_cast<int16_t>(sit.state + (amused ? 5 : 0));
      if (src.source == BOOMERANG) {
        EXPECT_EQ(creature.state, sit.state);  // not yet
        EXPECT_EQ(foundry.delayed_amusement != 0, amused);
      } else {
        EXPECT_EQ(creature.state, state_after);
      }
      EXPECT_EQ(foundry.LastGagByRoom[2], amused ? src.id : (sit.last == 0xFFFF ? src.id : sit.last));
    }
  }
}

TEST_F(GagTest, TheGagIconShowsTheGagInHand) {
  foundry.selected_gag = GAG_REVERSAL;
  // Icons are stored from gag 1 on, so the reversal, gag 9, has icon 8.
  std::memset(gag_icons[8], 0x5A, sizeof gag_icons[8]);
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  DrawSelectedGagIcon();
  EXPECT_EQ(WorkBuffer[176 * 40 + 1], 0x5A);
  EXPECT_EQ(WorkBuffer[191 * 40 + 2], 0x5A);
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  // With no gag the routine returns before it forms the index selected_gag - 1, and the cleared
  // buffer stays empty.
  foundry.selected_gag = GAG_NONE;
  DrawSelectedGagIcon();
  EXPECT_EQ(WorkBuffer[176 * 40 + 1], 0);
}

}  // namespace

}  // namespace foundry
