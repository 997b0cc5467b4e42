/*
 * Holds the running program's interrupt flag and vector table. ResetCpu installs the BIOS
 * handlers, and EnableInterrupts delivers waiting requests at once.
 */
#include "platform/cpu.h"

#include "platform/bios.h"
#include "platform/machine.h"

namespace pc {

CpuState g_cpu;

void ResetCpu() {
  g_cpu = CpuState{};
  g_cpu.vectors[0x08] = BiosTimerIsr;
  g_cpu.vectors[0x09] = BiosKeyboardIsr;
  g_cpu.vectors[0x1C] = BiosUserTick;
}

void DisableInterrupts() { g_cpu.interrupts_enabled = false; }

void EnableInterrupts() {
  g_cpu.interrupts_enabled = true;
  // g_machine is tested first because the flag may be set while no machine exists.
  if (g_machine && TheMachine().pic.pending) DeliverInterrupts();
}

bool InterruptsEnabled() { return g_cpu.interrupts_enabled; }

Isr GetVector(uint8_t number) { return g_cpu.vectors[number]; }

void SetVector(uint8_t number, Isr handler) { g_cpu.vectors[number] = handler; }

}  // namespace pc
