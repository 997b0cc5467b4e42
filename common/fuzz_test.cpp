// Seeded random inputs for the loaders, the decoders, the blitters and the
// song player: they must stay inside their buffers (run it under the
// sanitizer build) and refuse or clamp what does not fit.
#include <gtest/gtest.h>

#include <random>

#include "common/cmp_picture.h"
#include "common/ega_registers.h"
#include "common/masked_blit.h"
#include "common/opaque_blit.h"
#include "common/packed_file.h"
#include "common/pages.h"
#include "common/picture_file.h"
#include "common/song.h"
#include "common/test_support.h"
#include "platform/machine.h"

namespace {

using test::Bytes;

// The fixture is built anew for each test, so every test starts from the same seed and a failing
// round comes back on the next run. A draw added or removed shifts the inputs of all later rounds
// in that test. drive is declared before scope because scope is built from its address.
class FuzzTest : public ::testing::Test {
 protected:
  FuzzTest() : scope(test::DriveConfig(&drive)) { test::ResetLibrary(); }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  Bytes RandomBytes(size_t n) {
    Bytes b(n);
    for (uint8_t& v : b) v = static_cast<uint8_t>(Pick(0, 255));
    return b;
  }
  // Small values most of the time, any 16-bit value sometimes.
  uint16_t Size16() {
    // Half of the draws end in the default range and a quarter in 0 to 40, where 0 and 1 turn up
    // often enough to matter.
    switch (Pick(0, 3)) {
      case 0: return static_cast<uint16_t>(Pick(0, 0xFFFF));
      case 1: return static_cast<uint16_t>(Pick(0, 40));
      default: return static_cast<uint16_t>(Pick(0, 2000));
    }
  }
  std::mt19937 random{20240611};
  test::TempDir drive;
  pc::MachineScope scope;
};

TEST_F(FuzzTest, CompressedPictures) {
  for (int round = 0; round < 300; round++) {
    const uint16_t packed = static_cast<uint16_t>(Pick(0, 3000));
    Bytes file = test::CmpHeader(static_cast<uint8_t>(Pick(0, 3)), Size16(), Size16(), packed,
                                 static_cast<uint8_t>(Pick(0, 255)));
    Bytes data = RandomBytes(Pick(0, 1) ? packed : Pick(0, packed));  // sometimes short
    for (uint8_t& b : data) b = static_cast<uint8_t>(b % 6);          // escapes 0..3 occur often
    file.insert(file.end(), data.begin(), data.end());
    drive.Write("f.cmp", file);
    // Half of the rounds get a scratch area that may be smaller than the packed length, so the
    // refusal is reached too. Both buffers are exactly sized heap blocks, which lets the sanitizer
    // see an access one byte past their end.
    Bytes scratch(Pick(0, 1) ? Pick(0, 3000) : PACK_BUFFER_BYTES);
    cmp_scratch = scratch.data();
    cmp_scratch_bytes = static_cast<uint32_t>(scratch.size());
    Bytes dest(Pick(1, 4000));
    LoadCmpPicture(dest.data(), static_cast<uint32_t>(dest.size()), "f.cmp");
  }
  // The last round's scratch vector is gone by now; cmp_scratch must not keep pointing into it.
  cmp_scratch = pack_buffer;
  cmp_scratch_bytes = PACK_BUFFER_BYTES;
}

TEST_F(FuzzTest, PackedFiles) {
  for (int round = 0; round < 150; round++) {
    Bytes file;
    const uint16_t length = Pick(0, 5) ? static_cast<uint16_t>(Pick(0, 600)) : static_cast<uint16_t>(Pick(0, 0xFFFF));
    test::PutLe16(file, length);
    // Drawn independently of the length word, so the file may end before its stated length or run
    // past it.
    Bytes rest = RandomBytes(Pick(0, 700));
    for (uint8_t& b : rest) b = static_cast<uint8_t>(b % 8);
    file.insert(file.end(), rest.begin(), rest.end());
    drive.Write("f.sng", file);
    ClearPackBuffer();
    ReadPackedFile("f.sng");
    Bytes out(Pick(0, 3000));
    unpack_buffer_seg = out.data();
    unpack_buffer_bytes = static_cast<uint32_t>(out.size());
    UnpackPackedFile();
    ASSERT_LE(unpacked_count, out.size());
    // Sized apart from the unpacked data, so the copy meets destinations both too small and too
    // large.
    Bytes dest(Pick(0, 3000));
    CopyUnpackedToData(dest.data(), static_cast<uint32_t>(dest.size()));
    // Played from a buffer that may lack its end note.
    song_buffer = dest.data();
    song_buffer_bytes = static_cast<uint32_t>(dest.size());
    // With at most 3000 bytes in the buffer, more than nine in ten of these positions start beyond
    // its end.
    song_ptr = static_cast<uint16_t>(Pick(0, 0xFFFF));
    note_on = static_cast<uint8_t>(Pick(0, 1));
    for (int t = 0; t < 200; t++) {
      // No handlers are installed here: the clock is set by hand and SongTick called directly, in
      // place of TickIsr.
      tick_count = static_cast<uint16_t>(t);
      song_silenced = Pick(0, 20) == 0;
      SongTick();
    }
  }
}

TEST_F(FuzzTest, PicturePacksRawFilesAndMaps) {
  for (int round = 0; round < 300; round++) {
    drive.Write("f.ibm", RandomBytes(Pick(0, 600)));
    Bytes dest(Pick(0, 3000));
    const uint32_t capacity = static_cast<uint32_t>(dest.size());
    // Reaches 700 while the file has at most 600 bytes, so some offsets point past its end.
    const uint16_t offset = static_cast<uint16_t>(Pick(0, 700));
    PictureSize got = Pick(0, 1) ? LoadPackPicture(dest.data(), capacity, "f.ibm", offset)
                                 : LoadOpaquePackPicture(dest.data(), capacity, "f.ibm", offset);
    // Four planes of w x h bytes must fit in the destination, whatever size the random file
    // claims.
    ASSERT_LE(uint32_t{got.w} * got.h * 4, capacity);
    LoadRawFile(dest.data(), capacity, Size16(), Size16(), "f.ibm");
    LoadMapChunk(dest.data(), capacity, "f.ibm", offset);
  }
}

TEST_F(FuzzTest, Blitters) {
  pc::BiosSetMode(MODE_0D);
  // Two pages of 8000 bytes end at 16000 = 3E80h, so this copy of plane 0 begins right behind
  // them.
  const Bytes handoff_area(pc::TheMachine().ega.plane[0] + 0x3E80, pc::TheMachine().ega.plane[0] + 0x4000);
  for (int round = 0; round < 2000; round++) {
    // Mostly small sprites; one round in four may exceed the 40-byte line, and likewise the 200
    // lines.
    const uint16_t w = static_cast<uint16_t>(Pick(0, 3) ? Pick(0, 12) : Pick(0, 60));
    const uint16_t h = static_cast<uint16_t>(Pick(0, 3) ? Pick(0, 30) : Pick(0, 260));
    // Five blocks of w x h bytes, the fifth starting at the 4 * w * h given in the record. At the
    // largest size, 60 x 260, that offset is 62400 and still fits 16 bits. The extra byte keeps
    // the vector from being empty when w or h is 0.
    Bytes picture = RandomBytes(size_t{5} * w * h + 1);
    // Positions near the screen exercise the clipping at its edges; the full 16-bit range
    // exercises sums that could overflow.
    SpriteRecord record{static_cast<int16_t>(Pick(0, 3) ? Pick(-300, 300) : Pick(-32768, 32767)),
                        static_cast<int16_t>(Pick(0, 3) ? Pick(-400, 400) : Pick(-32768, 32767)),
                        w,
                        h,
                        picture.data(),
                        static_cast<uint16_t>(4 * w * h)};
    back_page = Pick(0, 1) ? PAGE0 : PAGE1;
    switch (Pick(0, 6)) {
      case 0: BlitMasked(record); break;
      case 1: BlitMaskedClipTop(record); break;
      case 2: BlitMaskedLeftMargin(record); break;
      case 3: BlitMaskedToPage(record); break;
      case 4: BlitOpaque(record); break;
      case 5: BlitOpaqueTrimmed(record); break;
      default: BlitOpaqueWords(record, 0); break;
    }
  }
  // A blit that ran off the end of the second page would show up here as a changed byte.
  EXPECT_EQ(Bytes(pc::TheMachine().ega.plane[0] + 0x3E80, pc::TheMachine().ega.plane[0] + 0x4000), handoff_area);
}

}  // namespace
