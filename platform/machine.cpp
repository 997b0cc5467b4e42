#include "platform/machine.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/cpu.h"

namespace pc {

Machine* g_machine = nullptr;

namespace {

int g_fd = -1;

Machine* Map(int fd) {
  void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : static_cast<Machine*>(p);
}

// The state the machine is in when it is switched on: display memory
// zero, text mode, the timer as the BIOS programs it, Num Lock on.
void PowerOn(Machine& m, const Config& config) {
  m.magic = MACHINE_MAGIC;
  m.size = sizeof(Machine);
  m.config = config;
  m.clock = ClockState{};
  EgaSetMode(0x0D);
  m.ega.video_mode = 0x03;
  for (int ch : {0, 2}) {
    PitChannel& c = m.pit.channel[ch];
    c.mode = 3;
    c.access = 3;
    c.count = 65536;
  }
  m.pit.channel[0].running = true;
  m.bios.shift_flags = 0x20;
  m.dos.current_drive = config.start_drive;
  m.frontend.captures.wav_fd = -1;
  m.frontend.captures.trace_fd = -1;
  m.frontend.captures.digest_fd = -1;
  m.frontend.captures.trace_line_at = -1;
  m.frontend.until = NEVER;
}

}  // namespace

int CreateMachine(const Config& config) {
  // No close-on-exec: the programs a program starts inherit the machine.
  const int fd = memfd_create("pc-machine", 0);
  if (fd < 0) return -1;
  if (ftruncate(fd, sizeof(Machine)) != 0) {
    close(fd);
    return -1;
  }
  Machine* m = Map(fd);
  if (!m) {
    close(fd);
    return -1;
  }
  g_machine = m;  // the zero pages of a fresh mapping are the zeroed record
  g_fd = fd;
  PowerOn(*m, config);
  return fd;
}

bool AttachMachine(int fd) {
  Machine* m = Map(fd);
  if (!m) return false;
  if (m->magic != MACHINE_MAGIC || m->size != sizeof(Machine)) {
    munmap(m, sizeof(Machine));
    return false;
  }
  g_machine = m;
  g_fd = fd;
  return true;
}

void DetachMachine() {
  if (g_machine) munmap(g_machine, sizeof(Machine));
  g_machine = nullptr;
  if (g_fd >= 0) close(g_fd);
  g_fd = -1;
}

int MachineFd() { return g_fd; }

MachineScope::MachineScope(const Config& config) {
  if (CreateMachine(config) < 0) {
    std::perror("machine");
    std::abort();
  }
  ResetCpu();
}

MachineScope::~MachineScope() { DetachMachine(); }

}  // namespace pc
