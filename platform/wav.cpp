#include "platform/wav.h"

#include <cstring>

namespace pc {

namespace {

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

void WavHeader(uint32_t rate, uint64_t samples, uint8_t out[WAV_HEADER_BYTES]) {
  // The sizes are 32-bit: a longer capture says as much as fits.
  const uint64_t max_data = 0xFFFFFFFFull - (WAV_HEADER_BYTES - 8);
  const uint32_t data = static_cast<uint32_t>(samples * 2 > max_data ? max_data & ~1ull : samples * 2);
  std::memcpy(out, "RIFF", 4);
  Put32(out + 4, data + WAV_HEADER_BYTES - 8);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  Put32(out + 16, 16);  // format chunk size
  Put16(out + 20, 1);   // PCM
  Put16(out + 22, 1);   // mono
  Put32(out + 24, rate);
  Put32(out + 28, rate * 2);  // bytes a second
  Put16(out + 32, 2);         // bytes a frame
  Put16(out + 34, 16);        // bits a sample
  std::memcpy(out + 36, "data", 4);
  Put32(out + 40, data);
}

}  // namespace pc
