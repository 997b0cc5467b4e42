// The 16-bit words of the data files and the hand-off block are stored low
// byte first.
#pragma once

#include <cstdint>

inline uint16_t ReadLe16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
