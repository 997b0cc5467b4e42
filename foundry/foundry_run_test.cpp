// The foundry run alone through the launcher with the sample data and a
// prepared hand-off block: start-up, Esc, pause and mute, as a player
// sees and hears them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "foundry/level_test_support.h"

namespace {

using foundry_test::HandOffHex;
using foundry_test::Image;
using foundry_test::LastShot;
using foundry_test::LitPixels;
using foundry_test::RunFoundry;
using foundry_test::RunResult;
using foundry_test::Shot;

constexpr int WAV_HEADER_BYTES = 44;
constexpr int WAV_RATE = 44100;

// Samples of the speaker's sound between two times that are not silent.
int LoudSamples(const RunResult& run, double from, double to) {
  std::ifstream in(run.dir + "/sound.wav", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int loud = 0;
  for (size_t i = WAV_HEADER_BYTES + 2 * size_t(from * WAV_RATE);
       i + 1 < bytes.size() && i < WAV_HEADER_BYTES + 2 * size_t(to * WAV_RATE); i += 2) {
    const int16_t sample = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
    if (std::abs(sample) > 1000) loud++;
  }
  return loud;
}

bool SamePicture(const Image& a, const Image& b) { return a.Loaded() && b.Loaded() && a.rgb == b.rgb; }

TEST(FoundryRun, StartsInRoomZeroSilentlyAndEscEndsWithCodeOne) {
  test::TempDir dir;
  const RunResult run = RunFoundry(dir, "f400 tap esc\n", HandOffHex(0), {"f300"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(foundry_test::ReadText(run.dir + "/trace.txt").find("end foundry code=1"), std::string::npos);

  const Image room = Shot(run, 300);
  ASSERT_TRUE(room.Loaded());
  EXPECT_GT(LitPixels(room, 151 + 8, 136, 151 + 24, 160), 100);  // the hero
  EXPECT_GT(LitPixels(room, 0, 0, 320, 168), 20000);             // the room
  EXPECT_GT(LitPixels(room, 306, 192, 308, 196), 7);             // room 0's gauge
  EXPECT_EQ(LitPixels(LastShot(run), 0, 0, 320, 200), 0);        // scrolled to black

  EXPECT_EQ(LoudSamples(run, 0, 1.5), 0);  // loading and the scroll are silent
  EXPECT_GT(LoudSamples(run, 2.5, 4.5), WAV_RATE / 2);
  EXPECT_EQ(LoudSamples(run, 7.0, 9.0), 0);  // the frozen second and the scroll to black
}

TEST(FoundryRun, PStopsTheFramesAndTheSongUntilPressedAgain) {
  test::TempDir dir;
  const RunResult run = RunFoundry(dir, "f240 tap p\nf480 tap p\nf720 tap esc\n", HandOffHex(0),
                                   {"f300", "f420", "f600", "f610"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(SamePicture(Shot(run, 300), Shot(run, 420)));
  EXPECT_FALSE(SamePicture(Shot(run, 600), Shot(run, 610)));  // the cars move again
  EXPECT_EQ(LoudSamples(run, 4.1, 7.9), 0);
  EXPECT_GT(LoudSamples(run, 8.5, 11.5), WAV_RATE / 2);
}

TEST(FoundryRun, MMutesThroughAPauseUntilPressedAgain) {
  test::TempDir dir;
  const RunResult run = RunFoundry(dir, "f240 tap m\nf300 tap p\nf360 tap p\nf540 tap m\nf800 tap esc\n",
                                   HandOffHex(0), {"f450", "f460"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(SamePicture(Shot(run, 450), Shot(run, 460)));  // muted, not paused
  EXPECT_EQ(LoudSamples(run, 4.2, 8.9), 0);
  EXPECT_GT(LoudSamples(run, 9.5, 12.5), WAV_RATE / 2);
}

TEST(FoundryRun, EscDuringAPauseIsSeenOnlyAfterIt) {
  test::TempDir dir;
  const RunResult run = RunFoundry(dir, "f240 tap p\nf300 down esc\nf600 tap p\n", HandOffHex(0), {}, 30);
  EXPECT_EQ(run.exit_code, 1);
  // The end came after the second P: the last frame is about 10 s plus the quit.
  const std::string trace = foundry_test::ReadText(run.dir + "/trace.txt");
  const size_t at = trace.find(" end foundry");
  ASSERT_NE(at, std::string::npos);
  const int end_frame = std::atoi(trace.c_str() + trace.rfind('\n', at) + 1);
  EXPECT_GT(end_frame, 600);
}

}  // namespace
