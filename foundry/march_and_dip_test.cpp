// The time-limit march, the dip and its climb out, the finale, the strike
// screens and the endings' exit codes.
#include "foundry/march_and_dip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/handlers.h"
#include "common/song.h"
#include "foundry/foundry_test_support.h"
#include "foundry/strikes_and_endings.h"
#include "platform/machine.h"

namespace foundry {

namespace {

// The level state is one global object, so it is reset before each test. No game loop runs here:
// the tests advance tick_count and the frame counter themselves.
class MarchTest : public ::testing::Test {
 protected:
  MarchTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 1000;
  }
};

// The frame count is already at 40, so the deadline alone holds the group back. At tick 1100 the
// difference is 0, which counts as passed, and the same call clears the deadline and takes the
// step.
TEST_F(MarchTest, TheGroupStandsUntilTheDeadlineThenStepsEveryFortyFrames) {
  foundry.march_deadline = 1100;
  foundry.march_frame_count = 40;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_sprite.x, 0);
  EXPECT_EQ(foundry.march_frame_count, 40);  // the count runs on meanwhile
  tick_count = 1100;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_deadline, 0);
  EXPECT_EQ(foundry.march_sprite.x, 1);
  EXPECT_EQ(foundry.march_frame_count, 0);
  // Steps fall on frames 40 and 80, which takes x from 1 to 3.
  for (int frame = 1; frame <= 80; frame++) {
    foundry.march_frame_count++;
    UpdateTimeLimitMarch();
  }
  EXPECT_EQ(foundry.march_sprite.x, 3);
  // With a full count of 40 the group would step, so an unchanged x shows that the halt flag wins.
  foundry.march_halted = 1;
  foundry.march_frame_count = 40;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_sprite.x, 3);
}

// As plain unsigned numbers 0x0100 is less than 0xFF00 and the deadline would look long past. With
// 50 frames counted, that mistake would show at once as a step.
TEST_F(MarchTest, AGraceDeadlineAcrossTheTickWrapStillHolds) {
  tick_count = 0xFF00;
  foundry.march_deadline = 0x0100;  // 512 ticks ahead
  foundry.march_frame_count = 50;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_sprite.x, 0);
}

class DipTest : public MarchTest {
 protected:
  // Puts the state where a dip begins, without walking the hero in. sink_step and climb_step are
  // left at their reset values, so call this on a fresh state.
  void StartDipAt(uint16_t room, int16_t x) {
    foundry.current_room = room;
    foundry.rendered_room = room;
    foundry.hero_sprite.x = x;
    foundry.hero_sprite.y = LOWER_FLOOR_Y;
    foundry.dip_state = 1;
    foundry.walk_update_off = 1;
  }
};

// Five calls sink the hero and 30 bring him out: 29 path steps and one that ends the dip. The
// input lock must last through the sinking and be gone at the end.
TEST_F(DipTest, TheHeroSinksFiveFramesThenClimbsOutAtTheRoomsPlace) {
  StartDipAt(2, 100);
  // The first frame sets 141 outright; the next ones add 3, 6 and 6. The fifth call is made apart,
  // because it puts y back to the floor.
  for (int16_t y : {141, 144, 150, 156}) {
    UpdateDip();
    EXPECT_EQ(foundry.hero_sprite.y, y);
    EXPECT_EQ(foundry.input_locked, 1);
  }
  UpdateDip();
  EXPECT_EQ(foundry.dip_state, 2);
  EXPECT_EQ(foundry.hero_sprite.seg, blank_picture.data());
  EXPECT_EQ(foundry.hero_sprite.x, DipXTable[2] - 8);
  int16_t highest = LOWER_FLOOR_Y;
  // Tracks the smallest y, the highest point on the screen. After all 29 steps the state is still
  // 2, which shows that the path's end and the dip's end are separate calls.
  for (int frame = 0; frame < 29; frame++) {
    UpdateDip();
    highest = std::min(highest, foundry.hero_sprite.y);
  }
  EXPECT_EQ(foundry.dip_state, 2);
  UpdateDip();
  EXPECT_EQ(foundry.dip_state, 0);
  EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
  // Four path steps have a dx of 1, hence the + 4. The peak of 45 is 9 + 8 + ... + 1.
  EXPECT_EQ(foundry.hero_sprite.x, DipXTable[2] - 8 + 4);
  EXPECT_EQ(highest, LOWER_FLOOR_Y - 45);
  EXPECT_EQ(foundry.input_locked, 0);
  EXPECT_EQ(foundry.walk_update_off, 0);
}

