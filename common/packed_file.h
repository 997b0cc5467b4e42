// The run-length packed file (songs .sng, street tables .lin): a 16-bit
// packed length L, an escape byte E, then L bytes in which E, n, v stands
// for n copies of v. A load is ClearPackBuffer, ReadPackedFile,
// UnpackPackedFile, then a copy.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint16_t PACK_BUFFER_BYTES = 32000;

// Input buffer; other loaders borrow it as scratch space.
extern uint8_t pack_buffer[PACK_BUFFER_BYTES];
// Output buffer: the program's, with its capacity.
extern uint8_t* unpack_buffer_seg;
extern uint32_t unpack_buffer_bytes;
extern uint16_t pack_length;
extern uint8_t pack_escape;
extern uint16_t unpacked_count;

void ClearPackBuffer();
// Looks on the current drive, then on drive B; when neither has the file
// it says so on the screen and waits for a key before looking again.
// A length beyond PACK_BUFFER_BYTES is refused: bell, pack_length 0.
void ReadPackedFile(const char* name);
// The rest of every packed-file read, once the file is open: the length,
// the escape and the packed bytes, then the close. A length beyond
// PACK_BUFFER_BYTES reads no bytes, sets pack_length 0 and returns false.
bool ReadPackedBody(pc::DosHandle handle);
// Stops at unpack_buffer_bytes; a run cut off at the end of the input ends it.
void UnpackPackedFile();
// Copies unpacked_count bytes (at most capacity); returns how many.
uint32_t CopyUnpacked(uint8_t* dest, uint32_t capacity);
// The two copies by their names in the routine library: one memory here, so
// both are CopyUnpacked.
void CopyUnpackedToSegment(uint8_t* dest, uint32_t capacity);
void CopyUnpackedToData(uint8_t* dest, uint32_t capacity);
// CopyUnpacked for a song: when the destination has room, an end note
// follows the bytes, so a song without one still ends.
void CopyUnpackedSong(uint8_t* dest, uint32_t capacity);
