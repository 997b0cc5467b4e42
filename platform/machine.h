// The machine: every piece of state that outlives one program (display
// memory and registers, the clock, the timer, the interrupt controller's
// requests, the keyboard, the game port, the speaker, the current drive,
// the BIOS key buffer) in one plain record. The first program started
// creates it in a shared memory mapping; its children attach to the same
// mapping, as DOS programs share one PC. Nothing in it is a pointer.
//
// The CPU's own state (interrupt flag, interrupt vectors, open files) is
// per process: see cpu.h.
#pragma once

#include <cstdint>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/dos.h"
#include "platform/ega.h"
#include "platform/frontend.h"
#include "platform/gameport.h"
#include "platform/keyboard.h"
#include "platform/pic.h"
#include "platform/pit.h"
#include "platform/speaker.h"

namespace pc {

constexpr uint32_t MACHINE_MAGIC = 0x31434d50;  // "PMC1"

struct Machine {
  uint32_t magic;
  uint32_t size;     // sizeof(Machine), checked on attach
  Config config;     // settings fixed when the machine is made
  ClockState clock;  // virtual time and the next event
  EgaState ega;
  PitState pit;
  PicState pic;
  KeyboardState keyboard;
  GamePortState gameport;
  SpeakerState speaker;
  BiosState bios;
  DosState dos;
  FrontendState frontend;  // script, captures, window hand-over
};

// The machine of this process (null before RunProgram or a test's
// MachineScope has made or attached one).
extern Machine* g_machine;
inline Machine& TheMachine() { return *g_machine; }

// Makes a fresh machine with `config` in a new shared mapping and attaches
// to it (power-on state: BIOS mode 0Dh not yet set, memory zero, the PIT
// as the BIOS leaves it). Returns the mapping's descriptor, which children
// inherit.
int CreateMachine(const Config& config);
// Attaches to a machine made by an ancestor, given its descriptor.
bool AttachMachine(int fd);
void DetachMachine();
// The descriptor of this process's machine (-1: none), for the programs it starts.
int MachineFd();

// For unit tests: a private machine for the scope's lifetime, with this
// process's CPU state reset (interrupts enabled, the system's vectors).
class MachineScope {
 public:
  explicit MachineScope(const Config& config = Config{});
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;
  Machine& machine() { return *g_machine; }
};

}  // namespace pc
