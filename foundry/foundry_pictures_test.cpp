// The loaders: pictures into their own slots, songs into their buffers,
// and what missing or oversized files leave behind.
#include "foundry/foundry_pictures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/test_support.h"
#include "foundry/creatures.h"
#include "foundry/foundry_state.h"
#include "platform/machine.h"

namespace foundry {

namespace {

using test::Bytes;

// Each test begins with zeroed picture and song buffers, so a nonzero byte afterwards shows a
// write. `dir_` has to stay declared above `scope_`: members are built in declaration order, and
// the machine's drive configuration takes the directory's address.
class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() : scope_(test::DriveConfig(&dir_)) {
    test::ResetLibrary();
    std::memset(gag_pictures, 0, sizeof gag_pictures);
    std::memset(hero_pictures, 0, sizeof hero_pictures);
    std::memset(level_song, 0, sizeof level_song);
    std::memset(lose_tune, 0, sizeof lose_tune);
  }
  uint32_t Bells() const { return pc::TheMachine().speaker.bells; }
  test::TempDir dir_;
  pc::MachineScope scope_;
};

// A sprite picture's file bytes whose planes are all `fill`.
Bytes SpriteFile(uint16_t w, uint16_t h, uint8_t fill) { return test::PictureFileBytes(w, h, Bytes(5u * w * h, fill)); }

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; i++) {
    if (p[i] != 0) return false;
  }
  return true;
}

TEST_F(LoadingTest, AMissingPackRingsOncePerPictureAndLoadsNothing) {
  LoadGagPictures();
  EXPECT_EQ(Bells(), uint32_t(GAG_PICTURES));
  EXPECT_TRUE(AllZero(&gag_pictures[0][0], sizeof gag_pictures));
}

TEST_F(LoadingTest, APackPutsEachPictureInItsOwnSlot) {
  Bytes pack;
  for (int k = 0; k < GAG_PICTURES; k++) {
    // The fill is k + 1, not k, so that picture 0 cannot be mistaken for a cleared slot.
    const Bytes one = SpriteFile(GAG_SHAPES[k].w, GAG_SHAPES[k].h, static_cast<uint8_t>(k + 1));
    pack.insert(pack.end(), one.begin(), one.end());
  }
  dir_.Write("fourgags.ibm", pack);
  LoadGagPictures();
  EXPECT_EQ(Bells(), 0u);
  for (int k = 0; k < GAG_PICTURES; k++) {
    EXPECT_EQ(gag_pictures[k][0], k + 1) << k;
    // The last plane byte proves the whole picture arrived: picture 5 is 4 by 24, so it ends at 5
    // * 4 * 24 - 1 = 479.
    EXPECT_EQ(gag_pictures[k][SpriteBytes(GAG_SHAPES[k]) - 1], k + 1) << k;
  }
  EXPECT_EQ(gag_pictures[0][SpriteBytes(GAG_SHAPES[0])], 0);  // nothing past its planes
}

TEST_F(LoadingTest, ASheetThatDoesNotOpenSplitsNothingFromTheStaleBuffer) {
  // What an earlier sheet left: sizes that would run far past a slot.
  for (uint32_t p = 0; p < sizeof ScratchBuffer; p++) ScratchBuffer[p] = 0x40;
  // Each stale size word reads 0x4040, or 16448, so splitting the buffer without a freshly read
  // sheet would write far outside the slots.
  LoadHeroSheet();
  EXPECT_EQ(Bells(), 1u);
  EXPECT_TRUE(AllZero(&hero_pictures[0][0], sizeof hero_pictures));
}

