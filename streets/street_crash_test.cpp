// Crashes, goodies and the ends of the level, ridden on the generated data.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/handlers.h"
#include "common/handoff.h"
#include "platform/keyboard.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::Ride;

// The lose tune's notes, as installed: its first 30 bytes.
std::vector<uint32_t> LoseTune() {
  std::vector<uint32_t> notes;
  for (uint32_t at = 0; at + 4 <= LOSE_TUNE_COPY_BYTES; at += 4) {
    const uint16_t divisor = static_cast<uint16_t>(lose_tune_buffer[at] | lose_tune_buffer[at + 1] << 8);
    if (divisor == 0xFFFF) break;
    notes.push_back(divisor);
  }
  return notes;
}

// Whether the speaker sounded these tones one after another since `from`.
bool Sounded(const pc::SpeakerState& speaker, uint64_t from, const std::vector<uint32_t>& tune) {
  std::vector<uint32_t> tones;
  for (uint64_t i = from; i < speaker.log_count; i++) {
    const uint32_t divisor = speaker.log[i % pc::SPEAKER_LOG_EVENTS].divisor;
    if (divisor != 0 && (tones.empty() || tones.back() != divisor)) tones.push_back(divisor);
  }
  return std::search(tones.begin(), tones.end(), tune.begin(), tune.end()) != tones.end();
}

struct Shown {
  uint16_t start;
  uint8_t pan;
};
std::vector<Shown>* g_shown = nullptr;

// The tick handler, noting what the display showed at every tick.
void WatchingTick() {
  StreetTickIsr();
  g_shown->push_back({pc::TheMachine().ega.shown_start, pc::TheMachine().ega.shown_pan});
}

class CrashRide : public ::testing::Test {
 protected:
  void SetUp() override {
    ride_.traffic = false;
    g_shown = &shown_;
    pc::SetVector(0x1C, WatchingTick);
    // In the far lane, just before the first far-lane hazard (columns 30-31).
    street.rider_lane = 0;
    street.wheel_sprite.y = FAR_LANE_Y;
    street.scroll_x = 30 * 16 - 160 - 40;
    street.scroll_prev = static_cast<int16_t>(street.scroll_x);
  }
  void TearDown() override { g_shown = nullptr; }
  uint8_t Block(int offset) { return ride_.machine().ega.plane[0][HANDOFF_OFFSET + offset]; }
  bool Showed(uint16_t start, uint8_t pan, size_t from) {
    for (size_t i = from; i < shown_.size(); i++) {
      if (shown_[i].start == start && shown_[i].pan == pan) return true;
    }
    return false;
  }
  Ride ride_;
  std::vector<Shown> shown_;
};

TEST_F(CrashRide, AFallShowsTheMapCostsAStrikeAndRestartsWithAGrace) {
  street.strike_total = 1;
  int frames = 0;
  while (street.fall_timer == 0 && frames++ < 40) ride_.Frame();
  ASSERT_EQ(street.fall_timer, 1);
  const uint16_t map_page = street.back_page;
  for (int f = 0; f < 8; f++) {
    ride_.Frame();
    EXPECT_EQ(street.rider_picture, 12);
    EXPECT_EQ(street.falling, 1);
  }
  ride_.Show();
  const Shown left = shown_.back();
  const size_t before = shown_.size();
  ride_.Frame();  // the fall's end
  EXPECT_EQ(street.strike_total, 2);
  EXPECT_EQ(street.fall_timer, 0);
  EXPECT_EQ(street.rider_speed, 0);
  EXPECT_EQ(street.shield_state, 2);
  EXPECT_EQ(street.song_silenced, 0);
  const uint16_t picture = map_page == 0 ? 2 : PAGE_OFFSET;
  EXPECT_TRUE(Showed(picture, 0, before));  // the map screen was on view
  // Its two icons: above the status strip their tops are still on the page.
  int icon_pixels = 0;
  for (int k = 0; k < 4; k++) {
    for (int b = 13; b < 18; b++) icon_pixels += pc::TheMachine().ega.plane[k][LINE_BYTES * 170 + picture + b] != 0;
  }
  EXPECT_GT(icon_pixels, 0);
  EXPECT_EQ(street.restart_frame, 1);
  ride_.Show();
  // The slide back ended on the street where the fall left it (the last
  // position shown on its page); the frame the fall ended in followed on
  // the other page.
  const auto page_of = [](const Shown& s) { return s.start >= PAGE_OFFSET; };
  size_t slid = shown_.size() - 1;
  while (slid > before && page_of(shown_[slid]) != page_of(left)) slid--;
  EXPECT_EQ(shown_[slid].start, left.start);
  EXPECT_EQ(shown_[slid].pan, left.pan) << "left at " << left.start << "," << int{left.pan};
  ride_.Frame();  // stops at the restart test: nothing drawn or shown
  EXPECT_EQ(street.restart_frame, 0);
  EXPECT_EQ(street.display_state, 0);
  for (int f = 0; f < 13; f++) ride_.Frame();
  EXPECT_EQ(street.shield_state, 2);
  ride_.Frame();
  EXPECT_EQ(street.shield_state, 0);
}

