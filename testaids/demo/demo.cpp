// A small show of the routine library: a compressed background, two
// sprites from a picture pack moving over it (one leaving the screen at
// the left), a scroll between the pages and a song on the speaker. Esc ends
// it early.
#include <cstring>

#include "common/cmp_picture.h"
#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/packed_file.h"
#include "common/pages.h"
#include "common/picture_file.h"
#include "common/song.h"
#include "platform/platform.h"
#include "testaids/demo/demo_layout.h"

namespace {

constexpr int SPRITES = 2;
constexpr uint32_t SPRITE_BYTES = 4000;

uint8_t background[FULL_PICTURE_BYTES];
uint8_t sprite_pictures[SPRITES][SPRITE_BYTES];
PictureSize sprite_sizes[SPRITES];
uint8_t unpack_area[4000];
uint8_t song_area[2000];

void LoadData() {
  LoadCmpPicture(background, sizeof background, demo::PICTURE_FILE);
  uint16_t offset = 0;
  for (int i = 0; i < SPRITES; i++) {
    sprite_sizes[i] = LoadPackPicture(sprite_pictures[i], SPRITE_BYTES, demo::SPRITE_FILE, offset);
    offset = static_cast<uint16_t>(offset + sprite_sizes[i].bytes_used);
  }
  unpack_buffer_seg = unpack_area;
  unpack_buffer_bytes = sizeof unpack_area;
  ClearPackBuffer();
  ReadPackedFile(demo::SONG_FILE);
  UnpackPackedFile();
  CopyUnpackedSong(song_area, sizeof song_area);
  song_buffer = song_area;
  song_buffer_bytes = sizeof song_area;
}

SpriteRecord SpriteAt(int i, int x, int y) {
  const PictureSize& size = sprite_sizes[i];
  return SpriteRecord{static_cast<int16_t>(y),
                      static_cast<int16_t>(x),
                      size.w,
                      size.h,
                      sprite_pictures[i],
                      static_cast<uint16_t>(4 * size.w * size.h)};
}

void ComposeFrame(int frame) {
  std::memcpy(WorkBuffer, background + 4, WORK_BUFFER_BYTES);
  const int bounce = frame % 40 < 20 ? frame % 20 : 20 - frame % 20;
  BlitMasked(SpriteAt(0, 3 * frame - 20, 40 + 4 * bounce));
  BlitMasked(SpriteAt(1, 300 - 2 * frame, 150));
  CopyWorkBufferToPage();
}

void WaitTicks(uint16_t ticks) {
  const uint16_t mark = tick_count;
  while (static_cast<uint16_t>(tick_count - mark) < ticks) pc::Idle();
}

void Demo() {
  pc::BiosSetMode(MODE_0D);
  LoadData();
  back_page = PAGE1;
  ShowPicture(background);
  InstallHandlers();
  ScrollToBackPage();
  for (int frame = 0; frame < demo::FRAMES && KeyTable[SCAN_ESC] == 0; frame++) {
    ComposeFrame(frame);
    FlipPage();
    WaitTicks(4);
  }
  // The last picture: the ball drawn straight into the page, scrolled in.
  ShowPicture(background);
  BlitMaskedToPage(SpriteAt(0, demo::END_X, demo::END_Y));
  ScrollToBackPage();
  WaitTicks(16);
  song_enabled = 0;
  SpeakerOff();
  RemoveHandlers();
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("demo", argc, argv, Demo); }