TEST_F(LoadingTest, ASheetPictureTooLargeForItsSlotIsLeftOutAndTheRestLand) {
  Bytes sheet = SpriteFile(4, 24, 0x11);
  // At 5 * 5 * 24 = 600 bytes this picture exceeds the 480-byte slot. The loader must still step
  // over it by its size in the file, or picture 2 and those after it would be read from the wrong
  // place.
  const Bytes too_large = SpriteFile(5, 24, 0x22);
  sheet.insert(sheet.end(), too_large.begin(), too_large.end());
  for (int k = 2; k < HERO_PICTURES; k++) {
    const Bytes one = SpriteFile(4, 24, static_cast<uint8_t>(k));
    sheet.insert(sheet.end(), one.begin(), one.end());
  }
  dir_.Write("tobias.cmp", test::CmpFileBytes(sheet, 40, 0xF7));
  LoadHeroSheet();
  EXPECT_EQ(hero_pictures[0][0], 0x11);
  EXPECT_TRUE(AllZero(hero_pictures[1], HERO_PICTURE_BYTES));
  EXPECT_EQ(hero_pictures[2][0], 2);
  EXPECT_EQ(hero_pictures[51][HERO_PICTURE_BYTES - 1], 51);
}

TEST_F(LoadingTest, ALoseTuneLongerThanItsBufferStopsThereAndLeavesTheSongAlone) {
  Bytes tune;
  for (int k = 0; k < 20; k++) test::PutLe16(tune, 2000), test::PutLe16(tune, 10);
  test::PutLe16(tune, 0xFFFF), test::PutLe16(tune, 0);
  dir_.Write("ulose.sng", test::PackedFileBytes(tune, 0xF3));
  Bytes song;
  test::PutLe16(song, 3000), test::PutLe16(song, 20), test::PutLe16(song, 0xFFFF), test::PutLe16(song, 0);
  dir_.Write("fac.sng", test::PackedFileBytes(song, 0xF3));
  LoadFoundrySong();
  LoadFoundryLoseSong();
  EXPECT_EQ(std::memcmp(lose_tune, tune.data(), LOSE_TUNE_BYTES), 0);
  EXPECT_EQ(std::memcmp(level_song, song.data(), song.size()), 0);
}

// The two creature sheets and which room draws from which: the first
// sheet's second half is room 2's, its first half room 8's; the second
// sheet's first half room 7's, its second half that of rooms 3 and 9.
TEST_F(LoadingTest, EachRoomsCreatureDrawsFromItsSheet) {
  for (int file = 1; file <= 2; file++) {
    Bytes sheet;
    for (int k = 0; k < 52; k++) {
      const Bytes one = SpriteFile(4, 24, static_cast<uint8_t>(100 * (file - 1) + 1 + k));
      sheet.insert(sheet.end(), one.begin(), one.end());
    }
    dir_.Write(file == 1 ? "weasles1.cmp" : "weasles2.cmp", test::CmpFileBytes(sheet, 40, 0xF7));
  }
  LoadCreatureSheets();
  ResetFoundryState();
  BuildWalkRowTable();
  struct Case {
    uint16_t room;
    int sheet, first;  // the sheet and its picture that walks right in step 0
  };
  for (const Case& c : {Case{2, 1, 26}, {3, 2, 26}, {7, 2, 0}, {8, 1, 0}, {9, 2, 26}}) {
    SCOPED_TRACE(c.room);
    foundry.current_room = c.room;
    RoomCreatureRecord& creature = foundry.RoomCreature[c.room];
    creature.x = 150;
    creature.dx = 4;
    creature.walk_frame = 0;
    UpdateRoomCreature();
    EXPECT_EQ(foundry.creature_sprite.seg[0], 100 * (c.sheet - 1) + 1 + c.first);
    creature.x = 150;
    creature.dx = -4;
    creature.walk_frame = 3;
    UpdateRoomCreature();  // walking left: picture 8 + step
    EXPECT_EQ(foundry.creature_sprite.seg[0], 100 * (c.sheet - 1) + 1 + c.first + 11);
    creature.state = 20;  // leaving: the balloon, picture 25, is drawn last
    foundry.flying_y = 0;
    foundry.wobble_index = 0;
    UpdateRoomCreature();
    EXPECT_EQ(foundry.creature_sprite.seg[0], 100 * (c.sheet - 1) + 1 + c.first + 25);
  }
}

}  // namespace

}  // namespace foundry
