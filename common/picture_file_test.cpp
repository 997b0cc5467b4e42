// Picture, pack, raw and map loaders: a pack walk over pictures of
// different sizes, the bells of missing files, refused sizes.
#include "common/picture_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/test_support.h"
#include "platform/machine.h"

namespace {

using test::Bytes;

// Fills a destination before a load, so that bytes the loader leaves alone can be recognised
// afterwards.
constexpr uint8_t GUARD = 0xA5;

struct Picture {
  uint16_t w, h;
  Bytes planes;
};

class PictureFileTest : public ::testing::Test {
 protected:
  // drive is declared before scope, so its path exists when DriveConfig reads it, and the machine
  // scope ends before the directory object goes.
  PictureFileTest() : scope(test::DriveConfig(&drive)) { test::ResetLibrary(); }
  uint32_t Bells() { return pc::TheMachine().speaker.bells; }
  // A pack of pictures with `planes` planes each, written to the drive.
  std::vector<Picture> WritePack(const char* name, int planes,
                                 const std::vector<std::pair<uint16_t, uint16_t>>& sizes) {
    std::vector<Picture> pictures;
    Bytes file;
    uint32_t seed = 1;
    for (auto [w, h] : sizes) {
      // Each picture gets its own seed, so planes read from a neighbour's offset would not match.
      Picture p{w, h, test::Pattern(static_cast<size_t>(planes) * w * h, seed++)};
      Bytes bytes = test::PictureFileBytes(w, h, p.planes);
      file.insert(file.end(), bytes.begin(), bytes.end());
      pictures.push_back(p);
    }
    drive.Write(name, file);
    return pictures;
  }
  test::TempDir drive;
  pc::MachineScope scope;
};

// The walk knows only the first offset and gets each later one from bytes_used. With 5 planes the
// sizes below start at 0, 34, 38, 467 and 476: the first takes 5 x 2 x 3 + 4 = 34 bytes and the
// empty second one just its 4-byte header.
TEST_F(PictureFileTest, PackWalkLoadsEveryPictureAtItsOffset) {
  struct Case {
    const char* name;
    int planes;
    PictureSize (*load)(uint8_t*, uint32_t, const char*, uint16_t);
  };
  const Case cases[] = {{"sprites", 5, LoadPackPicture}, {"opaque", 4, LoadOpaquePackPicture}};
  const std::vector<std::pair<uint16_t, uint16_t>> sizes = {{2, 3}, {0, 9}, {5, 17}, {1, 1}, {40, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Picture> pictures = WritePack("pack.ibm", c.planes, sizes);
    uint16_t offset = 0;
    for (const Picture& p : pictures) {
      const size_t planes_bytes = static_cast<size_t>(c.planes) * p.w * p.h;
      // The stated capacity is four bytes more than the planes, so that even the empty picture has
      // room for its header; four more guard bytes lie beyond it.
      Bytes dest(planes_bytes + 8, GUARD);
      PictureSize got = c.load(dest.data(), static_cast<uint32_t>(planes_bytes + 4), "pack.ibm", offset);
      EXPECT_EQ(got.w, p.w);
      EXPECT_EQ(got.h, p.h);
      EXPECT_EQ(got.bytes_used, planes_bytes + 4);
      // The planes from offset 0: the header was read there and overwritten.
      EXPECT_TRUE(std::equal(p.planes.begin(), p.planes.end(), dest.begin()));
      if (planes_bytes == 0) {
        // With w 0 there are no planes to cover the header, so the low byte of w stays at offset
        // 0.
        EXPECT_EQ(dest[0], p.w & 0xFF);  // only the header landed
        EXPECT_EQ(dest[4], GUARD);
      } else {
        EXPECT_EQ(dest[planes_bytes], GUARD);
      }
      offset = static_cast<uint16_t>(offset + got.bytes_used);
    }
    EXPECT_EQ(Bells(), 0u);
  }
}

// A bytes_used of 0 keeps the walk at offset 0, so each turn fails on the same open and rings
// again.
TEST_F(PictureFileTest, MissingPackBellsOncePerPictureAndLoadsNothing) {
  Bytes dest(64, GUARD);
  uint16_t offset = 0;
  for (int i = 0; i < 3; i++) {
    PictureSize got = LoadPackPicture(dest.data(), 64, "nothere.ibm", offset);
    EXPECT_EQ(got.w, 0);
    EXPECT_EQ(got.h, 0);
    EXPECT_EQ(got.bytes_used, 0);
    offset = static_cast<uint16_t>(offset + got.bytes_used);
  }
  EXPECT_EQ(LoadOpaquePackPicture(dest.data(), 64, "nothere.ibm", 0).w, 0);
  LoadRawFile(dest.data(), 64, 8, 32, "nothere.til");
  // A capacity of 4000 passes the 2000-byte check, so this bell comes from the failed open.
  LoadMapChunk(dest.data(), 4000, "nothere.map", 0);
  // Three pack loads, one opaque, one raw and one map make six.
  EXPECT_EQ(Bells(), 6u);
  EXPECT_EQ(dest, Bytes(64, GUARD));
}

TEST_F(PictureFileTest, PictureLargerThanItsBufferIsRefusedAndTheWalkGoesOn) {
  std::vector<Picture> pictures = WritePack("pack.ibm", 5, {{4, 10}, {2, 2}});
  Bytes dest(200 + 8, GUARD);
  // 5 x 4 x 10 is 200, one byte more than the capacity given.
  PictureSize got = LoadPackPicture(dest.data(), 199, "pack.ibm", 0);  // needs 200
  EXPECT_EQ(got.w, 0);
  EXPECT_EQ(got.h, 0);
  EXPECT_EQ(got.bytes_used, 204);
  EXPECT_EQ(Bells(), 1u);
  EXPECT_EQ(dest, Bytes(208, GUARD));
  // The refused picture still reported 204, which leads to the second one; its 20 bytes fit.
  got = LoadPackPicture(dest.data(), 199, "pack.ibm", got.bytes_used);
  EXPECT_EQ(got.w, 2);
  EXPECT_TRUE(std::equal(pictures[1].planes.begin(), pictures[1].planes.end(), dest.begin()));

  // Planes beyond 64 KB are refused whatever the buffer.
  drive.Write("huge.ibm", test::PictureFileBytes(200, 100, {}));
  // 5 x 200 x 100 is 100000 bytes, which this buffer could hold, so the refusal comes from the
  // 65535-byte limit. The file needs no planes because the header alone decides.
  Bytes big(200000, GUARD);
  EXPECT_EQ(LoadPackPicture(big.data(), static_cast<uint32_t>(big.size()), "huge.ibm", 0).w, 0);
  EXPECT_EQ(Bells(), 2u);
  EXPECT_EQ(big[0], GUARD);
}

TEST_F(PictureFileTest, RawFileSkipsItsHeader) {
  Bytes body = test::Pattern(32, 9);
  Bytes file(8 + body.size());
  // The header counts 1 to 8, so the case without a header can show that reading starts at the
  // first byte of the file.
  for (int i = 0; i < 8; i++) file[i] = static_cast<uint8_t>(i + 1);  // the header
  std::copy(body.begin(), body.end(), file.begin() + 8);
  drive.Write("tiles.til", file);
  struct Case {
    uint16_t header;
    uint16_t body;
    uint32_t capacity;
    Bytes expected;  // the start of the destination
    uint32_t bells;
  };
  const Case cases[] = {
      {8, 32, 40, body, 0},
      {0, 8, 40, {1, 2, 3, 4, 5, 6, 7, 8}, 0},  // no header: only the body is read
      {8, 32, 31, Bytes(31, GUARD), 1},         // body beyond the buffer
      {8, 4, 6, Bytes(6, GUARD), 1},            // header beyond the buffer
  };
  uint32_t bells = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.header << "+" << c.body << " into " << c.capacity);
    Bytes dest(c.capacity + 4, GUARD);
    LoadRawFile(dest.data(), c.capacity, c.header, c.body, "tiles.til");
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), dest.begin()));
    // The first byte past the stated capacity must be untouched in every case.
    EXPECT_EQ(dest[c.capacity], GUARD);
    // The machine's count runs on through the cases, so the expected total is accumulated too.
    bells += c.bells;
    EXPECT_EQ(Bells(), bells);
  }
}

