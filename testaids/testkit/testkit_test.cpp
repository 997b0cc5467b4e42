// The test kit itself: a program's exit, signal, output and environment
// come back as they were, a trace reads into records, and a directory
// goes with its test.
#include "testaids/testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testkit {
namespace {

TEST(TestKit, RunCommandGivesTheExitCodeOrTheSignalAndTheOutputWithNoShellBetween) {
  const Outcome said = RunCommand({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(said.code, 3);
  EXPECT_EQ(said.output, "out\nerr\n");
  EXPECT_EQ(RunCommand({"/bin/sh", "-c", "kill -TERM $$"}).code, 128 + 15);
  // An argument is one word, whatever it holds.
  EXPECT_EQ(RunCommand({"/bin/echo", "a b; $(x) 'c'"}).output, "a b; $(x) 'c'\n");
  EXPECT_EQ(RunCommand({"/no/such/program"}).code, -1);
}

TEST(TestKit, RunCommandSetsAndRemovesVariables) {
  setenv("TESTKIT_GONE", "here", 1);
  const Outcome run = RunCommand({"/bin/sh", "-c", "echo \"$TESTKIT_SET/${TESTKIT_GONE-unset}\""},
                                 {"TESTKIT_SET=one", "TESTKIT_GONE="});
  EXPECT_EQ(run.output, "one/unset\n");
  unsetenv("TESTKIT_GONE");
}

TEST(TestKit, ATraceReadsIntoRecords) {
  TempDir dir;
  dir.Write("trace.txt",
            "0 start runner\n12 start opener\n900 end opener code=0 handoff=00112233445566778899aabbccddeeff0011\n"
            "901 end runner code=271 handoff=000000000000000000000000000000000000\nnonsense\n");
  const std::vector<TraceRecord> r = ReadTrace(dir / "trace.txt");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_TRUE(r[0].start);
  EXPECT_EQ(r[1].frame, 12u);
  EXPECT_EQ(r[1].name, "opener");
  EXPECT_FALSE(r[2].start);
  EXPECT_EQ(r[2].code, 0);
  EXPECT_EQ(r[2].handoff, "00112233445566778899aabbccddeeff0011");
  EXPECT_EQ(r[3].code, 271);
  EXPECT_EQ(r[4].name, "");
}

TEST(TestKit, ATempDirGoesWithItsTest) {
  std::string path;
  {
    TempDir dir;
    path = dir.path();
    ASSERT_TRUE(std::filesystem::is_directory(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  Image image;
  EXPECT_FALSE(ReadPng("/no/such.png", &image));
}

}  // namespace
}  // namespace testkit
