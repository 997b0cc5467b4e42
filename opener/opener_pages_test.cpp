// The opener's own page routines: page 0 set-up, the clear of both pages
// and the two scrolls.
#include "opener/opener_pages.h"

#include <gtest/gtest.h>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/pages.h"
#include "opener/opener_test_support.h"

namespace opener {

namespace {

class OpenerPagesTest : public ::testing::Test {
 protected:
  OpenerPagesTest() { test::ResetOpener(); }
  pc::MachineScope scope;
  void SetUp() override { pc::BiosSetMode(MODE_0D); }
};

TEST_F(OpenerPagesTest, PageZeroComesUpWithThePictureThatWasShown) {
  test::FillPagePattern(PAGE0, 1);
  test::FillPagePattern(PAGE1, 2);
  // Page 0 already shown: nothing at all happens.
  back_page = PAGE1;
  const uint64_t before = pc::Now();
  ShowPageZero();
  EXPECT_LT(pc::Now() - before, pc::SecondsToSub(0.001));
  EXPECT_FALSE(test::PagesEqual(PAGE0, PAGE1));

  // Page 1 shown: its picture moves to page 0, which is then shown.
  SetStartAddress(PAGE1);
  back_page = PAGE0;
  test::NextFrame();
  const auto shown = test::Shown();
  ShowPageZero();
  EXPECT_EQ(back_page, PAGE1);
  EXPECT_TRUE(InVerticalRetrace());
  test::NextFrame();
  EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE0);
  EXPECT_EQ(std::memcmp(test::Shown()->pixels, shown->pixels, sizeof shown->pixels), 0);
}

TEST_F(OpenerPagesTest, ClearingBothPagesLeavesTheHandOffBlockAlone) {
  for (int k = 0; k < 4; k++) {
    const test::Bytes pattern = test::Pattern(pc::PLANE_SIZE, 40 + k);
    std::memcpy(pc::TheMachine().ega.plane[k], pattern.data(), pattern.size());
  }
  ClearBothPages();
  for (int k = 0; k < 4; k++) {
    const test::Bytes pattern = test::Pattern(pc::PLANE_SIZE, 40 + k);
    for (int i = 0; i < 0x3E80; i++) ASSERT_EQ(pc::TheMachine().ega.plane[k][i], 0) << k << " " << i;
    for (size_t i = 0x3E80; i < pc::PLANE_SIZE; i++)
      ASSERT_EQ(pc::TheMachine().ega.plane[k][i], pattern[i]) << k << " " << i;
  }
  // Set/reset is off again: a plain write stores its data.
  SetMapMask(ALL_PLANES);
  pc::VideoWrite(100, 0xA5);
  EXPECT_EQ(pc::TheMachine().ega.plane[2][100], 0xA5);
}

TEST_F(OpenerPagesTest, BlockedScrollCountsNoTicksTheOtherDoes) {
  test::InstallAndSettle();
  struct Case {
    const char* name;
    void (*scroll)();
    bool blocked;
  };
  for (const Case& c : {Case{"blocked", ScrollInPageOneBlocked, true}, Case{"open", ScrollInPageOne, false}}) {
    SCOPED_TRACE(c.name);
    SetStartAddress(PAGE0);
    back_page = PAGE1;
    test::NextFrame();
    const uint16_t ticks = tick_count;
    const uint64_t frame = pc::TheMachine().clock.frame;
    c.scroll();
    const uint16_t ticked = static_cast<uint16_t>(tick_count - ticks);
    if (c.blocked) {
      EXPECT_LE(ticked, 1);  // the one that waited
    } else {
      EXPECT_GT(ticked, 300);  // about 256 a second, less those that fell in a retrace
    }
    EXPECT_GE(pc::TheMachine().clock.frame - frame, 99u);  // a step a frame, the first in this retrace
    EXPECT_EQ(back_page, PAGE0);
    test::NextFrame();
    EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE1);
  }
  // With page 1 shown it goes back down to page 0, which it names as the back page.
  ScrollInPageOne();
  test::NextFrame();
  EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE0);
  EXPECT_EQ(back_page, PAGE0);
  RemoveHandlers();
}

}  // namespace

}  // namespace opener
