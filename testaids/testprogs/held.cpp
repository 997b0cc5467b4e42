// A program for the window tests: keeps its own table of held keys, as
// the levels do, until Esc is pressed (or 20 seconds pass), and ends with
// the scan code of a key still held then (0 when none).
#include "platform/clock.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t ESC = 0x01;

volatile uint8_t g_held[128];

void KeyIsr() {
  pc::DisableInterrupts();
  const uint8_t code = pc::In8(0x60);
  g_held[code & 0x7F] = (code & 0x80) ? 0 : 1;
  const uint8_t control = pc::In8(0x61);
  pc::Out8(0x61, control | 0x80);
  pc::Out8(0x61, control);
  pc::Out8(0x20, 0x20);
}

void Entry() {
  pc::BiosSetMode(0x0D);
  pc::DisableInterrupts();
  const pc::Isr saved = pc::GetVector(9);
  pc::SetVector(9, KeyIsr);
  pc::EnableInterrupts();
  const uint64_t start = pc::Now();
  while (!g_held[ESC] && pc::Now() - start < pc::SecondsToSub(20.0)) pc::Idle();
  pc::DisableInterrupts();
  pc::SetVector(9, saved);
  pc::EnableInterrupts();
  uint8_t still = 0;
  for (int code = 127; code > 0; code--) {
    if (code != ESC && g_held[code]) still = static_cast<uint8_t>(code);
  }
  pc::DosTerminate(still);
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("held", argc, argv, Entry); }
