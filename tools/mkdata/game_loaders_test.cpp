// Round trips through the game's own loaders and song player: what the
// writers make, the programs read back as drawn.
#if MKDATA_WITH_COMMON

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/cmp_picture.h"
#include "common/handlers.h"
#include "common/packed_file.h"
#include "common/picture_file.h"
#include "common/song.h"
#include "platform/machine.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/formats.h"
#include "tools/mkdata/music.h"

namespace mkdata {
namespace {

namespace fs = std::filesystem;

// Makes the directory before the config is used, so the path in drive slot 0 exists by the time a
// test writes into it. A path of PATH_BYTES or more is cut short by snprintf.
pc::Config DriveA(const fs::path& dir) {
  fs::create_directories(dir);
  pc::Config config;
  std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", dir.c_str());
  return config;
}

// Gives each test a machine whose first drive is a temporary directory. The process ID in its name
// keeps parallel runs apart, and the destructor removes it while scope_ is still alive.
class GameLoaderTest : public testing::Test {
 protected:
  GameLoaderTest()
      : dir_(fs::path(testing::TempDir()) / ("game_loaders_" + std::to_string(getpid()))), scope_(DriveA(dir_)) {}
  ~GameLoaderTest() override { fs::remove_all(dir_); }

  void Put(const std::string& name, const Bytes& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  uint32_t Bells() { return pc::TheMachine().speaker.bells; }

  // Must stay declared ahead of scope_: members are initialised in declaration order, and scope_
  // is built from this path.
  fs::path dir_;
  pc::MachineScope scope_;
};

// The black band is ten rows tall, so at a height of 10 or less it covers the whole ellipse. At
// 16x8 it spans rows -2 to 7, leaving only the text on black.
Canvas Scene(int w, int h) {
  Canvas c(w, h, BLUE);
  c.FillEllipse(w / 2, h / 2, w / 3, h / 3, Ink::Dither(RED, YELLOW, 5));
  c.FillRect(0, h - 10, w, 10, BLACK);
  c.Text(4, 4, "RT", WHITE);
  return c;
}

TEST_F(GameLoaderTest, CompressedScreenAndSheetDecodeToWhatWasDrawn) {
  Picture screen = OpaquePicture(Scene(320, 200));
  Put("scene.cmp", EncodeCmpScreen(screen));
  Bytes dest(FULL_PICTURE_BYTES);
  LoadCmpPicture(dest.data(), FULL_PICTURE_BYTES, "scene.cmp");
  EXPECT_EQ(dest, EncodePicture(screen));

  // A sheet with an empty sprite, long runs of 256 and more, stride 1 and 7.
  Canvas wide(64, 40);
  wide.FillRect(0, 0, 64, 30, GREEN);
  std::vector<Picture> sheet = {SpritePicture(Scene(24, 16)), SpritePicture(Canvas(0, 5)), SpritePicture(wide),
                                SpritePicture(Scene(16, 8).MirrorX())};
  // Both strides are checked against the same pack, since the stride may change the file but not
  // the decoded bytes.
  for (uint16_t stride : {uint16_t(1), uint16_t(7)}) {
    SCOPED_TRACE(stride);
    Put("sheet.cmp", EncodeCmpSheet(sheet, stride));
    Bytes pack = EncodePack(sheet);
    Bytes loaded(pack.size());
    LoadCmpPicture(loaded.data(), uint32_t(loaded.size()), "sheet.cmp");
    EXPECT_EQ(loaded, pack);
  }
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(GameLoaderTest, PackedFilesUnpackToTheirData) {
  Bytes table;
  // Neighbouring bytes always differ here (0, 72, 0, 72, then 0x10, 72), so this input has no run
  // of equal bytes, unlike the next one.
  for (int k = 0; k < 200; ++k) table.insert(table.end(), {uint8_t(k < 60 ? 0 : 0x10), 72});
  Bytes escape_heavy(300, 0x42);
  for (int v = 1; v < 256; ++v) escape_heavy.push_back(uint8_t(v));  // every value as a literal
  for (const Bytes& data : {table, escape_heavy}) {
    Put("table.lin", EncodePacked(data));
    Bytes out(32000), copy(data.size());
    // The unpacker works through globals, so they are pointed at this pass's fresh vector before
    // any of its calls.
    unpack_buffer_seg = out.data();
    unpack_buffer_bytes = uint32_t(out.size());
    ClearPackBuffer();
    ReadPackedFile("table.lin");
    UnpackPackedFile();
    CopyUnpackedToData(copy.data(), uint32_t(copy.size()));
    // The copy is only as long as the data, so surplus output would not show there; the count
    // catches it.
    EXPECT_EQ(unpacked_count, data.size());
    EXPECT_EQ(copy, data);
  }
}

TEST_F(GameLoaderTest, PackWalkAndTwoKindsInOneFile) {
  std::vector<Picture> pack = {SpritePicture(Scene(16, 10)), SpritePicture(Canvas(8, 0)), SpritePicture(Scene(40, 17))};
  Put("testpics", EncodePack(pack));
  uint16_t offset = 0;
  for (const Picture& p : pack) {
    Bytes dest(5 * p.PlaneBytes() + 4);
    PictureSize size = LoadPackPicture(dest.data(), uint32_t(dest.size()), "testpics", offset);
    EXPECT_EQ(size.w, p.width);
    EXPECT_EQ(size.h, p.height);
    dest.resize(p.data.size());
    EXPECT_EQ(dest, p.data);
    // The next picture is found only through the loader's own byte count, so a wrong count also
    // spoils the pictures after it, including the one that follows the zero-height sprite.
    offset = uint16_t(offset + size.bytes_used);
  }

  // A screen of four planes, then a five-plane sprite, as in a map screen file.
  Picture map = OpaquePicture(Scene(320, 200)), icon = SpritePicture(Scene(32, 17));
  Bytes file = EncodePicture(map), second = EncodePicture(icon);
  file.insert(file.end(), second.begin(), second.end());
  Put("twokind.ibm", file);
  Bytes a(map.data.size()), b(icon.data.size());
  PictureSize first = LoadOpaquePackPicture(a.data(), uint32_t(a.size()), "twokind.ibm", 0);
  LoadPackPicture(b.data(), uint32_t(b.size()), "twokind.ibm", first.bytes_used);
  EXPECT_EQ(a, map.data);
  EXPECT_EQ(b, icon.data);
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(GameLoaderTest, TileSetAndRoomMapChunks) {
  std::vector<Picture> tiles;
  for (int t = 0; t < 322; ++t) {
    // Tile 21, for example, is colour 5 with a dot of colour 10 at (5, 2). The pattern repeats
    // every 64 tiles.
    Canvas c(8, 8, uint8_t(t % 16));
    c.Set(t % 8, t / 8 % 8, uint8_t(15 - t % 16));
    tiles.push_back(OpaquePicture(c));
  }
  Bytes body;
  for (const Picture& t : tiles) body.insert(body.end(), t.data.begin(), t.data.end());
  Put("fac.til", EncodeTileSet(tiles, FOUNDRY_TILE, 10312));
  // Filled with a non-zero value so that bytes the loader fails to write cannot pass for the zeros
  // of black pixels.
  Bytes loaded(10312, 0xAA);
  LoadRawFile(loaded.data(), uint32_t(loaded.size()), 8, 10312, "fac.til");
  // 322 tiles of 32 bytes (8 rows, one byte in each of four planes) make 10304; the last 8 bytes
  // are not compared.
  EXPECT_EQ(Bytes(loaded.begin(), loaded.begin() + 10304), body);

  std::vector<Bytes> rooms;
  for (int k = 0; k < 11; ++k) {
    std::vector<uint16_t> numbers(1000);
    // Room k starts with number k, so loading the wrong room shows at once.
    for (int i = 0; i < 1000; ++i) numbers[i] = uint16_t((i * 7 + k) % 322);
    rooms.push_back(BigEndianWords(numbers));
  }
  Put("fac.map", EncodeChunkedMap(rooms, 2000));
  for (int k = 0; k < 11; ++k) {
    Bytes room(2000);
    // Chunks lie 2008 bytes apart, 8 more than a room's 2000, so room 10 starts at 20080.
    LoadMapChunk(room.data(), 2000, "fac.map", uint16_t(k * 2008));
    EXPECT_EQ(room, rooms[k]) << "room " << k;
  }
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(GameLoaderTest, ThePlayerSoundsEachComposedNoteOnItsBeat) {
  auto song = ComposeSong("C4 8, R 8, E4 4., G4 16", {120, LIBRARY_TICKS_PER_SECOND});
  Bytes bytes = SongBytes(song);
  // The player reads straight from this vector, which therefore has to outlive the tick loop.
  song_buffer = bytes.data();
  song_buffer_bytes = uint32_t(bytes.size());
  song_ptr = 0, note_on = 0, song_enabled = 1, song_silenced = 0, song_ended = 0;

  // Ticks on which the speaker starts a new tone, and the first end.
  std::vector<std::pair<int, uint32_t>> starts;
  int end_tick = -1;
  uint32_t last = 0;
  for (int t = 0; t < 400; ++t) {
    // Time is set by hand, one tick per call, so the result does not depend on a real clock.
    tick_count = uint16_t(t);
    SongTick();
    uint32_t now = pc::TheMachine().speaker.divisor;
    // A start is seen only as a change of divisor, so two equal notes in a row would count as one.
    // The tune has no such pair, and its rest shows up as REST_DIVISOR.
    if (now != 0 && now != last) starts.push_back({t, now});
    if (song_ended && end_tick < 0) end_tick = t;
    last = now;
  }
  // Eighths of 64 ticks, a dotted quarter of 192, a sixteenth of 32.
  ASSERT_GE(starts.size(), 4u);
  EXPECT_EQ(starts[0], (std::pair<int, uint32_t>{0, DivisorOf(PitchFrequency("C4"))}));
  EXPECT_EQ(starts[1], (std::pair<int, uint32_t>{64, REST_DIVISOR}));
  EXPECT_EQ(starts[2], (std::pair<int, uint32_t>{128, DivisorOf(PitchFrequency("E4"))}));
  EXPECT_EQ(starts[3], (std::pair<int, uint32_t>{320, DivisorOf(PitchFrequency("G4"))}));
  // 64 + 64 + 192 + 32 = 352, which leaves the 400-tick loop room to see the end.
  EXPECT_EQ(end_tick, 352);
}

}  // namespace
}  // namespace mkdata

#endif  // MKDATA_WITH_COMMON
