// The header of a 16-bit mono PCM WAV file.
#pragma once

#include <cstdint>

namespace pc {

constexpr int WAV_HEADER_BYTES = 44;

void WavHeader(uint32_t rate, uint64_t samples, uint8_t out[WAV_HEADER_BYTES]);

}  // namespace pc
