/*
 * Checks the format writers by round trips through their decoders, and pins the layouts with byte
 * offsets and hand-made input, so that a mistake shared by an encoder and its decoder still shows.
 * Small builders supply the data: Repeat packs well, Noise packs badly, and MakePicture gives
 * valid pictures of a chosen plane count. FieldsOf and CmpFile read and build the compressed
 * header apart from the code under test. Several refusal tests pair the largest accepted input
 * with one just past the limit.
 */
#include "tools/mkdata/formats.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mkdata {
namespace {

Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Bytes of a known pattern, every value of 0..255 but `missing`.
Bytes Noise(size_t n, int missing = -1) {
  Bytes out;
  // The seed is fixed, so each call restarts the same sequence: two calls with equal arguments
  // return equal bytes, and a failure can be repeated.
  uint32_t x = 12345;
  while (out.size() < n) {
    x = x * 1103515245 + 12345;
    // Takes bits 16 to 23, because the low bits of such a generator repeat after few steps; the
    // lowest one just alternates.
    uint8_t b = uint8_t(x >> 16);
    // `b` is promoted to int, so the default of -1 matches no byte. A dropped value is made up for
    // by the next one, and the result still has n bytes.
    if (b != missing) out.push_back(b);
  }
  return out;
}

Picture MakePicture(uint16_t w, uint16_t h, int planes) {
  Picture p{w, h, planes, Bytes(size_t(w) * h * planes)};
  // Gives 3, 10, 17 and so on modulo 256. As 7 is odd, 256 bytes in a row all differ, which makes
  // swapped planes or rows show up.
  for (size_t i = 0; i < p.data.size(); ++i) p.data[i] = uint8_t(i * 7 + 3);
  if (planes == 5) {
    // A valid sprite: colour only where the mask lets it through.
    size_t n = p.PlaneBytes();
    for (size_t i = 0; i < n; ++i) {
      // A mask byte of 0xF0 leaves at most the low four bits in each colour plane; without this
      // step EncodePicture would refuse the sprite.
      for (int k = 0; k < 4; ++k) p.data[k * n + i] &= uint8_t(~p.data[4 * n + i]);
    }
  }
  return p;
}

// --- pictures and packs --------------------------------------------------

TEST(PictureFileTest, RoundTripsEveryKindAndEmptySizes) {
  struct Case {
    uint16_t w, h;
    int planes;
  };
  // A width or height of zero leaves no plane bytes, so those files are just the 4-byte header,
  // which must still carry the other size, such as the height 7 of 0 x 7.
  for (Case c : {Case{3, 5, 1}, Case{3, 5, 4}, Case{3, 5, 5}, Case{0, 7, 5}, Case{7, 0, 4}, Case{0, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " planes " << c.planes);
    Picture p = MakePicture(c.w, c.h, c.planes);
    Bytes file = EncodePicture(p);
    // Stops the test on a short file before the header bytes are indexed. Both sizes are stored
    // low byte first.
    ASSERT_EQ(file.size(), 4 + p.data.size());
    EXPECT_EQ(file[0] | file[1] << 8, c.w);
    EXPECT_EQ(file[2] | file[3] << 8, c.h);
    int planes[] = {c.planes};
    auto back = DecodePack(file, planes);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].width, c.w);
    EXPECT_EQ(back[0].height, c.h);
    EXPECT_EQ(back[0].data, p.data);
  }
}

