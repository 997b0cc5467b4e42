// Packed files: the unpacker's runs, escapes and bounds, the copies and
// their end note, and ReadPackedFile's search of drives A and B.
#include "common/packed_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ega_registers.h"
#include "common/song.h"
#include "common/test_support.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

using test::Bytes;

constexpr uint8_t E = 0xEE;
constexpr uint8_t GUARD = 0xA5;

// Unpacks `packed` into a buffer of `capacity` followed by guard bytes.
Bytes Unpack(const Bytes& packed, uint32_t capacity, uint8_t escape = E) {
  ClearPackBuffer();
  std::copy(packed.begin(), packed.end(), pack_buffer);
  pack_length = static_cast<uint16_t>(packed.size());
  pack_escape = escape;
  // The 16 extra bytes lie outside the capacity the unpacker is told about, so a write past its
  // limit lands on a guard instead of foreign memory. They also keep out.data() usable when the
  // capacity is 0.
  Bytes out(capacity + 16, GUARD);
  unpack_buffer_seg = out.data();
  unpack_buffer_bytes = capacity;
  UnpackPackedFile();
  for (size_t i = capacity; i < out.size(); i++) EXPECT_EQ(out[i], GUARD) << "past the buffer at " << i;
  // Cutting the buffer to unpacked_count lets one comparison with the expected bytes check both
  // the content and the count.
  out.resize(unpacked_count);
  return out;
}

// Each row is a packed body without its three header bytes. The 300-byte row needs two runs
// because a count is one byte: 255 + 45. In the row that stops at the capacity, a run of 255 is
// cut to 10 and the literal after it is never reached.
TEST(UnpackTest, RunsLiteralsAndEscapes) {
  struct Case {
    const char* name;
    Bytes packed;
    uint32_t capacity;
    Bytes expected;
  };
  const Case cases[] = {
      {"literals only", {1, 2, 3, 0, 255}, 100, {1, 2, 3, 0, 255}},
      {"literal escape", {E, 1, E}, 100, {E}},
      {"short run", {9, E, 3, 7, 9}, 100, {9, 7, 7, 7, 9}},
      {"300 bytes in two runs", {E, 255, 4, E, 45, 4}, 1000, Bytes(300, 4)},
      {"run count 0 gives nothing", {1, E, 0, 5, 2}, 100, {1, 2}},
      {"escape cut off at the end", {1, 2, E}, 100, {1, 2}},
      {"run value cut off at the end", {1, E, 5}, 100, {1}},
      {"run stops at the capacity", {E, 255, 4, 1}, 10, Bytes(10, 4)},
      {"literals stop at the capacity", {1, 2, 3, 4, 5}, 3, {1, 2, 3}},
      {"nothing fits", {1, 2}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Unpack(c.packed, c.capacity), c.expected);
  }
}

// Sets pack_length by hand to a value ReadPackedBody would refuse, to check the unpacker's own
// limit. Each 1 is a literal and gives one output byte, and the output has room for 65535, so only
// the input limit of 32000 can stop the loop.
TEST(UnpackTest, LengthIsBoundedByThePackBuffer) {
  pack_length = 0xFFFF;
  pack_escape = E;
  std::fill_n(pack_buffer, PACK_BUFFER_BYTES, 1);
  Bytes out(0xFFFF);
  unpack_buffer_seg = out.data();
  unpack_buffer_bytes = static_cast<uint32_t>(out.size());
  UnpackPackedFile();
  EXPECT_EQ(unpacked_count, PACK_BUFFER_BYTES);
}

