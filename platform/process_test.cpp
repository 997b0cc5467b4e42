/*
 * Runs small test programs as real child processes on one shared emulated machine and checks what
 * starting, ending, crashing, killing and stopping them leaves behind. A test writes a scenario
 * byte into display memory, launches a program, then reads the answers from plane 0, from the
 * machine's state and from the trace file. This works because the machine is a shared mapping, so
 * a program's writes are visible here both while it runs and after it has ended. The tests at the
 * end start a program with no fixture, to check the machine it makes for itself.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cpu.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "testaids/testkit/testkit.h"
#include "testaids/testprogs/testprogs.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using namespace testprogs;

// Taken before and after a run and compared, so that a shared-memory object left behind shows up
// as an extra name. A directory that cannot be opened gives an empty set.
std::set<std::string> ShmEntries() {
  std::set<std::string> names;
  if (DIR* dir = opendir("/dev/shm")) {
    while (const dirent* e = readdir(dir)) names.insert(e->d_name);
    closedir(dir);
  }
  return names;
}

using testkit::ReadText;

// Drives A and B in a temporary directory, with the test programs copied
// onto them under their DOS names, on a machine this test process makes
// (as the launcher does).
class ProcessTest : public ::testing::Test {
 protected:
  ProcessTest() {
    fs::create_directory(root_ / "a");
    fs::create_directory(root_ / "b");
    fs::copy_file(TESTPROG_PARENT, root_ / "a" / "parent.exe");
    fs::copy_file(TESTPROG_CRASH, root_ / "a" / "crash.exe");
    fs::copy_file(TESTPROG_HANG, root_ / "a" / "hang.exe");
    fs::copy_file(TESTPROG_CHILD, root_ / "a" / "child.exe");
    fs::copy_file(TESTPROG_CHILD, root_ / "b" / "Child.Exe");
    Config config;
    std::snprintf(config.drive_path[0], PATH_BYTES, "%s", (root_ / "a").c_str());
    std::snprintf(config.drive_path[1], PATH_BYTES, "%s", (root_ / "b").c_str());
    scope_ = std::make_unique<MachineScope>(config);
    // The descriptor's number is kept in the shared machine and used by every program that writes
    // the trace, so it must stay open across exec: no O_CLOEXEC here. O_APPEND puts each process's
    // line at the end of the file.
    TheMachine().frontend.captures.trace_fd = open((root_ / "trace.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  ~ProcessTest() override {
    // The descriptor is read out of the machine, so this must come before the scope is reset.
    close(TheMachine().frontend.captures.trace_fd);
    scope_.reset();
  }

  uint8_t Result(Result what) const { return TheMachine().ega.plane[0][RESULTS + what]; }
  // Writes the byte to all planes, so that a program reads it whichever plane the EGA's read map
  // selects.
  void SetScenario(Scenario s) {
    for (auto& plane : TheMachine().ega.plane) plane[SCENARIO] = s;
  }

  // The order of these members matters: root_ is initialised from dir_, and the machine's scope,
  // declared last, is destroyed before the directory its drives point to.
  testkit::TempDir dir_;
  fs::path root_ = dir_.path();
  std::unique_ptr<MachineScope> scope_;
};

TEST_F(ProcessTest, AChildSharesTheMachineAndReturnsItsCode) {
  const std::set<std::string> shm_before = ShmEntries();
  SetScenario(EXEC_CHILD);
  EXPECT_EQ(LaunchProgram("parent"), PARENT_EXIT_CODE);

  EXPECT_EQ(Result(MISSING_STARTED), 0);  // a missing file is a failed start
  EXPECT_EQ(Result(CHILD_STARTED), 1);
  EXPECT_EQ(Result(CHILD_CODE_LOW), CHILD_EXIT_CODE);
  EXPECT_EQ(Result(CHILD_CODE_HIGH), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TheMachine().ega.plane[0][SHARED + i], 0x11 + i) << i;
  // The child found the drive its parent selected, and it outlives both.
  EXPECT_EQ(TheMachine().ega.plane[0][CHILD_DRIVE], 1);
  EXPECT_EQ(TheMachine().dos.current_drive, 1);
  EXPECT_EQ(TheMachine().dos.exec_depth, 0u);
  EXPECT_EQ(ShmEntries(), shm_before);

  const std::string trace = ReadText(root_ / "trace.txt");
  EXPECT_EQ(trace,
            "0 start parent\n"
            "0 start child\n"
            "0 end child code=42 handoff=000000000000000000000000000000000000\n"
            "0 end parent code=7 handoff=000000000000000000000000000000000000\n");
}

TEST_F(ProcessTest, TheTraceShowsFrameAndHandOffBlock) {
  SetScenario(EXEC_CHILD);
  while (TheMachine().clock.frame < 5) Idle();
  for (int i = 0; i < HANDOFF_SIZE; ++i) TheMachine().ega.plane[0][HANDOFF_OFFSET + i] = static_cast<uint8_t>(0xA0 + i);
  TheMachine().ega.plane[1][HANDOFF_OFFSET] = 0x55;  // only plane 0 counts
  // A name with a dot is used as given, without ".exe" added. It still finds parent.exe, and the
  // trace shows it in lower case without the extension.
  EXPECT_EQ(LaunchProgram("PARENT.EXE"), PARENT_EXIT_CODE);
  const std::string trace = ReadText(root_ / "trace.txt");
  EXPECT_EQ(trace,
            "5 start parent\n"
            "5 start child\n"
            "5 end child code=42 handoff=a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1\n"
            "5 end parent code=7 handoff=a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1\n");
}

TEST_F(ProcessTest, ACrashingChildGivesANonzeroCodeAndTheMachineGoesOn) {
  SetScenario(EXEC_CRASH);
  // Set beforehand, so that the zero checked below shows it was cleared once the child had ended.
  TheMachine().pic.in_service = 0x01;
  EXPECT_EQ(LaunchProgram("parent"), PARENT_EXIT_CODE);
  EXPECT_EQ(Result(CHILD_STARTED), 1);
  EXPECT_EQ(Result(CHILD_CODE_HIGH), 1);
  EXPECT_EQ(Result(CHILD_CODE_LOW), SIGABRT);
  EXPECT_EQ(TheMachine().pic.in_service, 0);
  // It died with a tone on, its own timer rate and a tick pending: the
  // speaker is off, the timer at the rate the programs leave, no tick waits.
  EXPECT_EQ(Result(AFTER_CRASH_SPEAKER), 0);
  EXPECT_EQ(TheMachine().keyboard.port61 & 0x03, 0);
  EXPECT_EQ(TheMachine().pit.channel[0].mode, 2);
  EXPECT_EQ(TheMachine().pit.channel[0].count, 0xFFFFu);
  EXPECT_EQ(TheMachine().pic.pending & 0x01, 0);
  EXPECT_EQ(Result(AFTER_CRASH_STARTED), 1);
  EXPECT_EQ(Result(AFTER_CRASH_CODE), CHILD_EXIT_CODE);
  // The code is 256 x AH + AL: 256 for an abnormal end plus 6 for SIGABRT gives 262.
  EXPECT_NE(ReadText(root_ / "trace.txt").find("end crash code=262 "), std::string::npos);
}

TEST_F(ProcessTest, AProgramThatCannotStartIsReported) {
  EXPECT_EQ(LaunchProgram("missing"), -1);
  // All three execute bits must go: for root, access() grants execution as long as one of them is
  // set.
  fs::permissions(root_ / "a" / "child.exe", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::remove);
  EXPECT_EQ(LaunchProgram("child"), -1);
  std::ofstream(root_ / "a" / "junk.exe") << "not a program";
  // With the execute bit set the file passes the access() check, so here it is execve itself that
  // fails, and its errno comes back through the pipe.
  fs::permissions(root_ / "a" / "junk.exe", fs::perms::owner_exec, fs::perm_options::add);
  EXPECT_EQ(LaunchProgram("junk"), -1);
}

// The state letter stands two characters after the last ')', searched from the end because the
// program name in parentheses may itself contain one. A zombie counts as gone: it has ended and
// only waits to be reaped.
bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() || text[paren + 2] == 'Z' || text[paren + 2] == 'X';
}

TEST_F(ProcessTest, AKilledParentLeavesNoChild) {
  SetScenario(EXEC_HANG);
  const std::string fd_entry = "PC_MACHINE_FD=" + std::to_string(MachineFd());
  const std::string parent_path = (root_ / "a" / "parent.exe").string();
  // Started by hand and not with LaunchProgram, which would block until the parent ended and would
  // not give its pid to kill.
  const pid_t parent = fork();
  if (parent == 0) {
    char* argv[] = {const_cast<char*>(parent_path.c_str()), nullptr};
    char* envp[] = {const_cast<char*>(fd_entry.c_str()), nullptr};
    execve(argv[0], argv, envp);
    _exit(127);
  }
  ASSERT_GT(parent, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The byte after the four pid bytes is the flag that they are ready, so the pid is put together
  // only once it reads 1.
  while (TheMachine().ega.plane[0][HANG_PID + 4] != 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(TheMachine().ega.plane[0][HANG_PID + 4], 1) << "the child did not start";
  pid_t child = 0;
  // Low byte first: 39h 30h 00h 00h gives 3039h, which is pid 12345.
  for (int i = 0; i < 4; ++i) child |= static_cast<pid_t>(TheMachine().ega.plane[0][HANG_PID + i]) << (8 * i);
  EXPECT_FALSE(ProcessGone(child));

  kill(parent, SIGKILL);
  int status = 0;
  waitpid(parent, &status, 0);
  while (!ProcessGone(child) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(ProcessGone(child));
}

// A file-size limit put on the running child kills it (SIGXFSZ) in the
// middle of writing its next shot.
TEST_F(ProcessTest, AChildKilledWhileItTakesAShotLeavesEveryShotWhole) {
  SetScenario(EXEC_HANG);
  const fs::path shots = root_ / "shots";
  fs::create_directory(shots);
  FrontendState& f = TheMachine().frontend;
  std::snprintf(f.captures.shots_dir, sizeof f.captures.shots_dir, "%s", shots.c_str());
  f.captures.shot_every_frame = true;
  int code = -1;
  // LaunchProgram returns only when the parent has ended, so it runs on its own thread while this
  // one watches display memory for the child's pid.
  std::thread parent([&] { code = LaunchProgram("parent"); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (TheMachine().ega.plane[0][HANG_PID + 4] != 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pid_t child = 0;
  for (int i = 0; i < 4; ++i) child |= static_cast<pid_t>(TheMachine().ega.plane[0][HANG_PID + i]) << (8 * i);
  const rlimit tiny{64, 64};
  const bool limited = child > 0 && prlimit(child, RLIMIT_FSIZE, &tiny, nullptr) == 0;
  if (!limited) kill(child, SIGKILL);
  parent.join();
  // Checked only after the join: a failed ASSERT returns from the test, and destroying a thread
  // still joinable would end the whole test run.
  ASSERT_TRUE(limited) << "the child did not start";
  EXPECT_EQ(code, PARENT_EXIT_CODE);
  EXPECT_EQ(Result(CHILD_CODE_HIGH), 1);
  EXPECT_EQ(Result(CHILD_CODE_LOW), SIGXFSZ);
  EXPECT_EQ(f.captures.shots_error, 0);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(shots)) names.insert(entry.path().filename());
  ASSERT_FALSE(names.empty());
  // One shot a frame, from the first: none missing, none cut, nothing else.
  size_t frame = 0;
  // The set is sorted and the numbers are padded with zeros, so names come in frame order; a gap
  // or a stray file makes the next comparison fail.
  for (const std::string& name : names) {
    char want[32];
    std::snprintf(want, sizeof want, "frame-%06zu.png", frame++);
    EXPECT_EQ(name, want);
    const std::string png = ReadText(shots / name);
    EXPECT_GT(png.size(), 64u) << name << " is cut short";
    // A PNG ends with a 12-byte chunk: length, the type IEND, checksum. The type therefore starts
    // 8 bytes before the end.
    EXPECT_EQ(png.substr(png.size() < 8 ? 0 : png.size() - 8, 4), "IEND") << name << " is cut short";
  }
}

TEST_F(ProcessTest, AStoppedMachineEndsTheParentWithItsChild) {
  SetScenario(EXEC_HANG);
  TheMachine().frontend.until = SecondsToSub(0.5);
  EXPECT_EQ(LaunchProgram("parent"), STOPPED_EXIT_CODE);
  EXPECT_TRUE(TheMachine().frontend.stopped);
  EXPECT_EQ(Result(CHILD_STARTED), 0);  // the parent ended inside DosExec
  const std::string trace = ReadText(root_ / "trace.txt");
  // The hanging child ended through a normal exit once the machine stopped, so its code carries no
  // added 256.
  EXPECT_NE(trace.find("end hang code=124 "), std::string::npos) << trace;
}

// Runs a test program as a user would, outside any machine.
int RunAlone(const std::string& path, std::vector<std::string> environment) {
  const pid_t pid = fork();
  if (pid == 0) {
    // This list replaces the whole environment, so no PC_ variable of the test run reaches the
    // program.
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessAlone, AProgramStartedAloneMakesItsOwnMachine) {
  struct Case {
    std::vector<std::string> environment;
    int code;
  };
  // Code 2 comes from RunProgram before the program's entry is called. "abc" fails as a number,
  // while 0 parses but cannot be attached as a machine. With no variables at all, drive A falls
  // back to the current directory.
  const Case cases[] = {
      {{}, CHILD_EXIT_CODE},
      {{"PC_DRIVE_A=/tmp", "PC_DRIVE_B=/tmp", "PC_REFRESH=70"}, CHILD_EXIT_CODE},
      {{"PC_DRIVE_A=/no/such/dir"}, 2},
      {{"PC_DRIVE_B=/no/such/dir"}, 2},
      {{"PC_REFRESH=50"}, 2},
      {{"PC_MACHINE_FD=abc"}, 2},
      {{"PC_MACHINE_FD=0"}, 2},  // not a machine's mapping
  };
  const std::set<std::string> shm_before = ShmEntries();
  for (const Case& c : cases) {
    EXPECT_EQ(RunAlone(TESTPROG_CHILD, c.environment), c.code) << (c.environment.empty() ? "" : c.environment[0]);
  }
  EXPECT_EQ(ShmEntries(), shm_before);
}

}  // namespace
}  // namespace pc
