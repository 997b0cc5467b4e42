// The song search over the drives, the single-picture loaders and the
// loading of the whole data set.
#include "opener/opener_loaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ega_registers.h"
#include "common/packed_file.h"
#include "opener/opener_test_support.h"
#include "opener/presentation.h"
#include "platform/keyboard.h"

namespace opener {

namespace {

using test::Bytes;
namespace fs = std::filesystem;

// The escape byte put into each packed file here and expected back in pack_escape.
constexpr uint8_t E = 0xF7;

// A key some ticks into the wait, and the file put on a drive as the key
// arrives (the player inserting the disk).
const test::TempDir* g_insert_drive;
// The keyboard handler found at vector 9, kept so that the replacement can pass the key on.
pc::Isr g_system_keyboard;
// Counted down on the user tick; at 0 it stays there, so Enter is sent once.
int g_ticks_before_key;
int g_keys;

// The file is written before the system's handler sees the key, so the search cannot wake from its
// wait and try drive A while the disk is still empty.
void InsertDiskThenKeyboard() {
  if (g_insert_drive) g_insert_drive->Write("ttl.sng", test::PackedFileBytes({5, 6, 7}, E));
  g_keys++;
  g_system_keyboard();
}

// With a start value of 4 the fourth tick presses and releases Enter, and later ticks do nothing.
void PressEnterLater() {
  if (g_ticks_before_key > 0 && --g_ticks_before_key == 0) {
    pc::KeyDown(0x1C, false);
    pc::KeyUp(0x1C, false);
  }
}

// A null insert sends the key alone, for a song that is already on its drive. The old vector 9 is
// read before the new one is set; the other way round the replacement would call itself.
void ExpectKeyWaitLater(const test::TempDir* insert) {
  g_insert_drive = insert;
  g_system_keyboard = pc::GetVector(9);
  g_ticks_before_key = 4;
  g_keys = 0;
  pc::SetVector(9, InsertDiskThenKeyboard);
  pc::SetVector(0x1C, PressEnterLater);
}

// Row 0 of the text screen, as the BIOS draws `text` there.
Bytes TextRow(const char* text) {
  // The reference text is drawn on a machine of its own, which ends with this function.
  pc::MachineScope fresh;
  pc::BiosSetMode(MODE_0D);
  pc::BiosSetCursor(0, 0, 0);
  pc::DosPrintString(text);
  Bytes row;
  // One text row is 8 lines of 40 bytes, 320 bytes a plane, so the four planes give 1280 bytes,
  // plane after plane.
  for (int k = 0; k < 4; k++)
    row.insert(row.end(), pc::TheMachine().ega.plane[k], pc::TheMachine().ega.plane[k] + 8 * 40);
  return row;
}

// Same layout as TextRow, taken from the running machine, so the two compare byte for byte.
Bytes ShownRow0() {
  Bytes row;
  for (int k = 0; k < 4; k++)
    row.insert(row.end(), pc::TheMachine().ega.plane[k], pc::TheMachine().ega.plane[k] + 8 * 40);
  return row;
}

TEST(SongSearchTest, FindsTheSongHereOrOnDriveBWithoutABell) {
  struct Case {
    const char* name;
    bool on_a, on_b;
  };
  for (const Case& c : {Case{"current drive", true, false}, Case{"drive B", false, true}}) {
    SCOPED_TRACE(c.name);
    test::ResetOpener();
    test::TempDir a, b;
    if (c.on_a) a.Write("ttl.sng", test::PackedFileBytes({1, 2, 3}, E));
    if (c.on_b) b.Write("ttl.sng", test::PackedFileBytes({1, 2, 3}, E));
    pc::MachineScope scope(test::DriveConfig(&a, &b));
    // Cleared first, so that the bytes checked below come from this search.
    ClearPackBuffer();
    ReadPackedFileFromDrives("ttl.sng");
    EXPECT_EQ(pack_length, 3);
    EXPECT_EQ(pack_escape, E);
    EXPECT_EQ(pack_buffer[2], 3);
    EXPECT_EQ(pc::TheMachine().speaker.bells, 0u);
    EXPECT_EQ(pc::DosGetDrive(), 0);  // the current drive stays
  }
}

TEST(SongSearchTest, NamesTheMissingSongThenWaitsForAKeyBeforeDriveA) {
  const Bytes message = TextRow("Cannot find ttl.sng$");
  struct Case {
    const char* name;
    bool drive_b;
  };
  for (const Case& c : {Case{"started from drive B, song on A", true}, Case{"no drive B, disk inserted", false}}) {
    SCOPED_TRACE(c.name);
    test::ResetOpener();
    test::TempDir a, b;
    pc::Config config = test::DriveConfig(&a, c.drive_b ? &b : nullptr);
    if (c.drive_b) {
      config.start_drive = 1;
      a.Write("ttl.sng", test::PackedFileBytes({5, 6, 7}, E));
    }
    pc::MachineScope scope(config);
    pc::BiosSetMode(MODE_0D);
    ExpectKeyWaitLater(c.drive_b ? nullptr : &a);
    ClearPackBuffer();
    ReadPackedFileFromDrives("ttl.sng");
    EXPECT_EQ(g_keys, 1);  // found after the key
    EXPECT_EQ(pack_length, 3);
    EXPECT_EQ(pack_buffer[0], 5);
    // One bell means one failed round: the try on drive A after the key succeeded.
    EXPECT_EQ(pc::TheMachine().speaker.bells, 1u);
    EXPECT_EQ(pc::DosGetDrive(), c.drive_b ? 1 : 0);
    // Only the message's first line is compared; the request for the disk stands on the row below.
    EXPECT_EQ(ShownRow0(), message);
  }
}

TEST(SongSearchTest, LengthBeyondThePackBufferIsRefused) {
  test::ResetOpener();
  test::TempDir a;
  // The length comes low byte first, 01h 7Dh for 7D01h, and the escape byte follows it.
  Bytes file = {0x01, 0x7D, E};  // 32001 bytes
  // The body is present in full, so the refusal rests on the length and not on a file that ends
  // early.
  file.resize(3 + 32001, 9);
  a.Write("ttl.sng", file);
  pc::MachineScope scope(test::DriveConfig(&a));
  ClearPackBuffer();
  ReadPackedFileFromDrives("ttl.sng");
  // Nothing was stored. The file did open, so the search ended there, and the one bell is for the
  // refused body.
  EXPECT_EQ(pack_length, 0);
  EXPECT_EQ(pack_buffer[0], 0);
  EXPECT_EQ(pc::TheMachine().speaker.bells, 1u);
}

TEST(PictureLoaderTest, PlanesFromTheBufferStartAndSizesNoted) {
  test::ResetOpener();
  test::TempDir a;
  // Five planes of 3 x 4 make 60 bytes, which fit the 64-byte buffer.
  const Bytes sprite = test::Pattern(5 * 3 * 4, 1);
  const Bytes figure = test::Pattern(2 * 5, 2);
  a.Write("credit.raw", test::PictureFileBytes(3, 4, sprite));
  a.Write("figure.ibm", test::PictureFileBytes(2, 5, figure));
  a.Write("balloon.ibm", test::PictureFileBytes(3, 4, sprite));
  pc::MachineScope scope(test::DriveConfig(&a));
  uint8_t buffer[64] = {};
  PictureInfo info = {};
  ASSERT_TRUE(LoadCreditPicture("credit.raw", buffer, sizeof buffer, info));
  EXPECT_EQ(Bytes(buffer, buffer + sprite.size()), sprite);  // no header left
  EXPECT_EQ(info.height, 4);
  EXPECT_EQ(info.width, 3);
  // The mask follows four colour planes of 12 bytes each, at offset 48.
  EXPECT_EQ(info.mask_offset, 4 * 3 * 4);

  PictureInfo figure_info = {};
  ASSERT_TRUE(LoadFigurePicture("figure.ibm", buffer, sizeof buffer, figure_info));
  // The buffer is used again: the figure's 10 bytes replace the start of the sprite.
  EXPECT_EQ(Bytes(buffer, buffer + figure.size()), figure);
  EXPECT_EQ(figure_info.height, 5);
  EXPECT_EQ(figure_info.width, 2);

  ASSERT_TRUE(LoadSpritePicture("balloon.ibm", buffer, sizeof buffer));
  EXPECT_EQ(opener.balloon_sprite.w, 3);
  EXPECT_EQ(opener.balloon_sprite.h, 4);
  EXPECT_EQ(opener.balloon_sprite.mask_off, 48);
  EXPECT_EQ(pc::TheMachine().speaker.bells, 0u);
}

TEST(PictureLoaderTest, MissingOrOversizedPictureRingsAndChangesNothing) {
  test::ResetOpener();
  test::TempDir a;
  // 80 bytes are more than the 64 of the buffer.
  a.Write("big.raw", test::PictureFileBytes(4, 4, test::Pattern(5 * 16, 3)));  // 80 bytes of planes
  // 8000h x 2 is 10000h, which is 0 in 16 bits and would seem to fit. The header alone is enough
  // here, as the size is refused before any plane is read.
  a.Write("wide.raw", test::PictureFileBytes(0x8000, 2, {}));                  // 16-bit size would wrap
  pc::MachineScope scope(test::DriveConfig(&a));
  uint8_t buffer[64];
  // A fill that shows any byte written, the copied header included.
  std::memset(buffer, 0x5A, sizeof buffer);
  const PictureInfo before = {7, 8, 9};
  opener.balloon_sprite.w = 11;
  for (const char* name : {"big.raw", "wide.raw", "none.raw"}) {
    SCOPED_TRACE(name);
    PictureInfo info = before;
    EXPECT_FALSE(LoadCreditPicture(name, buffer, sizeof buffer, info));
    EXPECT_EQ(info.width, before.width);
    EXPECT_EQ(info.height, before.height);
    EXPECT_FALSE(LoadSpritePicture(name, buffer, sizeof buffer));
    EXPECT_EQ(opener.balloon_sprite.w, 11);
    for (uint8_t b : buffer) ASSERT_EQ(b, 0x5A);
  }
  // Three names, each tried by two loaders, one bell a try.
  EXPECT_EQ(pc::TheMachine().speaker.bells, 6u);
}

TEST(FridgePartsTest, APartTooLargeForItsBufferIsSkippedTheRestLoad) {
  test::ResetOpener();
  test::TempDir a;
  Bytes file;
  Bytes parts[FRIDGE_PARTS];
  for (int k = 0; k < FRIDGE_PARTS; k++) {
    // The second fridge part claims more than its buffer holds.
    const uint16_t w = k == 1 ? 40 : FRIDGE_PART_SIZES[k].w, h = k == 1 ? 100 : FRIDGE_PART_SIZES[k].h;
    // Each part has its own pattern seed, so a part read from the wrong place in the file would
    // show. The second one is 4 x 40 x 100 = 16000 bytes, and the loader has to seek past all of
    // them to find the third.
    parts[k] = test::Pattern(4u * w * h, 20 + k);
    const Bytes picture = test::PictureFileBytes(w, h, parts[k]);
    file.insert(file.end(), picture.begin(), picture.end());
  }
  a.Write("fridge.ibm", file);
  pc::MachineScope scope(test::DriveConfig(&a));
  LoadFridgeParts();
  EXPECT_EQ(pc::TheMachine().speaker.bells, 1u);
  for (int k = 0; k < FRIDGE_PARTS; k++) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(opener.fridge_part_loaded[k], k != 1);
    if (k != 1) {
      EXPECT_EQ(Bytes(opener.fridge_part[k], opener.fridge_part[k] + parts[k].size()), parts[k]);
    }
  }
  // The skipped part's header was not copied either: its first byte would be 40.
  EXPECT_EQ(opener.fridge_part[1][0], 0);
}

// The generated data set in a drive of its own, less some files.
void CopyDataSet(const test::TempDir& to, std::initializer_list<const char*> leave_out) {
  for (const auto& entry : fs::directory_iterator(DISK1_DIR)) {
    const std::string name = entry.path().filename().string();
    bool left_out = false;
    // Names must match exactly, letter case included.
    for (const char* l : leave_out) left_out |= name == l;
    if (!left_out) fs::copy_file(entry.path(), to.path() + "/" + name);
  }
}

TEST(LoadOpenerAssetsTest, LoadsTheWholeDataSetIntoItsBuffers) {
  test::ResetOpener();
  test::TempDir a;
  CopyDataSet(a, {});
  pc::MachineScope scope(test::DriveConfig(&a));
  LoadOpenerAssets();
  EXPECT_EQ(pc::TheMachine().speaker.bells, 0u);
  for (int k = 0; k < FRIDGE_PARTS; k++) EXPECT_TRUE(opener.fridge_part_loaded[k]) << k + 1;
  for (int k = 0; k < SCREEN_PICTURES; k++) {
    // Screen pictures keep their header in the buffer, width 40 and height 200 with the low byte
    // first, unlike the sprites, whose planes overwrite it.
    EXPECT_EQ(Bytes(opener.screen_picture[k], opener.screen_picture[k] + 4), (Bytes{40, 0, 200, 0})) << k;
  }
  for (int k = 0; k < BALLOONS; k++) {
    EXPECT_EQ(opener.balloon_info.width[k], BALLOON_W);
    EXPECT_EQ(opener.balloon_info.height[k], BALLOON_H);
    EXPECT_EQ(opener.balloon_info.mask_offset[k], 4 * BALLOON_W * BALLOON_H);
  }
  for (int k = 0; k < CREDIT_PICTURES; k++) EXPECT_NE(opener.credit_info[k].width, 0) << k + 1;
  for (int k = 0; k < FIGURES; k++) EXPECT_EQ(opener.figure_info[k].width, FIGURE_W) << k;
  // Both songs, each ending within what the player reads of it.
  auto ends_within = [](const uint8_t* song, int bytes) {
    // Looks for FFFFh at the start of a 4-byte entry only; the same bytes across two entries do
    // not count as the end. The bound at + 4 keeps the last entry whole within the given size.
    for (int at = 0; at + 4 <= bytes; at += 4) {
      if (song[at] == 0xFF && song[at + 1] == 0xFF) return true;
    }
    return false;
  };
  EXPECT_NE(opener.song_buffer[0], 0);
  EXPECT_TRUE(ends_within(opener.song_buffer, SONG_BUFFER_BYTES));
  EXPECT_TRUE(ends_within(opener.closing_song_buffer, CLOSING_SONG_BYTES));
}

TEST(LoadOpenerAssetsTest, EachMissingPictureRingsOnceAndIsNotDrawable) {
  test::ResetOpener();
  test::TempDir a;
  CopyDataSet(a, {"elg.cmp", "ebaloon1.ibm", "credit05.raw", "ew2.ibm", "fridge.ibm"});
  pc::MachineScope scope(test::DriveConfig(&a));
  LoadOpenerAssets();
  // One bell for each of the five files left out; fridge.ibm rings once, not once for each of its
  // parts.
  EXPECT_EQ(pc::TheMachine().speaker.bells, 5u);
  // The first header byte tells the two apart: 0 in a buffer that was never filled, 40 in one that
  // was.
  EXPECT_EQ(opener.screen_picture[FIRST_OPENING_PICTURE][0], 0);
  EXPECT_EQ(opener.screen_picture[TITLE_PICTURE][0], 40);
  // The balloon after a missing one keeps its own sizes, the missing one none.
  EXPECT_EQ(opener.balloon_info.width[1], 0);
  EXPECT_EQ(opener.balloon_info.height[1], 0);
  EXPECT_EQ(opener.balloon_info.width[2], BALLOON_W);
  // credit05.raw belongs to index 4, and its neighbour at index 5 still loads into its own record.
  EXPECT_EQ(opener.credit_info[4].width, 0);
  EXPECT_NE(opener.credit_info[5].width, 0);
  EXPECT_EQ(opener.figure_info[2].width, 0);
  for (bool loaded : opener.fridge_part_loaded) EXPECT_FALSE(loaded);
}

}  // namespace

}  // namespace opener