// 84 is within the limit of 88, so the hero is moved to room 9 and comes up at that room's entry,
// 72 - 8 = 64. rendered_room must follow, or the old room's picture would stay behind him.
TEST_F(DipTest, InRoomTenADipLeftOfEightyEightComesUpInRoomNine) {
  StartDipAt(10, 84);
  foundry.RoomCreature[10].state = 0;
  for (int frame = 0; frame < 5; frame++) UpdateDip();
  EXPECT_EQ(foundry.current_room, 9);
  EXPECT_EQ(foundry.rendered_room, 9);
  EXPECT_EQ(foundry.hero_sprite.x, 64);
  EXPECT_EQ(foundry.dip_state, 2);
}

// 91 is past the limit of 88, so the room stays 10 and the fifth sink call sets state 3 in place
// of the climb. The finale figure takes over the march's x of 60.
TEST_F(DipTest, InRoomTenADipRightOfEightyEightStartsTheFinale) {
  StartDipAt(10, 91);
  foundry.march_sprite.x = 60;
  for (int frame = 0; frame < 5; frame++) UpdateDip();
  EXPECT_EQ(foundry.current_room, 10);
  EXPECT_EQ(foundry.dip_state, 3);
  EXPECT_EQ(foundry.march_halted, 1);
  EXPECT_EQ(foundry.hero_draw_off, 1);
  EXPECT_EQ(foundry.finale_sprite.x, 60);
  // The step counter is raised before it is compared, so the front figures go off in the 7th call
  // and the rear ones come on in the 32nd, at frame 6 and frame 31 of this loop.
  for (int frame = 0; frame < 32; frame++) {
    UpdateDip();
    EXPECT_EQ(foundry.march_figures_off, frame + 1 >= 7 ? 1 : 0) << frame;
    EXPECT_EQ(foundry.march_extras_off, frame + 1 >= 32 ? 0 : 1) << frame;
  }
  // The path's sums are 1 and 13: 60 + 1 across, and 167 + 13 = 180 down.
  EXPECT_EQ(foundry.finale_sprite.x, 60 + 1);
  EXPECT_EQ(foundry.finale_sprite.y, 180);
}

// The group's figures frame by frame: each march picture draws only its
// top left pixel, in colour picture + 1, so the frame shows which picture
// stands where.
class MarchFiguresTest : public MarchTest {
 protected:
  MarchFiguresTest() {
    // march_pictures is global and outlives the fixture, so the real pictures are kept here and
    // put back by the destructor. Colours 1 to 15 leave 0 free to mean an empty pixel.
    std::memcpy(saved_, march_pictures, sizeof saved_);
    for (int k = 0; k < 15; k++) test::MarkSprite(march_pictures[k], MARCH_SHAPES[k].w, MARCH_SHAPES[k].h, k + 1);
  }
  ~MarchFiguresTest() override { std::memcpy(march_pictures, saved_, sizeof saved_); }
  struct Mark {
    int x, y, picture;
    bool operator==(const Mark&) const = default;
  };
  // Scans row by row, so the marks come out ordered by y and then by x. Expected lists have to be
  // in that order too.
  std::vector<Mark> Marks() {
    std::vector<Mark> marks;
    for (int y = 0; y < 200; y++) {
      for (int x = 0; x < 320; x++) {
        const int colour = test::WorkPixel(x, y);
        if (colour != 0) marks.push_back({x, y, colour - 1});
      }
    }
    return marks;
  }
  uint8_t saved_[sizeof march_pictures];
};