TEST(CopyUnpackedTest, SongCopiesAreClampedAndEndedByAnEndNote) {
  struct Case {
    uint16_t count;
    uint32_t capacity;
    size_t copied;
    bool end_note;
  };
  // The end note takes 4 bytes, so 8 into 12 leaves just enough, while 8 into 11 leaves 3 and gets
  // none.
  const Case cases[] = {
      {8, 20, 8, true},   // room: FF FF 00 00 follows
      {8, 12, 8, true},   // exactly room for the end note
      {8, 11, 8, false},  // not enough room
      {8, 5, 5, false},   // clamped
      {0, 4, 0, true},    // nothing unpacked: a song of only the end note
  };
  Bytes source = test::Pattern(64, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " into " << c.capacity);
    // The copies read only unpack_buffer_seg and unpacked_count, so setting these two stands in
    // for a whole load and unpack.
    unpack_buffer_seg = source.data();
    unpacked_count = c.count;
    // The guards begin at the capacity, so an end note written without room for it would show up
    // there.
    Bytes dest(c.capacity + 8, GUARD);
    CopyUnpackedSong(dest.data(), c.capacity);
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + c.copied, dest.begin()));
    size_t next = c.copied;
    if (c.end_note) {
      EXPECT_EQ(Bytes(dest.begin() + next, dest.begin() + next + 4), (Bytes{0xFF, 0xFF, 0, 0}));
      next += 4;
    }
    // Whatever follows the copied bytes and the end note must still be guard, both inside the
    // capacity and beyond it.
    for (size_t i = next; i < dest.size(); i++) EXPECT_EQ(dest[i], GUARD) << i;
  }
}

TEST(CopyUnpackedTest, PlainCopiesAreClampedAndAddNothing) {
  struct Case {
    uint16_t count;
    uint32_t capacity;
    uint32_t copied;
  };
  const Case cases[] = {
      {.count = 8, .capacity = 20, .copied = 8},
      {.count = 8, .capacity = 8, .copied = 8},
      {.count = 8, .capacity = 5, .copied = 5},  // clamped
      {.count = 0, .capacity = 4, .copied = 0},
  };
  Bytes source = test::Pattern(64, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " into " << c.capacity);
    // Both wrappers drop the byte count, so CopyUnpacked is called directly further down to check
    // what it returns.
    for (auto copy : {CopyUnpackedToData, CopyUnpackedToSegment}) {
      unpack_buffer_seg = source.data();
      unpacked_count = c.count;
      Bytes dest(c.capacity + 8, GUARD);
      copy(dest.data(), c.capacity);
      EXPECT_TRUE(std::equal(source.begin(), source.begin() + c.copied, dest.begin()));
      for (size_t i = c.copied; i < dest.size(); i++) EXPECT_EQ(dest[i], GUARD) << i;
    }
    unpack_buffer_seg = source.data();
    unpacked_count = c.count;
    Bytes dest(c.capacity, GUARD);
    EXPECT_EQ(CopyUnpacked(dest.data(), c.capacity), c.copied);
  }
}

class ReadPackedFileTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the two directories must stay above
  // scope, whose configuration takes their addresses.
  ReadPackedFileTest() : scope(test::DriveConfig(&drive_a, &drive_b)) { test::ResetLibrary(); }
  test::TempDir drive_a;
  test::TempDir drive_b;
  pc::MachineScope scope;
};

