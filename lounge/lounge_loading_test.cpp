// The lounge's loaders: the sample data splits whole at the sizes the
// level draws, and files that are missing or whose sizes are wrong leave
// empty pictures, never more than a buffer holds.
#include "lounge/lounge_loading.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/cmp_picture.h"
#include "common/packed_file.h"
#include "common/song.h"
#include "lounge/lounge_scenes.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_test_support.h"

namespace lounge {

using namespace test;
namespace {

using test::Bytes;

bool AllBytes(const uint8_t* p, uint32_t n, uint8_t value) {
  for (uint32_t i = 0; i < n; i++)
    if (p[i] != value) return false;
  return true;
}

// Transparent: colour 0 and a mask that keeps the background everywhere.
bool IsEmptySprite(const uint8_t* picture, FrameSize size) {
  const uint32_t plane = uint32_t{size.w} * size.h;
  return AllBytes(picture, 4 * plane, 0) && AllBytes(picture + 4 * plane, plane, 0xFF);
}

struct Sheet {
  const char* name;
  const FrameSize* sizes;
  int count;
  const uint8_t* frames;
  uint32_t frame_bytes;
  int planes;
};

class SampleDataTest : public LoungeTest {
 protected:
  static pc::Config Disk2() {
    pc::Config config;
    std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", DISK2_DIR);
    return config;
  }
  SampleDataTest() : LoungeTest(Disk2()) {}
};

// Every sheet of the sample data holds its pictures at the sizes the level
// draws them at, so none is left empty; the songs fit their buffers.
TEST_F(SampleDataTest, EverySheetSplitsWhole) {
  LoadLoungeFiles();
  static const FrameSize WAITER[16] = {{6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48},
                                       {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}};
  static const FrameSize ITEMS[8] = {{2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}};
  const Sheet sheets[] = {
      {"toblft.cmp", hero_sheet_sizes, HERO_FRAMES, buffers.hero_frames[0], HERO_FRAME_BYTES, 5},
      {"tobrgt.cmp", hero_sheet_sizes, HERO_FRAMES, buffers.hero_frames[HERO_RIGHT], HERO_FRAME_BYTES, 5},
      {"pena16.cmp", WAITER, 16, buffers.waiter_frames[0], WAITER_FRAME_BYTES, 5},
      {"penb15.cmp", WAITER, 15, buffers.waiter_frames[16], WAITER_FRAME_BYTES, 5},
      {"penc15.cmp", WAITER, 15, buffers.waiter_frames[31], WAITER_FRAME_BYTES, 5},
      {"gorall.cmp", bouncer_sheet_sizes, BOUNCER_FRAMES, buffers.bouncer_frames[0], BOUNCER_FRAME_BYTES, 5},
      {"cupnap.ibm", ITEMS, ITEM_PICTURES, buffers.item_pictures[0], ITEM_PICTURE_BYTES, 5},
      {"drunk.cmp", drunk_frame_sizes, DRUNK_FRAMES, buffers.drunk_frames[0], DRUNK_FRAME_BYTES, 5},
      {"crows.cmp", crow_sheet_sizes, CROW_FRAMES, buffers.crow_frames[0], CROW_FRAME_BYTES, 5},
      {"throw.cmp", throw_sheet_sizes, THROW_FRAMES, buffers.throw_frames[0], THROW_FRAME_BYTES, 5},
      {"vera.cmp", win_sheet_sizes, WIN_PICTURES, buffers.win_pictures[0], WIN_PICTURE_BYTES, 4},
      {"fridge.cmp", fridge_sheet_sizes, FRIDGE_PICTURES, buffers.fridge_pictures[0], FRIDGE_PICTURE_BYTES, 4},
  };
  for (const Sheet& s : sheets) {
    for (int k = 0; k < s.count; k++) {
      const FrameSize size = s.sizes[k];
      ASSERT_LE(s.planes * uint32_t{size.w} * size.h, s.frame_bytes) << s.name << " " << k;
      const uint8_t* frame = s.frames + k * s.frame_bytes;
      if (s.planes == 5) {
        EXPECT_FALSE(IsEmptySprite(frame, size)) << s.name << " picture " << k;
      } else {
        EXPECT_FALSE(AllBytes(frame, 4 * size.w * size.h, 0)) << s.name << " picture " << k;
      }
    }
  }
  EXPECT_FALSE(IsEmptySprite(buffers.balloon_picture, {BALLOON_W, BALLOON_H}));
  EXPECT_FALSE(AllBytes(buffers.trash_picture, TRASH_BYTES, 0));
  EXPECT_FALSE(AllBytes(buffers.figure_picture, FIGURE_BYTES, 0));
  // The lose tune ends within the 30 bytes the game-over ending copies.
  bool ends = false;
  for (int at = 0; at + 4 <= LOSE_TUNE_COPY_BYTES; at += 4) {
    ends = ends || (buffers.lose_tune_buffer[at] == 0xFF && buffers.lose_tune_buffer[at + 1] == 0xFF);
  }
  EXPECT_TRUE(ends);
  EXPECT_GT(song_buffer_bytes, 100u);
}

// The sheets are split through the club picture's buffer, so the club is
// loaded after the last of them: after all the files it is the club.
TEST_F(SampleDataTest, TheClubIsLoadedAfterTheSheets) {
  LoadLoungeFiles();
  std::vector<uint8_t> club(BACKGROUND_BYTES);
  LoadCmpPicture(club.data(), BACKGROUND_BYTES, "inkbig.cmp");
  EXPECT_EQ(std::memcmp(buffers.background_picture, club.data(), 4 + 4 * 8000), 0);
}

// Crow 2 stands past the right edge: its last columns are clear, so the
// stamp that cuts it loses nothing.
TEST_F(SampleDataTest, CrowTwoEndsBeforeTheEdge) {
  LoadCrowFrames();
  for (int k = 5; k <= 8; k++) {
    const FrameSize size = crow_sheet_sizes[k];
    const uint8_t* mask = buffers.crow_frames[k] + 4 * size.w * size.h;
    for (int row = 0; row < size.h; row++) EXPECT_EQ(mask[row * size.w + size.w - 1] & 0x0F, 0x0F) << k;
  }
}

class LoadingTest : public LoungeTest {
 protected:
  static pc::Config Drive(const test::TempDir& dir) { return test::DriveConfig(&dir); }
  LoadingTest() : LoungeTest(Drive(dir_)) {}
  static inline test::TempDir dir_;
};

Bytes MaskedPicture(uint16_t w, uint16_t h, uint8_t fill) {
  Bytes planes(5 * w * h, fill);
  std::memset(planes.data() + 4 * w * h, 0, w * h);  // solid
  return test::PictureFileBytes(w, h, planes);
}

// A picture whose size is not the one the level draws, and all after it,
// are left empty; a sheet that does not open leaves no trace of the one
// decoded before it.
TEST_F(LoadingTest, WrongSizesAndMissingSheetsGiveEmptyFrames) {
  Bytes pack = MaskedPicture(10, 32, 0x11);
  const Bytes wrong = MaskedPicture(10, 40, 0x22);
  pack.insert(pack.end(), wrong.begin(), wrong.end());
  const Bytes third = MaskedPicture(10, 32, 0x33);
  pack.insert(pack.end(), third.begin(), third.end());
  dir_.Write("gorall.cmp", test::CmpFileBytes(pack, 40, 0xE7));
  LoadBouncerFrames();
  EXPECT_TRUE(AllBytes(buffers.bouncer_frames[0], 4 * 320, 0x11));
  for (int k = 1; k < BOUNCER_FRAMES; k++) {
    EXPECT_TRUE(IsEmptySprite(buffers.bouncer_frames[k], bouncer_sheet_sizes[k])) << k;
  }
  LoadDrunkFrames();  // not on the drive
  for (int k = 0; k < DRUNK_FRAMES; k++) {
    EXPECT_TRUE(IsEmptySprite(buffers.drunk_frames[k], drunk_frame_sizes[k])) << k;
  }
  std::filesystem::remove(dir_.path() + "/gorall.cmp");
}

// A picture read straight from its file with a size larger than its
// buffer stops the reading there.
TEST_F(LoadingTest, DirectPicturesOfTheWrongSizeAreNotRead) {
  Bytes file = MaskedPicture(2, 8, 0x44);
  const Bytes big = MaskedPicture(200, 100, 0x55);
  file.insert(file.end(), big.begin(), big.end());
  dir_.Write("cupnap.ibm", file);
  LoadItemPictures();
  EXPECT_TRUE(AllBytes(buffers.item_pictures[0], 64, 0x44));
  for (int k = 1; k < ITEM_PICTURES; k++) EXPECT_TRUE(AllBytes(buffers.item_pictures[k], 80, 0)) << k;
  std::filesystem::remove(dir_.path() + "/cupnap.ibm");
  LoadItemPictures();  // not there: empty items and drinks rather than black boxes
  for (int k = 0; k < ITEM_PICTURES; k++) EXPECT_TRUE(IsEmptySprite(buffers.item_pictures[k], {2, 8})) << k;
}

TEST_F(LoadingTest, BalloonPlanesStartAtTheBuffer) {
  Bytes planes(5 * BALLOON_W * BALLOON_H, 0);
  planes[0] = 0x5A;
  planes[BALLOON_MASK] = 0xA5;
  dir_.Write("ebaloon1.cmp", test::CmpFileBytes(test::PictureFileBytes(BALLOON_W, BALLOON_H, planes), 24, 0xE7));
  LoadBalloon();
  EXPECT_EQ(buffers.balloon_picture[0], 0x5A);
  EXPECT_EQ(buffers.balloon_picture[BALLOON_MASK], 0xA5);
  std::filesystem::remove(dir_.path() + "/ebaloon1.cmp");
  LoadBalloon();  // not there: an empty balloon rather than a black box
  EXPECT_TRUE(IsEmptySprite(buffers.balloon_picture, {BALLOON_W, BALLOON_H}));
}

// A song file claiming more packed bytes than the pack buffer holds is
// refused with the bell; the level's song is then only its end word.
TEST_F(LoadingTest, AnOversizedSongIsRefused) {
  Bytes song(3 + 40000, 0x22);
  song[0] = 0x10;  // 36880 packed bytes
  song[1] = 0x90;
  song[2] = 0xF1;
  dir_.Write("ink.sng", song);
  LoadLoungeSong();
  EXPECT_EQ(pack_length, 0);
  EXPECT_EQ(song_buffer_bytes, 2u);
  std::filesystem::remove(dir_.path() + "/ink.sng");
}

// A song that does not open ends the program with exit code 0.
TEST_F(LoadingTest, AMissingSongEndsTheProgram) { EXPECT_EXIT(LoadLoungeSong(), ::testing::ExitedWithCode(0), ""); }

// Each sheet split at the sizes its pictures are drawn at: a file made of
// pictures of exactly those sizes lands whole, picture k in frame k.
TEST_F(LoadingTest, EverySheetSplitsAtTheSizesItsPicturesAreDrawnAt) {
  struct Size {
    uint16_t w, h;
  };
  struct Case {
    const char* file;
    void (*load)();
    std::vector<Size> sizes;
    int planes;
    const uint8_t* frames;
    uint32_t frame_bytes;
  };
  // clang-format off
  // The hero's frames 0-15 are his pictures at steps 0-15 of a circuit
  // walked left, 16 and 17 those at steps 2 and 3, 18 that at step 13.
  const std::vector<Size> hero = {
      {10, 56}, {8, 56}, {6, 56}, {6, 48}, {4, 40}, {6, 48}, {6, 48}, {8, 32}, {6, 32}, {8, 32},
      {6, 64}, {8, 64}, {6, 64}, {4, 72}, {8, 72}, {6, 56}, {6, 56}, {6, 48}, {4, 72}};
  const std::vector<Size> waiter_a(16, Size{6, 48});
  const std::vector<Size> waiter_bc(15, Size{6, 48});
  const std::vector<Size> bouncer = {
      {10, 32}, {10, 32}, {10, 32}, {10, 32}, {10, 32}, {10, 32}, {10, 32}, {10, 32}, {10, 32},
      {10, 32}, {8, 48}, {8, 48}};
  const std::vector<Size> drunk = {
      {6, 40}, {6, 48}, {8, 88}, {8, 48}, {8, 48}, {8, 48}, {4, 32}, {4, 32},
      {4, 32}, {4, 32}, {4, 48}, {6, 32}, {6, 32}, {4, 32}, {4, 32}};
  const std::vector<Size> crows = {  // 0-4 crow 1, 5-8 crow 2, 9-15 crow 3
      {6, 24}, {6, 24}, {6, 24}, {6, 24}, {6, 24}, {6, 19}, {6, 19}, {6, 19},
      {6, 19}, {4, 21}, {4, 21}, {4, 21}, {4, 21}, {4, 21}, {4, 21}, {4, 21}};
  const std::vector<Size> thrown = {{6, 40}, {6, 40}, {6, 40}, {6, 40}, {6, 40}, {6, 40}, {6, 40}, {4, 24}};
  const Case cases[] = {
      {"toblft.cmp", LoadWalkerFrames, hero, 5, buffers.hero_frames[0], HERO_FRAME_BYTES},
      {"tobrgt.cmp", LoadWalkerFrames, hero, 5, buffers.hero_frames[19], HERO_FRAME_BYTES},
      {"pena16.cmp", LoadWalkerFrames, waiter_a, 5, buffers.waiter_frames[0], WAITER_FRAME_BYTES},
      {"penb15.cmp", LoadWalkerFrames, waiter_bc, 5, buffers.waiter_frames[16], WAITER_FRAME_BYTES},
      {"penc15.cmp", LoadWalkerFrames, waiter_bc, 5, buffers.waiter_frames[31], WAITER_FRAME_BYTES},
      {"gorall.cmp", LoadBouncerFrames, bouncer, 5, buffers.bouncer_frames[0], BOUNCER_FRAME_BYTES},
      {"drunk.cmp", LoadDrunkFrames, drunk, 5, buffers.drunk_frames[0], DRUNK_FRAME_BYTES},
      {"crows.cmp", LoadCrowFrames, crows, 5, buffers.crow_frames[0], CROW_FRAME_BYTES},
      {"throw.cmp", LoadThrowFrames, thrown, 5, buffers.throw_frames[0], THROW_FRAME_BYTES},
      {"vera.cmp", LoadWinPictures, {{40, 116}, {24, 84}}, 4, buffers.win_pictures[0], WIN_PICTURE_BYTES},
      {"fridge.cmp", LoadFridgePictures, {{18, 134}, {18, 149}, {22, 4}, {2, 8}, {40, 66}}, 4,
       buffers.fridge_pictures[0], FRIDGE_PICTURE_BYTES},
  };
  // clang-format on
  for (const Case& c : cases) {
    Bytes pack;
    std::vector<Bytes> planes;
    for (size_t k = 0; k < c.sizes.size(); k++) {
      // Runs of 16 bytes: distinct along the picture, and packed small
      // enough for the largest sheet.
      Bytes bytes(size_t{c.sizes[k].w} * c.sizes[k].h * c.planes);
      for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(37 * k + i / 16);
      planes.push_back(bytes);
      const Bytes picture = test::PictureFileBytes(c.sizes[k].w, c.sizes[k].h, planes.back());
      pack.insert(pack.end(), picture.begin(), picture.end());
    }
    dir_.Write(c.file, test::CmpFileBytes(pack, 1, 0xE7));  // stride 1: the runs stay runs
    c.load();
    for (size_t k = 0; k < c.sizes.size(); k++) {
      EXPECT_EQ(std::memcmp(c.frames + k * c.frame_bytes, planes[k].data(), planes[k].size()), 0)
          << c.file << " picture " << k;
    }
    std::filesystem::remove(dir_.path() + "/" + c.file);
  }
}

// The pictures read straight from their files, at their sizes: the eight
// items, the trash picture and the balloon's figure.
TEST_F(LoadingTest, DirectPicturesAreReadAtTheirSizes) {
  struct Case {
    const char* file;
    void (*load)();
    int count;
    uint16_t w, h;
    int planes;
    const uint8_t* dest;
    uint32_t dest_bytes;
  };
  const Case cases[] = {
      {"cupnap.ibm", LoadItemPictures, 8, 2, 8, 5, buffers.item_pictures[0], ITEM_PICTURE_BYTES},
      {"trash.ibm", LoadTrashPicture, 1, 26, 112, 1, buffers.trash_picture, TRASH_BYTES},
      {"ew5.ibm", LoadBalloonFigure, 1, 20, 88, 1, buffers.figure_picture, FIGURE_BYTES},
  };
  for (const Case& c : cases) {
    Bytes file;
    std::vector<Bytes> planes;
    for (int k = 0; k < c.count; k++) {
      planes.push_back(test::Pattern(size_t{c.w} * c.h * c.planes, static_cast<uint32_t>(k + 7)));
      const Bytes picture = test::PictureFileBytes(c.w, c.h, planes.back());
      file.insert(file.end(), picture.begin(), picture.end());
    }
    file.insert(file.end(), 64, 0xEE);  // more than the pictures: never read
    dir_.Write(c.file, file);
    uint8_t* after = const_cast<uint8_t*>(c.dest) + (c.count - 1) * c.dest_bytes + planes.back().size();
    *after = 0x11;
    c.load();
    for (int k = 0; k < c.count; k++) {
      EXPECT_EQ(std::memcmp(c.dest + k * c.dest_bytes, planes[k].data(), planes[k].size()), 0)
          << c.file << " picture " << k;
    }
    EXPECT_EQ(*after, 0x11) << c.file;
    std::filesystem::remove(dir_.path() + "/" + c.file);
  }
}

}  // namespace
}  // namespace lounge
