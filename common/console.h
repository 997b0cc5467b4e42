// The console routines of the runner's prompts, also carried by the opener.
#pragma once

#include <cstdint>

// The next key from the BIOS: scan code << 8 | character.
uint16_t WaitKey();
// CR LF through the DOS print-string service.
void PrintNewline();
// Empties the BIOS key buffer, so that keys typed earlier answer nothing.
void FlushKeys();