// The march is halted at 100, so the places stay fixed while the pictures change. 18 frames go
// past the 16-step blink once; picture 10 shows in frames 13 and 14, because the blink step is
// raised before it is used.
TEST_F(MarchFiguresTest, TheFiguresStepThroughTheirPicturesAtTheirPlaces) {
  foundry.march_halted = 1;
  foundry.march_sprite.x = 100;
  for (int frame = 0; frame < 18; frame++) {
    SCOPED_TRACE(frame);
    // Without the clearing, marks of the previous frame's pictures could remain and be counted
    // again.
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    UpdateTimeLimitMarch();
    const int i = frame % 3;
    const int blink = (frame + 1) % 16 < 14 ? 9 : 10;
    std::vector<Mark> expected = {
        {100, 167, 14},     // the group
        {150, 173, 0 + i},  // A
        {198, 183, 6 + i},  // B
        {61, 178, blink},   // D
    };
    std::vector<Mark> shown = Marks();
    // The list is written in drawing order, in which B at y 183 comes before D at y 178; Marks
    // returns them the other way round.
    std::sort(expected.begin(), expected.end(),
              [](const Mark& a, const Mark& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    EXPECT_EQ(shown, expected);
  }
}

// Sets the flags as UpdateFinale leaves them after its last path step. Four frames take the rear
// step round its three pictures once and back to the first; the blink is then at steps 1 to 4, so
// D stays on picture 9.
TEST_F(MarchFiguresTest, AfterTheFinalePathTheRearFiguresStepInsteadOfTheFrontOnes) {
  foundry.march_halted = 1;
  foundry.march_figures_off = 1;
  foundry.march_extras_off = 0;
  foundry.march_sprite.x = 100;
  for (int frame = 0; frame < 4; frame++) {
    SCOPED_TRACE(frame);
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    UpdateTimeLimitMarch();
    const int j = frame % 3;
    // Already in scan order, so no sort is needed here.
    std::vector<Mark> expected = {
        {100, 167, 14},    // the group
        {61, 178, 9},      // D
        {37, 182, 6 + j},  // E
        {60, 189, 3 + j},  // C
    };
    EXPECT_EQ(Marks(), expected);
  }
}

// Whole pictures, each in one colour: the later figures cover the earlier.
TEST_F(MarchFiguresTest, TheFiguresOverlapInTheirDrawingOrder) {
  // Replaces the fixture's single-pixel marks with solid pictures, so that the colour of a shared
  // pixel tells which figure was drawn last. The fixture's destructor still restores the
  // originals.
  for (int k = 0; k < 15; k++) test::FillSprite(march_pictures[k], MARCH_SHAPES[k].w, MARCH_SHAPES[k].h, k + 1);
  foundry.march_halted = 1;
  foundry.march_sprite.x = 100;
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  UpdateTimeLimitMarch();
  EXPECT_EQ(test::WorkPixel(155, 175), 0 + 1);   // A over the group
  EXPECT_EQ(test::WorkPixel(200, 185), 6 + 1);   // B over A
  EXPECT_EQ(test::WorkPixel(140, 170), 14 + 1);  // the group
  // The second drawing has C and E in place of A and B. The order is group, D, C, E, so E must win
  // where it meets C and D.
  foundry.march_figures_off = 1;
  foundry.march_extras_off = 0;
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  UpdateTimeLimitMarch();
  EXPECT_EQ(test::WorkPixel(103, 190), 3 + 1);  // C over the group
  EXPECT_EQ(test::WorkPixel(70, 190), 6 + 1);   // E over C and D
  EXPECT_EQ(test::WorkPixel(90, 190), 3 + 1);   // C
  EXPECT_EQ(test::WorkPixel(70, 180), 9 + 1);   // D
}

// The path is written out again here on purpose of comparison: a changed entry in FinalePath shows
// up at its own step, while the sums alone could still agree.
TEST_F(DipTest, TheFinaleFigureHopsAlongItsPath) {
  const int path[32][3] = {
      {11, 47, -7}, {11, 0, 1},   {11, 0, 2},  {11, 0, 3},  {12, 0, 3},  {12, -2, -4}, {13, -2, -2}, {13, -2, -1},
      {13, -2, 0},  {13, -2, 1},  {13, -2, 2}, {13, -2, 3}, {12, 0, 3},  {12, 0, 1},   {13, -3, -4}, {13, -3, -3},
      {13, -3, -2}, {13, -3, -1}, {13, -3, 0}, {13, -3, 1}, {13, -3, 2}, {13, -3, 3},  {12, -2, 3},  {12, -1, -2},
      {13, -1, -1}, {13, -1, -1}, {13, -1, 0}, {13, -1, 1}, {13, -1, 2}, {13, 0, 3},   {13, 0, 4},   {12, 0, 3},
  };
  StartDipAt(10, 91);
  foundry.march_sprite.x = 60;
  // Five calls finish the sinking; the next one takes step 0 of the path, from the march's x and y
  // 167.
  for (int frame = 0; frame < 5; frame++) UpdateDip();
  int x = 60, y = 167;
  for (int step = 0; step < 32; step++) {
    SCOPED_TRACE(step);
    UpdateDip();
    x += path[step][1];
    y += path[step][2];
    EXPECT_EQ(foundry.finale_sprite.x, x);
    EXPECT_EQ(foundry.finale_sprite.y, y);
    EXPECT_EQ(foundry.finale_sprite.seg, march_pictures[path[step][0]]);
  }
}

// Where each room's dip brings the hero up, and the climb out step by step.
TEST_F(DipTest, EachRoomsDipComesUpAtItsPlaceAndTheClimbFollowsItsPath) {
  // x_up is the DipXTable entry minus 8, such as 96 - 8 = 88 for room 0. Rooms 5 and 10 are left
  // out, as their entry is -1.
  struct Case {
    uint16_t room;
    int16_t x_up;
  };
  const Case cases[] = {{0, 88}, {1, 256}, {2, 296}, {3, 96}, {4, 136}, {6, 56}, {7, 56}, {8, 0}, {9, 64}};
  // Running sums from the floor at 136: up to 91, down to 140, up again to 130 and back to 136.
  const int16_t climb_ys[29] = {136, 127, 119, 112, 106, 101, 97,  94,  92,  91,  92,  94,  97,  101, 106,
                                112, 119, 127, 136, 140, 136, 133, 131, 130, 130, 131, 133, 136, 136};
  const int sink_pictures[5] = {39, 39, 40, 41, 42};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    // A case stops after 29 climb steps, one call before the dip clears itself, so the state has
    // to be reset for the next room.
    ResetFoundryState();
    BuildWalkRowTable();
    StartDipAt(c.room, 200);
    // Four frames, not five: the fifth picture is replaced by the blank one before the call
    // returns.
    for (int frame = 0; frame < 4; frame++) {
      UpdateDip();
      EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[sink_pictures[frame]]);
    }
    UpdateDip();
    EXPECT_EQ(foundry.hero_sprite.seg, blank_picture.data());
    EXPECT_EQ(foundry.hero_sprite.x, c.x_up);
    for (int step = 0; step < 29; step++) {
      UpdateDip();
      EXPECT_EQ(foundry.hero_sprite.y, climb_ys[step]) << step;
      // The sideways steps are 24 to 27: the clamp gives 1 at step 24, 4 at step 27 and still 4 at
      // step 28.
      EXPECT_EQ(foundry.hero_sprite.x, c.x_up + std::clamp(step - 23, 0, 4)) << step;
      EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[17]);
    }
  }
}