TEST(PictureFileTest, RefusesWhatTheLoadersCannotTake) {
  // Starts from a valid sprite, so the planted bit alone breaks the rule. A plane is 2 x 2 = 4
  // bytes, which puts byte 1 of the mask at 17 and byte 1 of plane 2 at 9.
  Picture colour_under_mask = MakePicture(2, 2, 5);
  colour_under_mask.data[4 * 4 + 1] = 0x01;  // mask bit 0 of byte 1 ...
  colour_under_mask.data[2 * 4 + 1] = 0x01;  // ... with plane 2 set under it
  EXPECT_THROW(EncodePicture(colour_under_mask), std::invalid_argument);

  EXPECT_NO_THROW(EncodePicture(MakePicture(127, 103, 5)));  // 65405 plane bytes
  // One byte wider gives 65920 plane bytes, more than a 16-bit size can hold; the refused opaque
  // picture has 129 x 128 x 4 = 66048.
  EXPECT_THROW(EncodePicture(MakePicture(128, 103, 5)), std::invalid_argument);
  EXPECT_NO_THROW(EncodePicture(MakePicture(128, 127, 4)));  // 65024
  EXPECT_THROW(EncodePicture(MakePicture(129, 128, 4)), std::invalid_argument);

  Picture three_planes = MakePicture(1, 1, 4);
  three_planes.planes = 3;
  // Cut to 1 x 1 x 3 bytes, so that the size agrees and the plane count alone is wrong.
  three_planes.data.resize(3);
  EXPECT_THROW(EncodePicture(three_planes), std::invalid_argument);
  Picture short_data = MakePicture(2, 2, 4);
  short_data.data.pop_back();
  EXPECT_THROW(EncodePicture(short_data), std::invalid_argument);
}

TEST(PicturePackTest, PicturesFollowEachOtherAtTheSumOfTheirSizes) {
  std::vector<Picture> pack = {MakePicture(2, 3, 5), MakePicture(0, 9, 5), MakePicture(4, 1, 5)};
  Bytes file = EncodePack(pack);
  ASSERT_EQ(file.size(), (4 + 30) + 4 + (4 + 20));
  EXPECT_EQ(file[34], 0);  // the empty picture's header at 4 + 5 x 2 x 3
  EXPECT_EQ(file[36], 9);
  EXPECT_EQ(file[38], 4);  // the next one 4 bytes later
  int planes[] = {5};
  auto back = DecodePack(file, planes);
  ASSERT_EQ(back.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back[i].data, pack[i].data);

  // A screen then a sprite, as a two-picture file of mixed kinds is read.
  Bytes mixed = Concat({EncodePicture(MakePicture(2, 2, 4)), EncodePicture(MakePicture(1, 3, 5))});
  int mixed_planes[] = {4, 5};
  auto two = DecodePack(mixed, mixed_planes);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].data, MakePicture(1, 3, 5).data);
}

TEST(PicturePackTest, RefusesMixedKindsAndPicturesPast64K) {
  std::vector<Picture> mixed = {MakePicture(1, 1, 5), MakePicture(1, 1, 4)};
  EXPECT_THROW(EncodePack(mixed), std::invalid_argument);

  // Opaque pictures of 16004 bytes: the fifth begins at 64016, the sixth past 64 KB.
  std::vector<Picture> five(5, MakePicture(40, 100, 4));
  // These begin at 0, 16004, 32008, 48012 and 64016. The file ends at 80020, so the limit is on
  // where a picture starts, not on where it ends.
  EXPECT_NO_THROW(EncodePack(five));
  std::vector<Picture> six(6, MakePicture(40, 100, 4));
  EXPECT_THROW(EncodePack(six), std::invalid_argument);
}

// --- compressed pictures -------------------------------------------------

struct CmpFields {
  uint8_t escape;
  uint16_t stride, total, count;
};

// The 16-bit fields of this header are high byte first, unlike the sizes in a PictureFile. The
// file must hold at least 20 bytes, since the indexes are not checked.
CmpFields FieldsOf(const Bytes& file) {
  return {file[9], uint16_t(file[10] << 8 | file[11]), uint16_t(file[14] << 8 | file[15]),
          uint16_t(file[18] << 8 | file[19])};
}

// Builds a file without EncodeCmp, so the decoder can be tested on runs and escapes that the
// encoder would not choose.
Bytes CmpFile(uint8_t escape, uint16_t stride, uint16_t total, const Bytes& packed) {
  Bytes f(20, 0xEE);  // unread header bytes may hold anything
  f.reserve(20 + packed.size());
  f[9] = escape;
  f[10] = uint8_t(stride >> 8), f[11] = uint8_t(stride);
  f[14] = uint8_t(total >> 8), f[15] = uint8_t(total);
  f[18] = uint8_t(packed.size() >> 8), f[19] = uint8_t(packed.size());
  f.insert(f.end(), packed.begin(), packed.end());
  return f;
}