TEST_F(CrashRide, TheFifthStrikeEndsWithTheLoseEnding) {
  street.strike_total = 4;
  const uint64_t logged = ride_.machine().speaker.log_count;
  ASSERT_EQ(LoseTune().size(), 7u);
  EXPECT_EXIT(
      {
        for (int f = 0; f < 60; f++) ride_.Frame();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Block(STRIKE_COUNT_AT), 5);
  EXPECT_EQ(Block(RACE_BONUS_AT), 0);
  EXPECT_TRUE(Sounded(ride_.machine().speaker, logged, LoseTune()));
}

TEST_F(CrashRide, WithTheSoundOffTheLoseTuneIsSkipped) {
  street.strike_total = 4;
  street.mute_toggle = 1;
  street.song_silenced = 1;
  const uint64_t logged = ride_.machine().speaker.log_count;
  EXPECT_EXIT(
      {
        for (int f = 0; f < 60; f++) ride_.Frame();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(Sounded(ride_.machine().speaker, logged, LoseTune()));
  EXPECT_EQ(Block(STRIKE_COUNT_AT), 5);
}

TEST(LoseEnding, ATuneWithoutItsEndNoteStillEndsTheLevel) {
  Ride ride;
  street.strike_total = STRIKE_LIMIT;
  // Seven notes and no end in the 30 bytes the level takes; after them
  // the rest of the level's song: notes of 28672 ticks, two minutes each.
  for (int at = 0; at < 30; at += 4) {
    const uint8_t note[4] = {0xD0, 0x07, 10, 0};
    std::copy(note, note + 4, lose_tune_buffer + at);
  }
  for (uint32_t at = 32; at + 4 <= SONG_BUFFER_BYTES; at += 4) {
    const uint8_t note[4] = {0xB8, 0x0B, 0x00, 0x70};
    std::copy(note, note + 4, song_buffer + at);
  }
  const uint64_t start = pc::Now();
  EXPECT_EXIT(PlayLoseEnding(), ::testing::ExitedWithCode(0), "");
  const double seconds = static_cast<double>(pc::Now() - start) / pc::SUBCLOCKS_PER_SECOND;
  EXPECT_GT(seconds, 5.0);
  EXPECT_LT(seconds, 30.0);
  EXPECT_EQ(ride.machine().ega.plane[0][HANDOFF_OFFSET + STRIKE_COUNT_AT], STRIKE_LIMIT);
}

TEST(Goodies, ARepairTakesAStrikeAwayAndTheBlockCarriesIt) {
  Ride ride;
  ride.traffic = false;
  street.strike_total = 2;
  ride.Hold(SCAN_UP);
  ride.Frames(10);
  ride.Release(SCAN_UP);
  pc::KeyDown(SCAN_SPACE, false);  // stood up in the far lane: y 107
  ride.Hold(SCAN_RIGHT);
  // The first two flagged columns (24 and 40) bring a shield, then a repair.
  // The shield also carries the rider over the far-lane hazard between them.
  for (int f = 0; f < 200 && street.strike_total == 2; f++) ride.Frame();
  EXPECT_EQ(street.strike_total, 1);
  EXPECT_EXIT(
      {
        pc::KeyDown(SCAN_ESC, false);
        ride.Frames(3);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(ride.machine().ega.plane[0][HANDOFF_OFFSET + STRIKE_COUNT_AT], 1);
}

// ---- Start-up: what the level takes from the block ----

TEST(HandOff, TheRouteFromTheLowByteAndTheStickThresholds) {
  struct Case {
    uint16_t route_start;
    uint16_t route_offset;
  };
  const Case cases[] = {{0x0000, 0}, {0x0023, 35}, {0x0100, 0}, {0x01FF, 35}};
  for (const Case& c : cases) {
    pc::MachineScope machine;
    test::FreshLevel();
    HandOffBlock block{3, 1000, 600, c.route_start, 1, 1, 19885};
    WriteHandOffBlock(block, 0xFF);
    ReadStreetHandOff();
    EXPECT_EQ(street.route_offset, c.route_offset) << c.route_start;
    EXPECT_EQ(street.strike_total, 3);
    EXPECT_EQ(street.frame_clocks, 19885);
    EXPECT_EQ(joy_centre_x, 1000);
    EXPECT_EQ(joy_threshold_x, 312);  // ((1000 >> 1) + (1000 >> 3)) >> 1
    EXPECT_EQ(joy_threshold_y, 187);
  }
}

TEST(Intro, TheSecondDriveShowsTheFirstDrivesRoute) {
  for (uint16_t offset : {uint16_t{0}, SECOND_ROUTE_START}) {
    Ride ride;
    street.route_offset = offset;
    street.back_page = PAGE_OFFSET;  // as the start-up's flip leaves it
    PlayIntro();
    // The map stays on page 1 under the refreshed sky and strip.
    int trail = 0;
    for (int y = 50; y < 104; y++) {
      for (int x = 110; x < 260; x++) {
        int colour = 0;
        for (int k = 0; k < 4; k++) {
          if (pc::TheMachine().ega.plane[k][LINE_BYTES * y + PAGE_OFFSET + x / 8] & (0x80 >> (x % 8))) colour |= 1 << k;
        }
        trail += colour == 4;
      }
    }
    EXPECT_EQ(trail, offset ? 34 * 4 : 0);
    EXPECT_EQ(street.song_disabled, 0);
    EXPECT_EQ(street.back_page, PAGE_OFFSET);
    ride.Show();
    EXPECT_EQ(pc::TheMachine().ega.shown_start, 0);  // back on the street of page 0
  }
}

}  // namespace
}  // namespace streets
