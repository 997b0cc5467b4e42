// The lounge's page flip and scroll, read from the display frame by
// frame: the flip shows the back page from the retrace it returns at, and
// the scroll runs through the same 100 places either way, one a frame.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/page_variants.h"
#include "common/pages.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_test_support.h"

namespace lounge {

using namespace test;
namespace {

class LoungePageFlipTest : public LoungeTest {
 protected:
  void SetUp() override {
    pc::BiosSetMode(MODE_0D);
    // Every row of display memory differs from every other: a start
    // address shows a picture no other start address shows.
    for (uint32_t at = 0; at < pc::PLANE_SIZE; at++) {
      pc::TheMachine().ega.plane[0][at] = static_cast<uint8_t>(at / ROW_BYTES);
      pc::TheMachine().ega.plane[1][at] = static_cast<uint8_t>(at / ROW_BYTES >> 8);
    }
  }

  static void NextFrame() {
    const uint64_t frame = pc::TheMachine().clock.frame;
    while (pc::TheMachine().clock.frame == frame) pc::Idle();
  }
};

struct Digest {
  uint64_t frame;
  std::string picture;
};

std::vector<Digest> ReadDigests(const std::string& path) {
  std::vector<Digest> digests;
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return digests;
  unsigned long long frame;
  char picture[32];
  while (std::fscanf(f, "%llu %31s", &frame, picture) == 2) digests.push_back({frame, picture});
  std::fclose(f);
  return digests;
}

// Begun in the middle of a frame, the flip waits for the next retrace,
// writes the start after it, and returns as the retrace after that begins,
// when the back page has just been latched.
TEST_F(LoungePageFlipTest, TheFlipShowsTheBackPageFromTheRetraceItReturnsAt) {
  for (uint16_t back : {PAGE1, PAGE0}) {
    SetStartAddress(back == PAGE1 ? PAGE0 : PAGE1);
    back_page = back;
    PollUntilRetrace(true);
    PollUntilRetrace(false);  // the display has begun
    const uint64_t frame = pc::TheMachine().clock.frame;
    FlipPageAtRetrace();
    EXPECT_EQ(pc::TheMachine().clock.frame - frame, 2u) << back;
    EXPECT_TRUE(InVerticalRetrace()) << back;
    EXPECT_EQ(pc::TheMachine().ega.shown_start, back) << back;
    EXPECT_EQ(back_page, back == PAGE1 ? PAGE0 : PAGE1) << back;
    EXPECT_TRUE(pc::InterruptsEnabled()) << back;
  }
}

// Page 0 up to page 1 and back: each way 100 pictures in 100 successive
// frames, and the way down passes the way up's places in reverse.
TEST_F(LoungePageFlipTest, TheScrollPassesTheSamePlacesUpAndDown) {
  song_step = LoungeSongTick;
  lounge.song_playing = 0;
  test::TempDir dir;
  const std::string path = dir.path() + "/digests.txt";
  pc::FrontendState& frontend = pc::TheMachine().frontend;
  frontend.captures.digest_fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(frontend.captures.digest_fd, 0);
  SetStartAddress(PAGE0);
  back_page = PAGE1;
  NextFrame();
  NextFrame();  // page 0 shown
  ScrollToBackPageBlocked();
  NextFrame();
  NextFrame();
  EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE1);
  EXPECT_EQ(back_page, PAGE0);
  ScrollToBackPageBlocked();
  NextFrame();
  NextFrame();
  EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE0);
  EXPECT_EQ(back_page, PAGE1);
  close(frontend.captures.digest_fd);
  frontend.captures.digest_fd = -1;

  const std::vector<Digest> d = ReadDigests(path);
  ASSERT_EQ(d.size(), 201u);  // page 0, 100 places up, 100 down
  for (int i = 1; i < 100; i++) {
    EXPECT_EQ(d[i + 1].frame - d[i].frame, 1u) << "up, step " << i;
    EXPECT_EQ(d[101 + i].frame - d[100 + i].frame, 1u) << "down, step " << i;
  }
  for (int i = 0; i < 100; i++) {
    EXPECT_EQ(d[101 + i].picture, d[99 - i].picture) << "down, step " << i + 1;
  }
}

}  // namespace
}  // namespace lounge