TEST(CmpDecodeTest, FollowsTheColumnOrderRunsAndEscapes) {
  // Stride 2, 6 bytes: column 0 is positions 0, 2, 4; column 1 is 1, 3, 5.
  // A run of four 07s fills column 0 and goes on at the top of column 1.
  Bytes crossing = CmpFile(0xAA, 2, 6, {0xAA, 4, 0x07, 0x09, 0xAA, 1, 0xAA, 0x02});
  // After the run, 09 lands at position 3 and the escaped AA at 5. That makes six bytes, so
  // decoding stops and the trailing 02 stays unread.
  EXPECT_EQ(DecodeCmp(crossing), (Bytes{0x07, 0x07, 0x07, 0x09, 0x07, 0xAA}));

  // n = 0 is 256 copies.
  Bytes long_run = CmpFile(0x01, 1, 300, {0x01, 0, 0x05, 0x01, 44, 0x06});
  EXPECT_EQ(DecodeCmp(long_run), Concat({Repeat(256, 5), Repeat(44, 6)}));
}

TEST(CmpEncodeTest, RoundTripsAcrossStridesAndRunLengths) {
  struct Case {
    const char* name;
    Bytes image;
    uint16_t stride;
  };
  Case cases[] = {
      {"stride 1", Noise(100), 1},
      {"stride equal to the size", Noise(9), 9},
      {"uneven last row", Concat({Repeat(7, 1), Noise(10), Repeat(20, 0)}), 6},
      {"run of 255", Repeat(255, 3), 1},
      {"run of 256", Repeat(256, 3), 1},
      {"run of 257", Repeat(257, 3), 1},
      {"run of 513", Concat({Repeat(513, 3), Bytes{4}}), 1},
      {"every byte value", Noise(2000), 40},
      {"a long run between noise", Concat({Noise(300), Repeat(300, 0x11), Noise(300)}), 3},
      {"largest", Concat({Repeat(20000, 0), Noise(12740)}), 28},
  };
  // The "uneven last row" image has 37 bytes at stride 6, so column 0 is one byte longer than the
  // others. The "largest" one has 32740 bytes, and with its stride of 28 it meets the limit of
  // 32768 exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = EncodeCmp(c.image, c.stride);
    CmpFields f = FieldsOf(file);
    EXPECT_EQ(f.stride, c.stride);
    EXPECT_EQ(f.total, c.image.size());
    EXPECT_EQ(f.count, file.size() - 20);
    EXPECT_EQ(DecodeCmp(file), c.image);
  }
}

TEST(CmpEncodeTest, UsesLongRunsZeroCountsAndRunsAcrossColumns) {
  // 512 equal bytes: two runs of 256, each E, 0, v.
  Bytes file = EncodeCmp(Repeat(512, 9), 1);
  uint8_t e = FieldsOf(file).escape;
  EXPECT_EQ(Bytes(file.begin() + 20, file.end()), (Bytes{e, 0, 9, e, 0, 9}));

  // Two columns of 100, the lower half of column 0 and the upper half of
  // column 1 one colour: one run of 100 across the column break.
  Bytes image(200);
  for (size_t i = 0; i < 200; ++i) image[i] = uint8_t(i);  // distinct elsewhere
  for (size_t row = 50; row < 100; ++row) image[2 * row] = 0xC3;
  for (size_t row = 0; row < 50; ++row) image[2 * row + 1] = 0xC3;
  Bytes crossing = EncodeCmp(image, 2);
  e = FieldsOf(crossing).escape;
  Bytes packed(crossing.begin() + 20, crossing.end());
  // The values 200 to 255 do not occur, so an escape is free and every literal costs one byte: 50
  // above the run, 3 for the run and 50 below it.
  EXPECT_EQ(packed.size(), 50u + 3 + 50);
  EXPECT_EQ(Bytes(packed.begin() + 50, packed.begin() + 53), (Bytes{e, 100, 0xC3}));
  EXPECT_EQ(DecodeCmp(crossing), image);
}

