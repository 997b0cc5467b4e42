// The main of every unit-test binary. A program that ends inside a test
// (DosTerminate) would end the whole binary with its own exit code, often
// 0, and the test would pass with every later one unrun; here that end is
// a failure, unless the test runs it in a death-test child that expects it
// (EXPECT_EXIT).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/process.h"

namespace {

// Apart from every exit code of the game (EX_SOFTWARE).
constexpr int ENDED_IN_TEST_EXIT_CODE = 70;

void FailAnEndInATest(int code) {
  if (testing::internal::InDeathTestChild()) return;
  ADD_FAILURE() << "the program ended with exit code " << code << " inside the test";
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::printf("[  FAILED  ] %s.%s ended the test binary\n", test ? test->test_suite_name() : "?",
              test ? test->name() : "?");
  std::fflush(nullptr);
  _exit(ENDED_IN_TEST_EXIT_CODE);
}

// Every binary carries this check of the check.
TEST(EndInATest, IsAFailureUnlessExpected) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The child's failure report would read as this test's own.
    if (!std::freopen("/dev/null", "w", stdout)) _exit(99);
    pc::DosTerminate(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), ENDED_IN_TEST_EXIT_CODE);

  EXPECT_EXIT(pc::DosTerminate(3), testing::ExitedWithCode(3), "");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  pc::SetEndCheck(FailAnEndInATest);
  return RUN_ALL_TESTS();
}
