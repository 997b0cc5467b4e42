// The foundry run alone through the launcher with the sample data and a
// prepared hand-off block: start-up, Esc, pause and mute, as a player
// sees and hears them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "foundry/foundry_test_support.h"

namespace foundry {

namespace {

using test::HandOffHex;
using test::Image;
using test::LastShot;
using test::LitPixels;
using test::RunFoundry;
using test::RunResult;
using test::Shot;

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
  EXPECT_NE(test::ReadText(run.dir + "/trace.txt").find("end foundry code=1"), std::string::npos);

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
  const RunResult run =
      RunFoundry(dir, "f240 tap p\nf480 tap p\nf720 tap esc\n", HandOffHex(0), {"f300", "f420", "f600", "f610"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(SamePicture(Shot(run, 300), Shot(run, 420)));
  EXPECT_FALSE(SamePicture(Shot(run, 600), Shot(run, 610)));  // the cars move again
  EXPECT_EQ(LoudSamples(run, 4.1, 7.9), 0);
  EXPECT_GT(LoudSamples(run, 8.5, 11.5), WAV_RATE / 2);
}

TEST(FoundryRun, MMutesThroughAPauseUntilPressedAgain) {
  test::TempDir dir;
  const RunResult run = RunFoundry(dir, "f240 tap m\nf300 tap p\nf360 tap p\nf540 tap m\nf800 tap esc\n", HandOffHex(0),
                                   {"f450", "f460"});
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
  const std::string trace = test::ReadText(run.dir + "/trace.txt");
  const size_t at = trace.find(" end foundry");
  ASSERT_NE(at, std::string::npos);
  const int end_frame = std::atoi(trace.c_str() + trace.rfind('\n', at) + 1);
  EXPECT_GT(end_frame, 600);
}

// The frame the run ended in, from the trace.
int EndFrame(const RunResult& run) {
  const std::string trace = test::ReadText(run.dir + "/trace.txt");
  const size_t at = trace.find(" end foundry");
  if (at == std::string::npos) return -1;
  const size_t line = trace.rfind('\n', at);
  return std::atoi(trace.c_str() + (line == std::string::npos ? 0 : line + 1));
}

// Frames of the display at 60 a second.
constexpr int SECOND = 60;

// The ending lights the lose picture's corner, x 280-311 and rows 156-199:
// no pixel there is black, while the sample's dark drain around it keeps
// black pixels left of it and above it.
bool LosePictureShown(const Image& image) {
  return image.Loaded() && LitPixels(image, 280, 156, 312, 200) == 32 * 44 &&
         LitPixels(image, 272, 156, 280, 200) < 8 * 44 && LitPixels(image, 280, 150, 312, 156) < 32 * 6;
}

TEST(FoundryRun, APitCostsAStrikeAndTheHeroStartsAgainInRoomZero) {
  test::TempDir dir;
  const RunResult run =
      RunFoundry(dir, "f200 down right\nf300 up right\nf1300 tap esc\n", HandOffHex(0), {"f800", "f1000"});
  EXPECT_EQ(run.exit_code, 1);
  const Image strikes = Shot(run, 800);  // one bucket: the new count
  EXPECT_GT(LitPixels(strikes, 48, 20, 80, 44), 100);
  EXPECT_EQ(LitPixels(strikes, 96, 20, 320, 200), 0);
  const Image again = Shot(run, 1000);
  EXPECT_GT(LitPixels(again, 16 + 8, 136, 16 + 24, 160), 100);  // the hero at x 16
}

TEST(FoundryRun, AFifthStrikeFromAPitPlaysTheLoseEndingAndEndsWithCodeZero) {
  test::TempDir dir;
  const RunResult run = RunFoundry(dir, "f200 down right\nf300 up right\n", HandOffHex(4), {"f760", "f860", "f1100"});
  EXPECT_EQ(run.exit_code, 0);
  auto buckets = [](const Image& image) {
    int n = 0;
    for (int x = 48; x <= 240; x += 48) n += LitPixels(image, x, 20, x + 32, 44) > 100 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(buckets(Shot(run, 760)), 4);
  EXPECT_EQ(buckets(Shot(run, 860)), 5);
  EXPECT_TRUE(LosePictureShown(Shot(run, 1100)));
  EXPECT_EQ(LitPixels(LastShot(run), 0, 0, 320, 200), 0);
}

TEST(FoundryRun, TheMarchReachingItsLimitLosesTheGameAfterTheRaceBonusGrace) {
  int end[3] = {};
  for (uint8_t bonus = 0; bonus < 3; bonus++) {
    SCOPED_TRACE(int(bonus));
    test::TempDir dir;
    // With no strikes at all the time limit still ends the game.
    const RunResult run = RunFoundry(dir, "", HandOffHex(0, 0, bonus), {}, 600);
    EXPECT_EQ(run.exit_code, 0);
    end[bonus] = EndFrame(run);
  }
  // About two minutes of marching, then the ending.
  EXPECT_GT(end[0], 120 * SECOND);
  EXPECT_LT(end[0], 200 * SECOND);
  EXPECT_NEAR(end[1] - end[0], 60 * SECOND, 3 * SECOND);
  EXPECT_NEAR(end[2] - end[0], 120 * SECOND, 3 * SECOND);
}

TEST(FoundryRun, TheLoseEndingShowsItsPictureAndPlaysTheTuneOnceUnlessMuted) {
  // Shots every second of the time the ending may come in.
  std::vector<std::string> shots;
  for (int t = 120; t <= 200; t++) shots.push_back(std::to_string(t));
  test::TempDir loud_dir, muted_dir;
  const RunResult loud = RunFoundry(loud_dir, "", HandOffHex(0), shots, 600);
  const RunResult muted = RunFoundry(muted_dir, "f200 tap m\n", HandOffHex(0), shots, 600);
  ASSERT_EQ(loud.exit_code, 0);
  ASSERT_EQ(muted.exit_code, 0);
  const int loud_end = EndFrame(loud);
  const int muted_end = EndFrame(muted);
  // The picture stays 6 seconds before the scroll to black.
  for (const auto& [run, end] : {std::pair{&loud, loud_end}, std::pair{&muted, muted_end}}) {
    const int shot = (end - 3 * SECOND) / SECOND * SECOND;
    EXPECT_TRUE(LosePictureShown(Shot(*run, shot))) << shot;
  }
  // The tune: two seconds of waiting and its notes, heard only unmuted.
  EXPECT_GT(loud_end - muted_end, 2 * SECOND);
  const double loud_end_s = loud_end / double(SECOND);
  EXPECT_GT(LoudSamples(loud, loud_end_s - 11, loud_end_s - 8), WAV_RATE / 4);
  EXPECT_EQ(LoudSamples(muted, 10, muted_end / double(SECOND)), 0);
}

}  // namespace

}  // namespace foundry