TEST(CmpEncodeTest, EscapesALiteralEscapeByte) {
  // All 256 values, 0x5A only once: the cheapest escape, at 3 bytes for it.
  Bytes image = Concat({Repeat(4, 0x5A), Noise(3000, 0x5A)});
  // The byte at 0 keeps the value 0x5A. At stride 1 the packed order is the image order, so its
  // escaped form comes first in the packed data.
  image[1] = image[2] = image[3] = 0x01;  // leave one 0x5A
  Bytes file = EncodeCmp(image, 1);
  ASSERT_EQ(FieldsOf(file).escape, 0x5A);
  EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 23), (Bytes{0x5A, 1, 0x5A}));
  // The single escape grows from one byte to three, hence the 2 extra bytes.
  EXPECT_EQ(file.size(), 20 + image.size() + 2);
  EXPECT_EQ(DecodeCmp(file), image);
}

TEST(CmpEncodeTest, FullScreenAndSheet) {
  Picture screen = MakePicture(40, 200, 4);
  // All rows are equal, so each byte column is one long run and the screen packs far below the
  // limit, which Noise of this size would break.
  for (size_t i = 0; i < screen.data.size(); ++i) screen.data[i] = uint8_t(i % 40 * 3);  // stripes
  Bytes file = EncodeCmpScreen(screen);
  EXPECT_EQ(FieldsOf(file).stride, 40);
  EXPECT_EQ(FieldsOf(file).total, 32004);
  Bytes image = DecodeCmp(file);
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 4), (Bytes{40, 0, 200, 0}));
  EXPECT_EQ(Bytes(image.begin() + 4, image.end()), screen.data);
  EXPECT_THROW(EncodeCmpScreen(MakePicture(40, 199, 4)), std::invalid_argument);

  std::vector<Picture> sheet = {MakePicture(3, 10, 5), MakePicture(0, 0, 5), MakePicture(2, 7, 5)};
  Bytes sheet_file = EncodeCmpSheet(sheet, 7);
  // The pack is 154 + 4 + 74 = 232 bytes, one more than 33 rows of 7, so the sheet also covers a
  // partial last row.
  EXPECT_EQ(DecodeCmp(sheet_file), EncodePack(sheet));
  std::vector<Picture> opaque = {MakePicture(3, 10, 4)};
  EXPECT_THROW(EncodeCmpSheet(opaque, 7), std::invalid_argument);
}

TEST(CmpEncodeTest, RefusesWhatTheDecoderWouldOverrun) {
  EXPECT_THROW(EncodeCmp(Noise(10), 0), std::invalid_argument);
  EXPECT_THROW(EncodeCmp(Noise(10), 11), std::invalid_argument);  // writes past the image
  EXPECT_THROW(EncodeCmp(Bytes{}, 1), std::invalid_argument);
  EXPECT_NO_THROW(EncodeCmp(Repeat(32767, 0), 1));
  // 32767 + 2 is 32769, one past the limit that stride 1 just meets.
  EXPECT_THROW(EncodeCmp(Repeat(32767, 0), 2), std::invalid_argument);  // positions pass 7FFFh
  EXPECT_THROW(EncodeCmp(Noise(32000), 40), std::invalid_argument);     // packed beyond 32000
  EXPECT_THROW(EncodeCmp(Noise(1000), 40, 999), std::invalid_argument);
}

// --- packed files --------------------------------------------------------

