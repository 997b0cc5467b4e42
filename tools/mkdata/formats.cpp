/*
 * Turns pictures, tiles, maps and raw bytes into file contents, and some of them back. Pictures
 * pass CheckPicture before their planes are written, and the compressed screen and sheet run
 * encoded pictures through EncodeCmp. Both compressors work alike: BestEscape prices the candidate
 * escapes with RunCost, then RunLengthEncode splits the data with RunsOf and writes it with
 * EmitRun. Broken limits end in Fail, which throws, so a caller gets whole output or none. No
 * state is kept between calls.
 */
#include "tools/mkdata/formats.h"

#include <array>
#include <stdexcept>
#include <string>

namespace mkdata {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument(what); }

void PutLe16(Bytes& out, size_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void PutBe16(Bytes& out, size_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

uint16_t Le16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint16_t Be16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// --- run-length coding shared by CmpPicture and PackedFile -------------
// Both store a run as E, n, v and a literal E as E, 1, E; they differ only
// in the longest run (256 with n = 0 in CmpPicture, 255 in PackedFile).

struct Run {
  uint8_t value;
  size_t length;
};

// Runs come out at full length; splitting them is left to RunCost and EmitRun, since the longest
// storable run differs by format.
std::vector<Run> RunsOf(std::span<const uint8_t> data) {
  std::vector<Run> runs;
  for (uint8_t b : data) {
    if (!runs.empty() && runs.back().value == b) {
      ++runs.back().length;
    } else {
      runs.push_back({b, 1});
    }
  }
  return runs;
}

// Short runs of a plain byte are cheaper (or no dearer) as literals.
constexpr size_t LONGEST_LITERAL_RUN = 3;

// Counts the bytes EmitRun would write, so a change in one needs the same change in the other.
// With max_run 255, a plain run of 300 is a full run plus 45 left, 3 + 3 = 6 bytes, while 257
// leaves two literals, 3 + 2 = 5.
size_t RunCost(const Run& run, uint8_t escape, size_t max_run) {
  size_t full = run.length / max_run, rest = run.length % max_run;
  if (run.value == escape) return 3 * (full + (rest != 0));
  return 3 * full + (rest > LONGEST_LITERAL_RUN ? 3 : rest);
}

void EmitRun(Bytes& out, const Run& run, uint8_t escape, size_t max_run) {
  size_t left = run.length;
  for (; left >= max_run; left -= max_run) {
    out.insert(out.end(), {escape, uint8_t(max_run), run.value});  // 256 is stored as 0
  }
  if (left == 0) return;
  // The escape value can never stand as a literal, since a decoder would take it for the start of
  // a run; even a single one costs three bytes.
  if (run.value != escape && left <= LONGEST_LITERAL_RUN) {
    out.insert(out.end(), left, run.value);
  } else {
    out.insert(out.end(), {escape, uint8_t(left), run.value});
  }
}

Bytes RunLengthEncode(std::span<const uint8_t> data, uint8_t escape, size_t max_run) {
  Bytes out;
  for (const Run& run : RunsOf(data)) EmitRun(out, run, escape, max_run);
  return out;
}

constexpr size_t CMP_MAX_RUN = 256;
constexpr size_t PACK_MAX_RUN = 255;

void CheckPicture(const Picture& p) {
  if (p.planes != 1 && p.planes != 4 && p.planes != 5) {
    Fail("picture with " + std::to_string(p.planes) + " planes (1, 4 or 5)");
  }
  size_t n = p.PlaneBytes();
  if (p.data.size() != n * p.planes) Fail("picture data does not match its size");
  // The loaders multiply in 16 bits.
  if (n * p.planes > 0xFFFF) Fail("picture planes exceed 65535 bytes");
  if (p.planes == 5) {
    for (size_t i = 0; i < n; ++i) {
      uint8_t mask = p.data[4 * n + i];
      for (int k = 0; k < 4; ++k) {
        // The blitters OR the colour over the kept background.
        if (p.data[k * n + i] & mask) Fail("sprite has colour under its mask");
      }
    }
  }
}

}  // namespace

uint8_t BestEscape(std::span<const uint8_t> data, int max_run, int first) {
  // One pass prices all candidates: plain[v] is what the runs of v cost when v is an ordinary
  // byte, escaped[v] what they cost when v is the escape.
  std::array<size_t, 256> plain{}, escaped{};
  size_t all_plain = 0;
  for (const Run& run : RunsOf(data)) {
    // Adding 1 wraps 255 to 0, so the escape passed here differs from the value even at the top of
    // the range.
    size_t p = RunCost(run, uint8_t(run.value + 1), max_run);  // any escape other than the value
    plain[run.value] += p;
    escaped[run.value] += RunCost(run, run.value, max_run);
    all_plain += p;
  }
  int best = first;
  size_t best_cost = SIZE_MAX;
  for (int e = first; e < 256; ++e) {
    // Only the runs of e itself change price when e becomes the escape. For the data 0, 1, 2, 4
    // the plain total is 4; choosing 0 gives 4 - 1 + 3 = 6, choosing the absent 3 gives 4.
    size_t cost = all_plain - plain[e] + escaped[e];
    if (cost < best_cost) best = e, best_cost = cost;
  }
  return uint8_t(best);
}

// --- pictures ------------------------------------------------------------

Bytes EncodePicture(const Picture& picture) {
  CheckPicture(picture);
  Bytes out;
  out.reserve(4 + picture.data.size());
  PutLe16(out, picture.width);
  PutLe16(out, picture.height);
  out.insert(out.end(), picture.data.begin(), picture.data.end());
  return out;
}

Bytes EncodePack(std::span<const Picture> pictures) {
  Bytes out;
  for (const Picture& p : pictures) {
    if (p.planes != pictures[0].planes) Fail("pack mixes pictures of different kinds");
    // The pack walk keeps its file offset in 16 bits.
    if (out.size() > 0xFFFF) Fail("pack picture begins past 64 KB");
    Bytes one = EncodePicture(p);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

std::vector<Picture> DecodePack(std::span<const uint8_t> file, std::span<const int> planes) {
  if (planes.empty()) Fail("no plane count given");
  std::vector<Picture> pictures;
  size_t at = 0;
  while (at < file.size()) {
    // Each advance of at is checked beforehand, so at never passes file.size() and this unsigned
    // subtraction cannot wrap.
    if (file.size() - at < 4) Fail("pack ends inside a picture header");
    Picture p;
    p.width = Le16(file, at);
    p.height = Le16(file, at + 2);
    // The index stops at the last entry, so plane counts 4, 5 read one opaque picture and then
    // sprites to the end.
    p.planes = planes[std::min(pictures.size(), planes.size() - 1)];
    size_t n = p.PlaneBytes() * p.planes;
    at += 4;
    if (file.size() - at < n) Fail("pack ends inside a picture");
    p.data.assign(file.begin() + at, file.begin() + at + n);
    at += n;
    pictures.push_back(std::move(p));
  }
  return pictures;
}

// --- compressed pictures -------------------------------------------------

Bytes EncodeCmp(std::span<const uint8_t> image, uint16_t stride, size_t max_packed) {
  size_t total = image.size();
  // The decoder writes the first position of every column unchecked, and
  // keeps positions in signed 16 bits.
  if (stride < 1 || stride > total) Fail("compressed picture stride outside 1..size");
  // After its last write a column's position can reach total + stride - 1, so a sum of 8000h tops
  // out at 7FFFh, the largest signed 16-bit value.
  if (total + stride > 0x8000) Fail("compressed picture too large");

  Bytes columns;
  columns.reserve(total);
  for (size_t c = 0; c < stride; ++c) {
    // With 6 bytes and stride 2 the positions are taken as 0, 2, 4, 1, 3, 5. When total is not a
    // multiple of stride, the later columns are one byte shorter.
    for (size_t p = c; p < total; p += stride) columns.push_back(image[p]);
  }
  uint8_t escape = BestEscape(columns, CMP_MAX_RUN, 0);
  Bytes packed = RunLengthEncode(columns, escape, CMP_MAX_RUN);
  if (packed.size() > max_packed) Fail("compressed picture does not fit the scratch buffer");

  Bytes out(9, 0);  // bytes 0-8 are not read
  out.push_back(escape);
  PutBe16(out, stride);
  PutBe16(out, 0);
  PutBe16(out, total);
  PutBe16(out, 0);
  PutBe16(out, packed.size());
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes EncodeCmpScreen(const Picture& screen) {
  if (screen.width != SCREEN_WIDTH_BYTES || screen.height != SCREEN_HEIGHT || screen.planes != 4) {
    Fail("a full screen is an opaque picture of 40 x 200");
  }
  // The 4 header bytes are compressed along with the planes, 4 + 4 x 8000 = 32004 bytes in all.
  // They shift the picture against the stride, but past them each column still runs straight down
  // one byte column of the screen.
  return EncodeCmp(EncodePicture(screen), SCREEN_WIDTH_BYTES);
}

Bytes EncodeCmpSheet(std::span<const Picture> sprites, uint16_t stride) {
  for (const Picture& p : sprites) {
    if (p.planes != 5) Fail("a sprite sheet holds sprites only");
  }
  return EncodeCmp(EncodePack(sprites), stride);
}

Bytes DecodeCmp(std::span<const uint8_t> file) {
  if (file.size() < CMP_HEADER_BYTES) Fail("compressed picture shorter than its header");
  uint8_t escape = file[9];
  size_t stride = Be16(file, 10), total = Be16(file, 14), count = Be16(file, 18);
  if (stride < 1 || total + stride > 0x8000) Fail("compressed picture header out of range");
  if (file.size() - CMP_HEADER_BYTES < count) Fail("compressed picture shorter than its header says");
  std::span<const uint8_t> packed = file.subspan(CMP_HEADER_BYTES, count);

  // The loop writes the first position of a column before testing it, so the buffer needs at least
  // stride bytes. With total 2 and stride 5, positions 2 to 4 are written too, and the final
  // resize drops them.
  Bytes image(std::max(total, stride));
  size_t in = 0;
  // These live outside the column loop because a run may go on from the foot of one column to the
  // top of the next.
  uint8_t run_left = 0, value = 0;
  auto next = [&]() {
    if (in >= packed.size()) Fail("compressed picture data ends early");
    return packed[in++];
  };
  for (size_t c = 0; c < stride; ++c) {
    size_t p = c;
    do {
      if (run_left > 0) {
        --run_left;
      } else if (uint8_t b = next(); b != escape) {
        value = b;
      } else {
        uint8_t n = next();
        value = next();
        // One copy is written straight away, so n - 1 remain; for n = 0 the subtraction wraps to
        // 255.
        run_left = uint8_t(n - 1);  // n = 0: 256 copies
      }
      image[p] = value;
      p += stride;
    } while (p < total);
  }
  image.resize(total);
  return image;
}

// --- packed files --------------------------------------------------------

Bytes EncodePacked(std::span<const uint8_t> data) {
  uint8_t escape = BestEscape(data, PACK_MAX_RUN, 1);  // the escape is never 0
  Bytes packed = RunLengthEncode(data, escape, PACK_MAX_RUN);
  if (packed.size() > PACK_MAX_PACKED) Fail("packed file exceeds 32000 bytes");
  Bytes out;
  PutLe16(out, packed.size());
  out.push_back(escape);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes DecodePacked(std::span<const uint8_t> file) {
  if (file.size() < 3) Fail("packed file shorter than its header");
  size_t length = Le16(file, 0);
  uint8_t escape = file[2];
  if (file.size() - 3 < length) Fail("packed file shorter than its header says");
  std::span<const uint8_t> packed = file.subspan(3, length);
  Bytes out;
  for (size_t i = 0; i < packed.size();) {
    if (packed[i] != escape) {
      out.push_back(packed[i++]);
      continue;
    }
    if (packed.size() - i < 3) Fail("packed file ends inside a run");
    // Unlike in DecodeCmp, a zero count does not mean 256 here, and EncodePacked never writes one.
    if (packed[i + 1] == 0) Fail("packed file holds a run of 0");
    out.insert(out.end(), packed[i + 1], packed[i + 2]);
    i += 3;
  }
  return out;
}

// --- tiles and maps ------------------------------------------------------

Bytes EncodeTileSet(std::span<const Picture> tiles, TileShape shape, size_t body_bytes) {
  Bytes body;
  for (const Picture& t : tiles) {
    if (t.width != shape.width || t.height != shape.height || t.planes != 4) {
      Fail("tile of the wrong size or kind");
    }
    // Makes sure the data is exactly the tile's size, as a short tile would shift those after it.
    CheckPicture(t);
    body.insert(body.end(), t.data.begin(), t.data.end());
  }
  if (body_bytes != 0) {
    if (body.size() > body_bytes) Fail("tiles exceed the tile set's body");
    body.resize(body_bytes, 0);
  }
  return EncodeRawFile(TILESET_HEADER_BYTES, body);
}

std::vector<Picture> DecodeTileSet(std::span<const uint8_t> file, TileShape shape) {
  if (file.size() < TILESET_HEADER_BYTES) Fail("tile set shorter than its header");
  std::vector<Picture> tiles;
  size_t n = shape.TileBytes();
  // Stops when less than a whole tile is left, so short padding adds nothing; padding of a tile's
  // size or more comes back as blank tiles.
  for (size_t at = TILESET_HEADER_BYTES; file.size() - at >= n; at += n) {
    tiles.push_back({shape.width, shape.height, 4, Bytes(file.begin() + at, file.begin() + at + n)});
  }
  return tiles;
}

Bytes EncodeChunkedMap(std::span<const Bytes> bodies, size_t body_bytes) {
  Bytes out;
  for (const Bytes& body : bodies) {
    if (body.size() != body_bytes) Fail("map chunk of the wrong size");
    if (out.size() > 0xFFFF) Fail("map chunk begins past 64 KB");
    out.insert(out.end(), MAP_CHUNK_HEADER_BYTES, 0);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

std::vector<Bytes> DecodeChunkedMap(std::span<const uint8_t> file, size_t body_bytes) {
  size_t chunk = MAP_CHUNK_HEADER_BYTES + body_bytes;
  // The file does not record its chunk size, so body_bytes must be the value used for writing. An
  // empty file gives no chunks.
  if (file.size() % chunk != 0) Fail("map file is not a whole number of chunks");
  std::vector<Bytes> bodies;
  for (size_t at = 0; at < file.size(); at += chunk) {
    auto body = file.begin() + at + MAP_CHUNK_HEADER_BYTES;
    bodies.emplace_back(body, body + body_bytes);
  }
  return bodies;
}

Bytes BigEndianWords(std::span<const uint16_t> words) {
  Bytes out;
  for (uint16_t w : words) PutBe16(out, w);
  return out;
}

// EncodeTileSet builds its file here too, so a change to the header reaches the tile sets.
Bytes EncodeRawFile(size_t header_bytes, std::span<const uint8_t> body) {
  Bytes out(header_bytes, 0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace mkdata
