// The compressed picture (.cmp): a 20-byte header with big-endian fields,
// then run-length data laid out column by column. It holds a full-screen
// picture (a 4-byte size header and four 8000-byte planes) or a sprite
// sheet (a picture pack).
#pragma once

#include <cstdint>

constexpr uint16_t CMP_HEADER_BYTES = 20;
constexpr uint32_t FULL_PICTURE_BYTES = 4 + 4 * 8000;

// Where the header and the packed data are read: the program's, with its
// capacity (pack_buffer unless the program sets another).
extern uint8_t* cmp_scratch;
extern uint32_t cmp_scratch_bytes;

// Decoder state.
extern uint8_t cmp_escape;
extern int16_t cmp_stride;
extern int16_t cmp_total;
extern uint16_t cmp_packed_length;
extern uint8_t cmp_run_left;
extern uint8_t cmp_value;
extern int16_t cmp_column;
extern int32_t cmp_pos;  // wider than 16 bits, so a stride near 8000h cannot wrap below 0
extern const uint8_t* cmp_dest_seg;

// Refuses (bell, destination unchanged) a stride below 1, an image larger
// than `capacity` and packed data larger than cmp_scratch. Decoding stops
// where the packed bytes end.
void LoadCmpPicture(uint8_t* dest, uint32_t capacity, const char* name);
// Copies the four planes of a decoded full-screen picture into the back page.
void ShowPicture(const uint8_t* picture);
