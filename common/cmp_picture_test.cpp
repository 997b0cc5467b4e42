// LoadCmpPicture: runs (n = 0 and across columns), strides, literal
// escapes, refused headers, truncated data; ShowPicture into the back page.
#include "common/cmp_picture.h"

#include <gtest/gtest.h>

#include "common/packed_file.h"
#include "common/pages.h"
#include "common/test_support.h"
#include "platform/machine.h"

namespace {

using test::Bytes;

constexpr uint8_t E = 0xEE;
constexpr uint8_t OLD = 0xA5;

class CmpPictureTest : public ::testing::Test {
 protected:
  CmpPictureTest() : scope(test::DriveConfig(&drive)) { test::ResetLibrary(); }
  // Decodes `file` into a destination of `capacity` (plus guard bytes).
  Bytes Decode(const Bytes& file, uint32_t capacity) {
    drive.Write("pic.cmp", file);
    Bytes dest(capacity + 16, OLD);
    LoadCmpPicture(dest.data(), capacity, "pic.cmp");
    for (size_t i = capacity; i < dest.size(); i++) EXPECT_EQ(dest[i], OLD) << "past the image at " << i;
    dest.resize(capacity);
    return dest;
  }
  uint32_t Bells() { return pc::TheMachine().speaker.bells; }
  test::TempDir drive;
  pc::MachineScope scope;
};

TEST_F(CmpPictureTest, DecodesColumnByColumn) {
  struct Case {
    const char* name;
    uint16_t stride, total;
    Bytes packed;
    Bytes expected;
  };
  const Case cases[] = {
      // Columns of a 3 x 2 image: positions 0 3, 1 4, 2 5.
      {"literals", 3, 6, {1, 4, 2, 5, 3, 6}, {1, 2, 3, 4, 5, 6}},
      {"stride 1 is plain order", 1, 5, {9, E, 3, 8, 7}, {9, 8, 8, 8, 7}},
      {"literal escape", 2, 2, {E, 1, E, 4}, {E, 4}},
      // A run of 5 fills column 0 (3 positions) and goes on in column 1.
      {"run across columns", 2, 6, {E, 5, 7, 1}, {7, 7, 7, 7, 7, 1}},
      {"n = 0 is 256 copies",
       1,
       258,
       {E, 0, 3, 1, 2},
       [] {
         Bytes b(256, 3);
         b.push_back(1);
         b.push_back(2);
         return b;
       }()},
      // The first position of every column is written before the compare with T.
      {"total below the stride", 4, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes got = Decode(test::CmpFromPacked(E, c.stride, c.total, c.packed), static_cast<uint32_t>(c.expected.size()));
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(CmpPictureTest, FullScreenPictureRoundTrips) {
  // Planes with long runs and scattered escapes, as a picture has.
  Bytes image = {40, 0, 200, 0};
  for (int i = 0; i < 32000; i++) {
    uint8_t v = static_cast<uint8_t>((i / 700) % 5 == 0 ? i * 7 : (i / 300) * 3);
    image.push_back(i % 97 == 0 ? E : v);
  }
  for (uint16_t stride : {1, 40, 7}) {
    SCOPED_TRACE(stride);
    Bytes file = test::CmpFileBytes(image, stride, E);
    EXPECT_EQ(Decode(file, FULL_PICTURE_BYTES), image);
  }
}

TEST_F(CmpPictureTest, RefusedHeadersLeaveTheDestination) {
  struct Case {
    const char* name;
    uint16_t stride, total, packed_length;
    uint32_t capacity;
  };
  const Case cases[] = {
      {"stride 0", 0, 10, 4, 100},
      {"negative stride", 0x8000, 10, 4, 100},
      {"total beyond the destination", 2, 101, 4, 100},
      {"stride beyond the destination", 101, 50, 4, 100},
      {"packed length beyond the scratch", 2, 10, PACK_BUFFER_BYTES + 1, 100},
  };
  uint32_t bells = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = test::CmpHeader(E, c.stride, c.total, c.packed_length);
    file.resize(file.size() + c.packed_length, 1);
    EXPECT_EQ(Decode(file, c.capacity), Bytes(c.capacity, OLD));
    EXPECT_EQ(Bells(), ++bells);
  }
  // A missing file: one bell, nothing decoded.
  Bytes dest(10, OLD);
  LoadCmpPicture(dest.data(), 10, "none.cmp");
  EXPECT_EQ(dest, Bytes(10, OLD));
  EXPECT_EQ(Bells(), bells + 1);
}

TEST_F(CmpPictureTest, DecodingStopsWhereThePackedBytesEnd) {
  struct Case {
    const char* name;
    Bytes packed;
    Bytes expected;
  };
  // Stride 1, total 6: the packed bytes cover only the first positions.
  const Case cases[] = {
      {"too few literals", {1, 2}, {1, 2, OLD, OLD, OLD, OLD}},
      {"run head cut off", {1, E, 3}, {1, OLD, OLD, OLD, OLD, OLD}},
      {"escape last", {1, 2, E}, {1, 2, OLD, OLD, OLD, OLD}},
      {"no data", {}, Bytes(6, OLD)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bytes after the packed data in the scratch buffer must not be decoded.
    std::fill_n(cmp_scratch, 64, 0x77);
    EXPECT_EQ(Decode(test::CmpFromPacked(E, 1, 6, c.packed), 6), c.expected);
  }
}

TEST_F(CmpPictureTest, ShowPictureFillsTheBackPage) {
  Bytes image = {40, 0, 200, 0};
  Bytes planes(32000);
  // Runs down each column, as a picture has.
  for (int i = 0; i < 32000; i++) planes[i] = static_cast<uint8_t>(i / 280 * 3 + (i % 40 < 13 ? 1 : 0));
  image.insert(image.end(), planes.begin(), planes.end());
  drive.Write("full.cmp", test::CmpFileBytes(image, 40, E));
  static uint8_t picture[FULL_PICTURE_BYTES];
  LoadCmpPicture(picture, FULL_PICTURE_BYTES, "full.cmp");
  ASSERT_TRUE(std::equal(image.begin(), image.end(), picture));
  for (uint16_t page : {PAGE0, PAGE1}) {
    SCOPED_TRACE(page);
    back_page = page;
    ShowPicture(picture);
    for (int k = 0; k < 4; k++) {
      const uint8_t* shown = pc::TheMachine().ega.plane[k] + page;
      EXPECT_TRUE(std::equal(planes.begin() + k * 8000, planes.begin() + (k + 1) * 8000, shown)) << k;
    }
    EXPECT_EQ(pc::TheMachine().ega.seq[2], 0x08);  // map mask left at plane 3
  }
}

}  // namespace
