// The lounge's waits in whole blocks of 256 ticks.
#include "lounge/lounge_waits.h"

#include "common/handlers.h"
#include "lounge/lounge_test_support.h"

namespace lounge {

using namespace test;
namespace {

using LoungeWaitsTest = LoungeTest;

// 2 s is 512 ticks and 1 s 256, counted from the call, wherever in a
// second it comes, also across the wrap of tick_count.
TEST_F(LoungeWaitsTest, TheWaitsLastTheirTicks) {
  struct Case {
    void (*wait)();
    uint16_t ticks;
  };
  test::InstallAndSettle();
  for (const Case& c : {Case{Wait512Ticks, 512}, Case{Wait256Ticks, 256}}) {
    for (uint16_t start : {0, 100, 255, 65500}) {
      tick_count = start;
      c.wait();
      EXPECT_EQ(static_cast<uint16_t>(tick_count - start), c.ticks) << "from " << start;
    }
  }
  RemoveHandlers();
}

}  // namespace
}  // namespace lounge
