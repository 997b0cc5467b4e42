// Shared by the library's unit tests: a temporary drive directory, tiny
// encoders for the file formats, and ways to let virtual time run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/handlers.h"
#include "common/joystick.h"
#include "common/pages.h"
#include "common/song.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "testaids/testkit/testkit.h"

namespace test {

using Bytes = std::vector<uint8_t>;

// A host directory that serves as a drive for the scope of a test.
using testkit::TempDir;

inline pc::Config DriveConfig(const TempDir* a, const TempDir* b = nullptr) {
  pc::Config config;
  if (a) std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", a->path().c_str());
  if (b) std::snprintf(config.drive_path[1], pc::PATH_BYTES, "%s", b->path().c_str());
  return config;
}

inline void PutLe16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// `first` then `second`, sized once and copied only where there are
// bytes: g++ 12 misreads a vector grown by insert, and an empty copy to
// a vector's end, as out of bounds.
inline Bytes Joined(const Bytes& first, const Bytes& second) {
  Bytes out(first.size() + second.size());
  if (!first.empty()) std::memcpy(out.data(), first.data(), first.size());
  if (!second.empty()) std::memcpy(out.data() + first.size(), second.data(), second.size());
  return out;
}

// Run-length packing shared by both formats: literals, runs of up to
// `longest` as E, n, v (n = 0 standing for 256 where longest is 256), a
// literal E as E, 1, E.
inline Bytes RunLengthPack(const Bytes& data, uint8_t escape, int longest) {
  Bytes out;
  size_t i = 0;
  while (i < data.size()) {
    uint8_t v = data[i];
    size_t run = 1;
    while (i + run < data.size() && data[i + run] == v && run < static_cast<size_t>(longest)) run++;
    if (run >= 4 || v == escape) {
      out.push_back(escape);
      out.push_back(static_cast<uint8_t>(run & 0xFF));
      out.push_back(v);
    } else {
      out.insert(out.end(), run, v);
    }
    i += run;
  }
  return out;
}

// A PackedFile holding `data`.
inline Bytes PackedFileBytes(const Bytes& data, uint8_t escape) {
  Bytes packed = RunLengthPack(data, escape, 255);
  Bytes out;
  PutLe16(out, static_cast<uint16_t>(packed.size()));
  out.push_back(escape);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

// A CmpPicture header: E, W, T, N big-endian; the unread bytes hold `filler`.
inline Bytes CmpHeader(uint8_t escape, uint16_t stride, uint16_t total, uint16_t packed, uint8_t filler = 0x5A) {
  Bytes h(20, filler);
  h[9] = escape;
  h[10] = static_cast<uint8_t>(stride >> 8);
  h[11] = static_cast<uint8_t>(stride & 0xFF);
  h[14] = static_cast<uint8_t>(total >> 8);
  h[15] = static_cast<uint8_t>(total & 0xFF);
  h[18] = static_cast<uint8_t>(packed >> 8);
  h[19] = static_cast<uint8_t>(packed & 0xFF);
  return h;
}

inline Bytes CmpFromPacked(uint8_t escape, uint16_t stride, uint16_t total, const Bytes& packed) {
  const Bytes header = CmpHeader(escape, stride, total, static_cast<uint16_t>(packed.size()));
  return Joined(header, packed);
}

// The image listed column by column, as the decoder visits it.
inline Bytes ColumnOrder(const Bytes& image, int stride) {
  Bytes out;
  for (int c = 0; c < stride; c++) {
    for (size_t p = c; p < image.size(); p += stride) out.push_back(image[p]);
  }
  return out;
}

inline Bytes CmpFileBytes(const Bytes& image, uint16_t stride, uint8_t escape) {
  return CmpFromPacked(escape, stride, static_cast<uint16_t>(image.size()),
                       RunLengthPack(ColumnOrder(image, stride), escape, 256));
}

// A PictureFile: w, h, then the planes as given (4 or 5 of w x h bytes).
inline Bytes PictureFileBytes(uint16_t w, uint16_t h, const Bytes& planes) {
  Bytes header;
  PutLe16(header, w);
  PutLe16(header, h);
  return Joined(header, planes);
}

// Deterministic filler.
inline Bytes Pattern(size_t size, uint32_t seed) {
  Bytes out(size);
  for (size_t i = 0; i < size; i++) {
    seed = seed * 1103515245u + 12345u;
    out[i] = static_cast<uint8_t>(seed >> 16);
  }
  return out;
}

// The library's state as a program starts with it (one set per process,
// so every test begins from here).
inline void ResetLibrary() {
  std::memset(KeyTable, 0, sizeof KeyTable);
  tick_count = 0;
  wait_mark = 0;
  song_step = SongTick;
  song_buffer = nullptr;
  song_buffer_bytes = 0;
  song_ptr = 0;
  note_on = 0;
  note_start = 0;
  song_enabled = 1;
  song_silenced = 0;
  song_ended = 0;
  back_page = PAGE1;
  fill_colour = 0;
  fill_colour_alt = 0;
  joy_centre_x = joy_centre_y = 0;
  joy_threshold_x = joy_threshold_y = 0;
}

// Lets virtual time run until `done` holds, or `seconds` have passed.
template <class Done>
bool RunUntil(Done done, double seconds = 5.0) {
  const uint64_t limit = pc::Now() + pc::SecondsToSub(seconds);
  while (!done()) {
    if (pc::Now() >= limit) return false;
    pc::Idle();
  }
  return true;
}

inline void RunFor(double seconds) {
  const uint64_t until = pc::Now() + pc::SecondsToSub(seconds);
  while (pc::Now() < until) pc::Idle();
}

// Installs the handlers and lets the new timer rate take over (a count
// written without a control word starts at the next reload).
inline void InstallAndSettle() {
  InstallHandlers();
  uint16_t first = tick_count;
  RunUntil([&] { return static_cast<uint16_t>(tick_count - first) >= 2; });
}

// The colour (0 to 15) of pixel (x, y) of the page at `page` in display memory.
inline int PagePixel(uint16_t page, int x, int y) {
  const uint16_t at = static_cast<uint16_t>(page + y * 40 + x / 8);
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int k = 0; k < 4; k++) colour |= (pc::TheMachine().ega.plane[k][at] >> bit & 1) << k;
  return colour;
}

// Fills a page with a pattern in every plane, straight into the machine.
inline void FillPagePattern(uint16_t page, uint32_t seed) {
  for (int k = 0; k < 4; k++) {
    Bytes bytes = Pattern(8000, seed + k);
    std::memcpy(&pc::TheMachine().ega.plane[k][page], bytes.data(), bytes.size());
  }
}

inline bool PagesEqual(uint16_t a, uint16_t b) {
  for (int k = 0; k < 4; k++) {
    if (std::memcmp(&pc::TheMachine().ega.plane[k][a], &pc::TheMachine().ega.plane[k][b], 8000) != 0) return false;
  }
  return true;
}

// The shown picture as colour numbers.
struct Screen {
  uint8_t pixels[200][320];
};
inline std::unique_ptr<Screen> Shown() {
  auto screen = std::make_unique<Screen>();
  pc::ScanOut(screen->pixels);
  return screen;
}

// Lets the display run to the start of the next frame, so a new start
// address shows.
inline void NextFrame() {
  const uint64_t frame = pc::TheMachine().clock.frame;
  while (pc::TheMachine().clock.frame == frame) pc::Idle();
}

}  // namespace test
