// A program for the launcher's tests: draws a known picture (green, with
// a red square of 96 x 96 pixels at 40, 50), sounds 1000 Hz for its first
// half second, then waits for a key for 3 seconds and ends with the key's
// scan code (0 when none came).
#include "platform/clock.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t TONE_DIVISOR = 1193;  // 1000 Hz

void Fill(uint8_t planes, int x_byte, int y, int bytes, int rows, uint8_t value) {
  pc::Out16(0x3C4, static_cast<uint16_t>(planes << 8 | 0x02));  // map mask
  for (int r = 0; r < rows; r++) {
    for (int b = 0; b < bytes; b++) pc::VideoWrite(static_cast<uint16_t>((y + r) * 40 + x_byte + b), value);
  }
}

void Speaker(bool on) {
  if (on) {
    pc::Out8(0x43, 0xB6);
    pc::Out8(0x42, TONE_DIVISOR & 0xFF);
    pc::Out8(0x42, TONE_DIVISOR >> 8);
  }
  const uint8_t port = pc::In8(0x61);
  pc::Out8(0x61, on ? (port | 3) : (port & ~3));
}

void Entry() {
  pc::BiosSetMode(0x0D);
  Fill(0x02, 0, 0, 40, 200, 0xFF);  // green everywhere
  Fill(0x02, 5, 50, 12, 96, 0x00);  // the square: not green ...
  Fill(0x04, 5, 50, 12, 96, 0xFF);  // ... but red
  const uint64_t start = pc::Now();
  Speaker(true);
  while (pc::Now() - start < pc::SecondsToSub(0.5)) pc::Idle();
  Speaker(false);
  uint16_t key = 0;
  while (pc::Now() - start < pc::SecondsToSub(3.0)) {
    if (pc::BiosKeyWaiting(&key)) {
      pc::DosTerminate(static_cast<uint8_t>(key >> 8));
    }
    pc::Idle();
  }
  pc::DosTerminate(0);
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("picture", argc, argv, Entry); }
