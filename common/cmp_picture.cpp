/*
 * Loads a run-length picture through a shared scratch buffer, rebuilds it column by column, and
 * copies decoded planes to the display. The header goes into cmp_scratch first and its fields move
 * to globals, because the packed data is then read over the same bytes. Run state also lives in
 * globals, so a run can cross from one column into the next, and only one picture can be decoded
 * at a time.
 */
#include "common/cmp_picture.h"

#include <algorithm>

#include "common/ega_registers.h"
#include "common/packed_file.h"
#include "common/pages.h"
#include "common/picture_file.h"
#include "platform/platform.h"

uint8_t* cmp_scratch = pack_buffer;
uint32_t cmp_scratch_bytes = PACK_BUFFER_BYTES;

uint8_t cmp_escape;
int16_t cmp_stride;
int16_t cmp_total;
uint16_t cmp_packed_length;
uint8_t cmp_run_left;
uint8_t cmp_value;
int16_t cmp_column;
int32_t cmp_pos;
const uint8_t* cmp_dest_seg;

namespace {

uint16_t BigEndianAt(const uint8_t* bytes, int offset) {
  return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

bool HeaderFits(uint32_t capacity) {
  // Every column's first position is written before it is compared with T.
  return cmp_stride >= 1 && cmp_stride <= static_cast<int32_t>(capacity) &&
         cmp_total <= static_cast<int32_t>(capacity) && cmp_packed_length <= cmp_scratch_bytes;
}

// One position; false when the packed bytes ran out first.
bool DecodeAt(uint8_t* dest, uint32_t* input) {
  if (cmp_run_left > 0) {
    cmp_run_left--;
  } else {
    if (*input >= cmp_packed_length) return false;
    uint8_t b = cmp_scratch[(*input)++];
    if (b != cmp_escape) {
      cmp_value = b;
    } else {
      // Count and value must both lie inside the packed data. With length 3 and the escape at
      // index 1, input is now 2, and 2 + 1 >= 3 stops the decoder before it reads past the end.
      if (*input + 1 >= cmp_packed_length) return false;
      uint8_t n = cmp_scratch[(*input)++];
      cmp_value = cmp_scratch[(*input)++];
      cmp_run_left = static_cast<uint8_t>(n - 1);  // n = 0: 256 copies
    }
  }
  dest[cmp_pos] = cmp_value;
  return true;
}

void Decode(uint8_t* dest) {
  uint32_t input = 0;
  for (cmp_column = 0; cmp_column < cmp_stride; cmp_column++) {
    cmp_pos = cmp_column;
    do {
      if (!DecodeAt(dest, &input)) return;
      cmp_pos += cmp_stride;
    } while (cmp_pos < cmp_total);
  }
}

}  // namespace

void LoadCmpPicture(uint8_t* dest, uint32_t capacity, const char* name) {
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    ErrorBeep();
    return;
  }
  if (cmp_scratch_bytes < CMP_HEADER_BYTES) {
    pc::DosClose(handle);
    ErrorBeep();
    return;
  }
  // Header bytes that a short file does not supply read as 0, and a stride of 0 is refused.
  std::fill_n(cmp_scratch, CMP_HEADER_BYTES, 0);
  pc::DosRead(handle, cmp_scratch, CMP_HEADER_BYTES);
  cmp_escape = cmp_scratch[9];
  cmp_stride = static_cast<int16_t>(BigEndianAt(cmp_scratch, 10));
  cmp_total = static_cast<int16_t>(BigEndianAt(cmp_scratch, 14));
  cmp_packed_length = BigEndianAt(cmp_scratch, 18);
  // Drops what is left of a run that the previous picture's end cut short.
  cmp_run_left = 0;
  if (!HeaderFits(capacity)) {
    pc::DosClose(handle);
    ErrorBeep();
    return;
  }
  pc::DosRead(handle, cmp_scratch, cmp_packed_length);
  pc::DosClose(handle);
  Decode(dest);
}

void ShowPicture(const uint8_t* picture) {
  cmp_dest_seg = picture;
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  for (int k = 0; k < 4; k++) {
    SetMapMask(static_cast<uint8_t>(1 << k));
    CopyPlaneToPage(picture + 4 + k * PLANE_BYTES);
  }
}
