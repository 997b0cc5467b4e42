// Stands in for the opener and the level programs in the runner's tests.
// Each start appends what it found to log.txt in $RUNNER_TEST_DIR:
//   NAME MS DRIVE MODE GC0 GC1 GC3 GC5 GC8 SEQ2 CRTC13 CRTC0C CRTC0D ROW COL BLOCK
// (MS the virtual time in milliseconds, in decimal; the others in hex,
// BLOCK the 18 bytes of the hand-off block), then does
// what line k of plan.txt there says, for the k-th start:
//   CODE MILLISECONDS BLOCK|- [hide=NAME] [select=N]
// it takes NAME.exe off the current drive (renamed NAME.hid), lets that
// much virtual time pass, writes BLOCK after a mode set (or
// nothing for "-"), leaves the registers disturbed, selects drive N (0 is
// A) as current, and ends with CODE ("abort": it crashes). Past the end of
// the plan it ends with code 1.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

std::string g_name;

std::string TestFile(const char* name) {
  const char* dir = std::getenv("RUNNER_TEST_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

int StartsSoFar() {
  FILE* log = std::fopen(TestFile("log.txt").c_str(), "r");
  if (!log) return 0;
  int lines = 0;
  for (int c; (c = std::fgetc(log)) != EOF;) lines += c == '\n';
  std::fclose(log);
  return lines;
}

void LogWhatWasFound() {
  const pc::Machine& m = pc::TheMachine();
  const pc::EgaState& e = m.ega;
  FILE* log = std::fopen(TestFile("log.txt").c_str(), "a");
  if (!log) return;
  std::fprintf(log, "%s %llu %x %x %x %x %x %x %x %x %x %x %x %x %x ", g_name.c_str(),
               static_cast<unsigned long long>(pc::Now() * 1000 / pc::SUBCLOCKS_PER_SECOND), m.dos.current_drive,
               e.video_mode, e.gc[0], e.gc[1], e.gc[3], e.gc[5], e.gc[8], e.seq[2], e.crtc[0x13], e.crtc[0x0C],
               e.crtc[0x0D], m.bios.cursor_row, m.bios.cursor_col);
  for (int i = 0; i < pc::HANDOFF_SIZE; ++i) std::fprintf(log, "%02x", e.plane[0][pc::HANDOFF_OFFSET + i]);
  std::fprintf(log, "\n");
  std::fclose(log);
}

struct PlanStep {
  char code[16];
  long milliseconds;
  char block[41];
  char hide[16];
  int select_drive;  // -1: the current drive stays
};

bool ReadPlanLine(int k, PlanStep* step) {
  FILE* plan = std::fopen(TestFile("plan.txt").c_str(), "r");
  if (!plan) return false;
  char line[256];
  bool found = false;
  for (int n = 0; n <= k && std::fgets(line, sizeof line, plan); ++n) {
    *step = PlanStep{};
    found = n == k &&
            std::sscanf(line, "%15s %ld %40s hide=%15s", step->code, &step->milliseconds, step->block, step->hide) >= 3;
    const char* select = std::strstr(line, "select=");
    step->select_drive = select ? std::atoi(select + 7) : -1;
  }
  std::fclose(plan);
  return found;
}

// Takes NAME.exe off the current drive (as NAME.hid), as if a disk was changed.
void Hide(const char* name) {
  const std::string dir = pc::TheMachine().config.drive_path[pc::TheMachine().dos.current_drive];
  std::rename((dir + "/" + name + ".exe").c_str(), (dir + "/" + name + ".hid").c_str());
}

void WriteBlock(const char* hex) {
  pc::BiosSetMode(0x0D);
  for (int i = 0; i < pc::HANDOFF_SIZE; ++i) {
    const unsigned value = std::strtoul(std::string(hex + 2 * i, 2).c_str(), nullptr, 16);
    pc::VideoWrite(static_cast<uint16_t>(pc::HANDOFF_OFFSET + i), static_cast<uint8_t>(value));
  }
}

// As a level might leave the adapter: set/reset on, no bits, XOR, one
// plane, another line width and start, the cursor elsewhere.
void DisturbRegisters() {
  pc::Out16(0x3CE, 0x0F01);
  pc::Out16(0x3CE, 0x0008);
  pc::Out16(0x3CE, 0x1803);
  pc::Out16(0x3CE, 0x0205);
  pc::Out16(0x3C4, 0x0102);
  pc::Out16(0x3D4, 0x2A13);
  pc::Out16(0x3D4, 0x120C);
  pc::Out16(0x3D4, 0x340D);
  pc::BiosSetCursor(0, 7, 9);
}

void Entry() {
  const int k = StartsSoFar();
  LogWhatWasFound();
  PlanStep step;
  if (!ReadPlanLine(k, &step)) pc::DosTerminate(1);
  if (step.hide[0]) Hide(step.hide);
  const uint64_t end = pc::Now() + pc::SecondsToSub(step.milliseconds / 1000.0);
  while (pc::Now() < end) pc::Idle();
  if (std::strcmp(step.block, "-") != 0) WriteBlock(step.block);
  DisturbRegisters();
  if (step.select_drive >= 0) pc::DosSelectDrive(static_cast<uint8_t>(step.select_drive));
  if (std::strcmp(step.code, "abort") == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    std::abort();
  }
  pc::DosTerminate(static_cast<uint8_t>(std::atoi(step.code)));
}

}  // namespace

int main(int argc, char** argv) {
  // Named after the file it was started as: "streets.exe" logs "streets".
  g_name = argv[0];
  g_name = g_name.substr(g_name.rfind('/') + 1);
  g_name = g_name.substr(0, g_name.find('.'));
  return pc::RunProgram("stand-in", argc, argv, Entry);
}