// Chunks lie 2008 bytes apart, so k 0, 1 and 2 start at 0, 2008 and 4016. The bodies are packed
// without headers, 2000 bytes apart, in the destination.
TEST_F(PictureFileTest, MapChunkReadsTheBodyOfChunkK) {
  Bytes file;
  for (int k = 0; k < 3; k++) {
    Bytes header(MAP_CHUNK_HEADER_BYTES, static_cast<uint8_t>(0xC0 + k));
    Bytes body = test::Pattern(MAP_CHUNK_BODY_BYTES, 20 + k);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), body.begin(), body.end());
  }
  drive.Write("fac.map", file);
  Bytes dest(3 * MAP_CHUNK_BODY_BYTES, GUARD);
  for (int k = 0; k < 3; k++) {
    LoadMapChunk(dest.data() + k * MAP_CHUNK_BODY_BYTES, MAP_CHUNK_BODY_BYTES, "fac.map",
                 static_cast<uint16_t>(k * (MAP_CHUNK_HEADER_BYTES + MAP_CHUNK_BODY_BYTES)));
  }
  // Comparing after all three loads also catches a later load that damages an earlier body.
  for (int k = 0; k < 3; k++) {
    Bytes body = test::Pattern(MAP_CHUNK_BODY_BYTES, 20 + k);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), dest.begin() + k * MAP_CHUNK_BODY_BYTES)) << k;
  }
  Bytes small(100, GUARD);
  LoadMapChunk(small.data(), 100, "fac.map", 0);
  EXPECT_EQ(small, Bytes(100, GUARD));
  // The single bell belongs to the 100-byte buffer, so the three loads before it rang none.
  EXPECT_EQ(Bells(), 1u);
}

}  // namespace