TEST_F(ReadPackedFileTest, ReadsFromTheCurrentDriveOrDriveB) {
  // Holds a byte equal to the escape and a run of six 3s, so the round trip at the end covers both
  // special forms.
  const Bytes data = {1, 2, E, 3, 3, 3, 3, 3, 3, 4};
  const Bytes file = test::PackedFileBytes(data, E);
  struct Case {
    const char* name;
    bool on_a, on_b;
    uint8_t drive_after;
  };
  const Case cases[] = {
      {"on the current drive", true, false, 0},
      {"on drive B only", false, true, 1},
      {"on both", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both directories are emptied first, since a file left by an earlier row would be found on
    // the wrong drive.
    std::filesystem::remove(drive_a.path() + "/song.sng");
    std::filesystem::remove(drive_b.path() + "/song.sng");
    if (c.on_a) drive_a.Write("song.sng", file);
    if (c.on_b) drive_b.Write("song.sng", file);
    // Finding the file on drive B leaves B as the current drive, so every row has to start from
    // drive A again.
    pc::DosSelectDrive(0);
    ClearPackBuffer();
    ReadPackedFile("song.sng");
    // The header is 3 bytes, two of length and one of escape, and pack_length counts only what
    // follows it.
    EXPECT_EQ(pack_length, file.size() - 3);
    EXPECT_EQ(pack_escape, E);
    EXPECT_TRUE(std::equal(file.begin() + 3, file.end(), pack_buffer));
    EXPECT_EQ(pc::DosGetDrive(), c.drive_after);
    EXPECT_EQ(pc::TheMachine().speaker.bells, 0u);
  }
  // pack_buffer still holds the last row's file, which is unpacked here to show that the bytes
  // read give back the data.
  Bytes out(64);
  unpack_buffer_seg = out.data();
  unpack_buffer_bytes = 64;
  UnpackPackedFile();
  out.resize(unpacked_count);
  EXPECT_EQ(out, data);
}

// The file really contains the 32001 bytes its header announces, so the refusal comes from the
// length check and not from a short read.
TEST_F(ReadPackedFileTest, LengthBeyondThePackBufferIsRefused) {
  Bytes file;
  test::PutLe16(file, PACK_BUFFER_BYTES + 1);
  file.push_back(E);
  file.resize(file.size() + PACK_BUFFER_BYTES + 1, 7);
  drive_a.Write("big.lin", file);
  ClearPackBuffer();
  ReadPackedFile("big.lin");
  EXPECT_EQ(pack_length, 0);
  EXPECT_EQ(pc::TheMachine().speaker.bells, 1u);
  // The buffer was cleared before the call and the body is all 7s, so a 0 here means that no
  // packed byte was read.
  EXPECT_EQ(pack_buffer[0], 0);
  Bytes out(16);
  unpack_buffer_seg = out.data();
  unpack_buffer_bytes = 16;
  // With pack_length 0 the usual unpack call after a refused load gives an empty result.
  UnpackPackedFile();
  EXPECT_EQ(unpacked_count, 0);
}

// The player inserts the disk and presses a key: a timer hook presses
// Enter after a few ticks, and the keyboard hook puts the file on drive A
// before the system's handler takes the key.
const test::TempDir* g_insert_drive;
pc::Isr g_system_keyboard;
int g_ticks_before_key;

// The file is written before the key is passed on, so it already exists when the wait in
// ReadPackedFile ends and the search is repeated. Writing it again on the key's release does no
// harm, as the content is the same.
void InsertDiskThenKeyboard() {
  g_insert_drive->Write("late.sng", test::PackedFileBytes({5, 6, 7}, E));
  g_system_keyboard();
}

// The counter goes on below zero on later ticks, so the key is pressed only once.
void PressEnterLater() {
  if (--g_ticks_before_key == 0) {
    pc::KeyDown(0x1C, false);
    pc::KeyUp(0x1C, false);
  }
}

TEST(ReadPackedFileMissingTest, SaysWhichFileIsMissingAndWaitsForAKey) {
  test::ResetLibrary();
  test::TempDir drive_a;
  pc::MachineScope scope(test::DriveConfig(&drive_a));  // no drive B
  pc::BiosSetMode(MODE_0D);
  g_insert_drive = &drive_a;
  // The system's handler must be saved before the vector is replaced, because the hook calls it to
  // deliver the key.
  g_system_keyboard = pc::GetVector(9);
  g_ticks_before_key = 4;
  pc::SetVector(9, InsertDiskThenKeyboard);
  pc::SetVector(0x1C, PressEnterLater);
  ClearPackBuffer();
  ReadPackedFile("late.sng");
  EXPECT_EQ(pack_length, 3);
  EXPECT_EQ(pack_buffer[0], 5);
  // The counter starts at 4 and would still be positive if the call had returned without waiting.
  EXPECT_LE(g_ticks_before_key, 0);  // it waited for the key
  EXPECT_EQ(pc::DosGetDrive(), 0);
  // The message stands in the top text rows of the screen.
  bool drawn = false;
  for (int i = 0; i < 16 * 40; i++) drawn |= pc::TheMachine().ega.plane[0][i] != 0;
  EXPECT_TRUE(drawn);
}

}  // namespace
