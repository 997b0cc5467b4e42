// Shared by the foundry's tests: a machine with the sample data set on
// drive A, the level's state as the program starts with it, and runs of
// the launcher for whole-level scripts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/handlers.h"
#include "common/handoff.h"
#include "common/joystick.h"
#include "common/pages.h"
#include "common/song.h"
#include "common/test_support.h"
#include "foundry/foundry_program.h"
#include "foundry/foundry_state.h"
#include "foundry/walk_map.h"
#include "platform/machine.h"
#include "testaids/testkit/testkit.h"

namespace foundry {

namespace test {

// The library's test support comes along.
using namespace ::test;

inline pc::Config DataDriveConfig() {
  pc::Config config;
  std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", DISK2_DIR);
  return config;
}

// A fresh machine and the level as it starts, rooms and walk rows ready.
class LevelTest : public ::testing::Test {
 protected:
  LevelTest() : scope_(DataDriveConfig()) {
    test::ResetLibrary();
    std::memset(joy_flags, 0, sizeof joy_flags);
    ResetFoundryState();
    BuildWalkRowTable();
    foundry.rendered_room = NO_ROOM_RENDERED;
  }
  pc::MachineScope scope_;
};

// The level started as the program starts it, the data loaded from the
// sample disk and the handlers installed, ready for RunFoundryFrame.
class RunningLevelTest : public LevelTest {
 protected:
  RunningLevelTest() { StartFoundryLevel(); }
  ~RunningLevelTest() override { RemoveHandlers(); }

  // Frames with these keys held (scan codes); the key table is left clear.
  void Frames(int n, std::initializer_list<uint8_t> keys = {}) {
    for (int i = 0; i < n; i++) {
      for (uint8_t k : keys) KeyTable[k] = 0xFF;
      ASSERT_TRUE(RunFoundryFrame());
      for (uint8_t k : keys) KeyTable[k] = 0;
    }
  }
  void PutHero(uint16_t room, int16_t x, int16_t y) {
    foundry.current_room = room;
    foundry.hero_sprite.x = x;
    foundry.hero_sprite.y = y;
  }
};

// The hero in `room` at (x, y), that room the one on view.
inline void PutHero(uint16_t room, int16_t x, int16_t y = LOWER_FLOOR_Y) {
  foundry.current_room = room;
  foundry.rendered_room = room;
  foundry.hero_sprite.x = x;
  foundry.hero_sprite.y = y;
}

// A cell of the walk map.
inline uint16_t& MapCell(int room, int row, int column) { return foundry.WalkMap[CellIndex(room, row, column)]; }

// ---- Whole runs of the program through the launcher ----------------------

struct RunResult {
  int exit_code = -1;
  std::string dir;  // shots, trace and wav
};

// 18 bytes as the launcher takes them: strikes, centres, lounge result, race bonus.
inline std::string HandOffHex(uint8_t strikes, uint8_t lounge_result = 0, uint8_t race_bonus = 0) {
  uint8_t block[HANDOFF_SIZE] = {};
  block[STRIKE_COUNT_AT] = strikes;
  block[LOUNGE_RESULT_AT] = lounge_result;
  block[RACE_BONUS_AT] = race_bonus;
  std::string hex;
  char byte[3];
  for (uint8_t b : block) {
    std::snprintf(byte, sizeof byte, "%02X", b);
    hex += byte;
  }
  return hex;
}

// Runs the foundry alone with a script; shots at the given times.
inline RunResult RunFoundry(const test::TempDir& dir, const std::string& script, const std::string& handoff,
                            const std::vector<std::string>& shots, double until = 300) {
  dir.Write("script.txt", script);
  std::vector<std::string> args = {"--headless",
                                   "--program",
                                   "foundry",
                                   "--drive",
                                   std::string("A=") + DISK2_DIR,
                                   "--handoff",
                                   handoff,
                                   "--script",
                                   dir / "script.txt",
                                   "--shots",
                                   dir.path(),
                                   "--trace",
                                   dir / "trace.txt",
                                   "--wav",
                                   dir / "sound.wav",
                                   "--until",
                                   std::to_string(until)};
  for (const std::string& t : shots) args.insert(args.end(), {"--shot-at", t});
  const testkit::Outcome played = testkit::Play(args);
  // The level ends by itself (0), by Esc (1), or at the limit (124).
  EXPECT_TRUE(played.code == 0 || played.code == 1 || played.code == 124)
      << "play ended with " << played.code << ": " << played.output;
  dir.Write("out.txt", played.output);
  return RunResult{played.code, dir.path()};
}

// A shot of the whole 320 x 200 screen, or nothing.
struct Image : testkit::Image {
  bool Loaded() const { return w == 320 && h == 200; }
};

inline Image ReadPng(const std::string& path) {
  Image image;
  if (!testkit::ReadPng(path, &image)) image.w = 0;
  return image;
}

// The shot of frame n, as the launcher names it.
inline Image Shot(const RunResult& run, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
  return ReadPng(run.dir + name);
}

// The last shot of a run (the one at exit).
inline Image LastShot(const RunResult& run) {
  std::string last;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir)) {
    const std::string p = entry.path().string();
    if (entry.path().extension() == ".png" && p > last) last = p;
  }
  return ReadPng(last);
}

inline bool IsBlack(const uint8_t* rgb) { return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0; }

// Pixels of a region that are not black.
inline int LitPixels(const Image& image, int x0, int y0, int x1, int y1) {
  int lit = 0;
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) lit += IsBlack(image.At(x, y)) ? 0 : 1;
  }
  return lit;
}

using testkit::ReadText;

// ---- Reading the composed frame --------------------------------------------

// The colour (0-15) of a pixel of the WorkBuffer.
inline int WorkPixel(int x, int y) {
  int colour = 0;
  for (int plane = 0; plane < 4; plane++) {
    const uint8_t byte = WorkBuffer[plane * PLANE_BYTES + y * 40 + x / 8];
    colour |= ((byte >> (7 - x % 8)) & 1) << plane;
  }
  return colour;
}

// A sprite picture of w bytes by h rows that covers its whole box in one
// colour (mask all clear).
inline void FillSprite(uint8_t* picture, int w, int h, int colour) {
  const int plane_bytes = w * h;
  for (int plane = 0; plane < 4; plane++)
    std::memset(picture + plane * plane_bytes, (colour >> plane) & 1 ? 0xFF : 0, plane_bytes);
  std::memset(picture + 4 * plane_bytes, 0, plane_bytes);
}

// A sprite picture that draws only its top left pixel, in one colour.
inline void MarkSprite(uint8_t* picture, int w, int h, int colour) {
  const int plane_bytes = w * h;
  std::memset(picture, 0, 4 * plane_bytes);
  for (int plane = 0; plane < 4; plane++) picture[plane * plane_bytes] = (colour >> plane) & 1 ? 0x80 : 0;
  std::memset(picture + 4 * plane_bytes, 0xFF, plane_bytes);
  picture[4 * plane_bytes] = 0x7F;
}

}  // namespace test

}  // namespace foundry