class StrikeScreenTest : public test::RunningLevelTest {
 protected:
  // Bucket icons on the page now shown, by their places.
  int IconsShown() {
    // The page on screen is the one that is not being drawn to.
    const uint16_t shown = back_page == PAGE0 ? PAGE1 : PAGE0;
    int icons = 0;
    for (int x = 48; x <= 240; x += 48) {
      bool any = false;
      for (int row = 20; row < 44; row++) {
        for (int b = 0; b < 4; b++) {
          // A row is 40 bytes and a bucket 4 bytes wide. A non-zero byte in any of the four planes
          // counts the place as filled.
          for (int k = 0; k < 4; k++) any |= pc::TheMachine().ega.plane[k][shown + row * 40 + x / 8 + b] != 0;
        }
      }
      icons += any ? 1 : 0;
    }
    return icons;
  }
};

// ShowStrikeScreen itself returns even at 7 strikes and shows no more than five buckets; ending
// the level is left to its callers. The elapsed time is cast to 16 bits so that a wrap of
// tick_count does no harm.
TEST_F(StrikeScreenTest, TheScreensShowTheStrikesAndLeaveTheSongSilenced) {
  for (int8_t strikes : {0, 1, 3, 4, 7}) {
    foundry.strike_total = strikes;
    const uint16_t start = tick_count;
    ShowStrikeScreen();
    EXPECT_EQ(IconsShown(), std::min<int>(strikes, 5));
    EXPECT_GE(static_cast<uint16_t>(tick_count - start), 512);
    EXPECT_EQ(song_silenced, 1);
  }
  foundry.strike_total = 4;
  ShowStrikeScreenOrEnd();  // returns below five
  EXPECT_EQ(IconsShown(), 4);
}