TEST(PackedFileTest, RoundTripsWithShortestRuns) {
  struct Case {
    const char* name;
    Bytes data;
    size_t packed;  // L
  };
  Case cases[] = {
      {"empty", {}, 0},
      {"literals only", {1, 2, 3, 4, 5}, 5},
      {"three equal stay literals", {7, 7, 7}, 3},
      {"four equal become a run", {7, 7, 7, 7}, 3},
      {"300 equal", Repeat(300, 7), 6},
      {"510 equal", Repeat(510, 7), 6},
      {"511 equal", Repeat(511, 7), 7},
      {"zeros", Repeat(1000, 0), 12},
  };
  // A run costs 3 bytes, so three equal bytes gain nothing by it. Runs end at 255 here: 510 is two
  // runs, 511 adds one literal, and 1000 is 255 three times and then 235.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = EncodePacked(c.data);
    EXPECT_EQ(file[0] | file[1] << 8, c.packed);
    EXPECT_EQ(file.size(), 3 + c.packed);
    EXPECT_NE(file[2], 0);
    EXPECT_EQ(DecodePacked(file), c.data);
  }
}

TEST(PackedFileTest, MatchesTheDocumentedForms) {
  // 300 equal bytes are E, 255, v then E, 45, v.
  Bytes file = EncodePacked(Repeat(300, 0x42));
  uint8_t e = file[2];
  EXPECT_EQ(Bytes(file.begin() + 3, file.end()), (Bytes{e, 255, 0x42, e, 45, 0x42}));

  // Every value present: the rarest is the escape, itself stored E, 1, E.
  Bytes data = Concat({Bytes{0x99}, Noise(5000, 0x99)});
  Bytes noisy = EncodePacked(data);
  ASSERT_EQ(noisy[2], 0x99);
  EXPECT_EQ(Bytes(noisy.begin() + 3, noisy.begin() + 6), (Bytes{0x99, 1, 0x99}));
  EXPECT_EQ(DecodePacked(noisy), data);

  // Hand-made input, as the game's unpacker reads it.
  EXPECT_EQ(DecodePacked(Bytes{7, 0, 0x80, 1, 0x80, 1, 0x80, 0x80, 2, 3}), (Bytes{1, 0x80, 3, 3}));
}

TEST(PackedFileTest, RefusesMoreThan32000PackedBytes) {
  // Leaving 0x10 out gives the encoder an escape that costs nothing, so 32000 literals pack to
  // exactly 32000 bytes.
  Bytes fits = Noise(32000, 0x10);
  EXPECT_EQ(EncodePacked(fits).size(), 3u + 32000);
  EXPECT_THROW(EncodePacked(Noise(32001, 0x10)), std::invalid_argument);
}

TEST(BestEscapeTest, PicksTheByteThatCostsLeast) {
  struct Case {
    const char* name;
    Bytes data;
    int max_run, first;
    uint8_t expected;
  };
  // Values 1..255 once each except 5, which only comes as a long run: a
  // run costs the same whether 5 is the escape or not.
  Bytes all_but_5_single;
  for (int v = 1; v < 256; ++v) {
    if (v != 5) all_but_5_single.push_back(uint8_t(v));
  }
  // 300 fives are runs of 255 and 45, 6 bytes with any escape. Choosing another value from 1 to
  // 255 would turn its single literal into 3 bytes.
  all_but_5_single.insert(all_but_5_single.end(), 300, 5);
  Case cases[] = {
      {"nothing to escape: the first allowed", {}, 255, 1, 1},
      {"zero allowed in pictures", {1, 2, 3}, 256, 0, 0},
      {"skips used values", {0, 1, 2, 4}, 256, 0, 3},
      {"a long run is as good as absent", all_but_5_single, 255, 1, 5},
      {"rarest value", Concat({Noise(3000, 0x77), Bytes{0x77, 0x20, 0x77}}), 255, 1, 0x77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BestEscape(c.data, c.max_run, c.first), c.expected);
  }
}

// --- tiles, maps, raw files ----------------------------------------------

TEST(TileSetTest, StreetAndFoundryTileLayouts) {
  // Street tile: plane k at 16k, 8 rows of two bytes (left, right).
  Picture street = MakePicture(2, 8, 4);
  std::fill(street.data.begin(), street.data.end(), 0);
  // The index is plane x 16 + row x 2 + byte. Pixel 9 is the second pixel of the right-hand byte,
  // which is bit 6.
  street.data[0 * 16 + 2 * 3 + 1] = 0x40;  // pixel (9, 3) colour 5: planes 0 and 2
  street.data[2 * 16 + 2 * 3 + 1] = 0x40;
  std::vector<Picture> tiles = {MakePicture(2, 8, 4), street};
  Bytes file = EncodeTileSet(tiles, STREET_TILE);
  ASSERT_EQ(file.size(), 8u + 2 * 64);
  EXPECT_EQ(file[8 + 64 + 7], 0x40);
  EXPECT_EQ(file[8 + 64 + 32 + 7], 0x40);
  auto back = DecodeTileSet(file, STREET_TILE);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].data, street.data);

  // Foundry: 322 tiles of 32 bytes and 8 spare bytes in a 10312-byte body.
  std::vector<Picture> foundry(322, MakePicture(1, 8, 4));
  Bytes fac = EncodeTileSet(foundry, FOUNDRY_TILE, 10312);
  ASSERT_EQ(fac.size(), 8u + 10312);
  EXPECT_EQ(Bytes(fac.begin() + 8 + 32 * 5, fac.begin() + 8 + 32 * 6), foundry[5].data);
  EXPECT_EQ(Bytes(fac.end() - 8, fac.end()), Repeat(8, 0));
  // The 8 spare bytes are less than a tile, so they must not be read as a 323rd one.
  EXPECT_EQ(DecodeTileSet(fac, FOUNDRY_TILE).size(), 322u);
}

TEST(TileSetTest, RefusesTilesOfAnotherShapeOrTooMany) {
  std::vector<Picture> wrong = {MakePicture(1, 8, 4)};
  EXPECT_THROW(EncodeTileSet(wrong, STREET_TILE), std::invalid_argument);
  std::vector<Picture> sprite = {MakePicture(1, 8, 5)};
  EXPECT_THROW(EncodeTileSet(sprite, FOUNDRY_TILE), std::invalid_argument);
  std::vector<Picture> two = {MakePicture(1, 8, 4), MakePicture(1, 8, 4)};
  // Two tiles need 64 bytes, one more than the body offers.
  EXPECT_THROW(EncodeTileSet(two, FOUNDRY_TILE, 63), std::invalid_argument);
}

TEST(ChunkedMapTest, ChunksSitAtFixedOffsets) {
  std::vector<Bytes> bodies = {Repeat(360, 1), Noise(360), Repeat(360, 3)};
  Bytes file = EncodeChunkedMap(bodies, 360);
  ASSERT_EQ(file.size(), 3u * 368);
  EXPECT_EQ(Bytes(file.begin() + 368 + 8, file.begin() + 2 * 368), bodies[1]);
  EXPECT_EQ(DecodeChunkedMap(file, 360), bodies);

  std::vector<Bytes> short_body = {Repeat(359, 1)};
  EXPECT_THROW(EncodeChunkedMap(short_body, 360), std::invalid_argument);
  // Chunks of 2008 bytes: chunk 32 would begin at 64256, chunk 33 past 64 KB.
  EXPECT_NO_THROW(EncodeChunkedMap(std::vector<Bytes>(33, Repeat(2000, 0)), 2000));
  // Chunk 33 would begin at 33 x 2008 = 66264.
  EXPECT_THROW(EncodeChunkedMap(std::vector<Bytes>(34, Repeat(2000, 0)), 2000), std::invalid_argument);
}

TEST(ChunkedMapTest, RoomWordsAreBigEndian) {
  uint16_t words[] = {0x0102, 321, 0};
  // 321 is 0x0141, a value that needs both bytes.
  EXPECT_EQ(BigEndianWords(words), (Bytes{0x01, 0x02, 0x01, 0x41, 0, 0}));
}

TEST(RawFileTest, HeaderOfZerosThenTheBody) {
  EXPECT_EQ(EncodeRawFile(3, Bytes{9, 8}), (Bytes{0, 0, 0, 9, 8}));
  EXPECT_EQ(EncodeRawFile(0, Bytes{9}), (Bytes{9}));
}

}  // namespace
}  // namespace mkdata