// Whole buckets in one colour: each stands in its own 32 x 24 box, 48
// pixels apart from x 48 at y 20; the first screen stays two seconds after
// its scroll, the second two seconds after its flip.
TEST_F(StrikeScreenTest, TheBucketsStandInTheirBoxesAndEachScreenStaysTwoSeconds) {
  uint8_t saved[sizeof bucket_picture];
  std::memcpy(saved, bucket_picture, sizeof saved);
  test::FillSprite(bucket_picture, 4, 24, 15);
  // The scroll is timed alone first, so that its length can be taken off the first screen's time.
  // The upper bounds allow 256 ticks, one second, beyond the two that are expected.
  const uint16_t scroll_start = tick_count;
  ScrollToBackPage();
  const uint16_t scroll = static_cast<uint16_t>(tick_count - scroll_start);
  auto lit = [](int x, int y) {
    const uint16_t shown = back_page == PAGE0 ? PAGE1 : PAGE0;
    // Bit 7 is the leftmost pixel of a byte. One plane is enough, because colour 15 sets the bit
    // in all four.
    return (pc::TheMachine().ega.plane[0][shown + y * 40 + x / 8] >> (7 - x % 8)) & 1;
  };
  foundry.strike_total = 3;
  uint16_t start = tick_count;
  ShowStrikeScreen();
  uint16_t took = static_cast<uint16_t>(tick_count - start);
  EXPECT_GE(took, scroll + 512);
  EXPECT_LT(took, scroll + 768);
  for (int x : {48, 96, 144}) {
    SCOPED_TRACE(x);
    // Two opposite corners are lit and the pixels just outside the box are dark, which fixes both
    // the place and the size.
    EXPECT_EQ(lit(x, 20), 1);
    EXPECT_EQ(lit(x + 31, 43), 1);
    EXPECT_EQ(lit(x - 1, 20), 0);
    EXPECT_EQ(lit(x + 32, 20), 0);
    EXPECT_EQ(lit(x, 19), 0);
    EXPECT_EQ(lit(x, 44), 0);
  }
  EXPECT_EQ(lit(192, 20), 0);
  foundry.strike_total = 4;
  start = tick_count;
  ShowStrikeScreenOrEnd();
  took = static_cast<uint16_t>(tick_count - start);
  EXPECT_GE(took, 512);
  EXPECT_LT(took, 768);
  EXPECT_EQ(lit(192, 20), 1);
  EXPECT_EQ(lit(240, 20), 0);
  std::memcpy(bucket_picture, saved, sizeof saved);
}

// A note takes 4 bytes, so seven notes end at offset 28. With a tune of zeros no end marker is
// found and one must stand there, or playing would run on past the tune.
TEST_F(StrikeScreenTest, TheLoseTuneAlwaysEndsWithinItsSevenNotes) {
  std::memset(lose_tune, 0, sizeof lose_tune);  // as when the tune did not load
  InstallFoundryLoseSong();
  EXPECT_EQ(SongNoteAt(28).divisor, SONG_END);
  // The divisor is stored low byte first: 0x10, 0x20 reads as 0x2010. The 0xFF pair at offset 4 is
  // the tune's own end, so no marker is added at 28.
  const uint8_t tune[] = {0x10, 0x20, 5, 0, 0xFF, 0xFF, 0, 0, 1, 2, 3};
  std::memcpy(lose_tune, tune, sizeof tune);
  InstallFoundryLoseSong();
  EXPECT_EQ(SongNoteAt(0).divisor, 0x2010);
  EXPECT_EQ(SongNoteAt(4).divisor, SONG_END);
  EXPECT_EQ(level_song[28], 0);  // left as copied
}

using EndingDeathTest = StrikeScreenTest;

// EXPECT_EXIT runs the call in a child process, so the exit does not stop the test program.
// GoogleTest runs suites named DeathTest before the others.
TEST_F(EndingDeathTest, TheFifthStrikeEndsTheLevelWithCodeZero) {
  foundry.strike_total = 5;
  EXPECT_EXIT(ShowStrikeScreenOrEnd(), ::testing::ExitedWithCode(0), "");
}

// The limit is tested at the start of the call with >=, so standing exactly on it is enough.
TEST_F(EndingDeathTest, TheMarchAtItsLimitEndsTheLevelWithCodeZero) {
  foundry.march_sprite.x = MARCH_LIMIT_X;
  EXPECT_EXIT(UpdateTimeLimitMarch(), ::testing::ExitedWithCode(0), "");
}

// Five sink calls come first, then the finale's count. After 69 finale calls the child reaches its
// own exit code 3; the 70th leaves through the win ending with 0. The parent's state is untouched
// by the first child, so both runs start at the same point.
TEST_F(EndingDeathTest, TheFinaleRunsSeventyFramesIntoTheWinEnding) {
  foundry.current_room = 10;
  foundry.hero_sprite.x = 200;
  foundry.dip_state = 1;
  auto finale = [] {
    for (int frame = 0; frame < 5 + 69; frame++) UpdateDip();
    std::exit(3);  // not over yet
  };
  EXPECT_EXIT(finale(), ::testing::ExitedWithCode(3), "");
  auto finale_and_one = [] {
    for (int frame = 0; frame < 5 + 70; frame++) UpdateDip();
    std::exit(3);
  };
  EXPECT_EXIT(finale_and_one(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace foundry
