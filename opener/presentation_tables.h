// The opener's fixed tables: the files it loads, where each picture is
// drawn and the sizes the drawing relies on. The data set is made to fit
// them (tools/mkdata/opener_data.cpp includes this header).
#pragma once

#include <cstdint>

namespace opener {

constexpr int CREDIT_PICTURES = 27;
constexpr int CREDIT_SCREENS = 8;
constexpr int CREDIT_ENTRIES_MAX = 7;
constexpr int FRIDGE_PARTS = 5;
constexpr int BALLOONS = 3;
constexpr int FIGURES = 5;
constexpr int CLOSING_FRAMES = 5;
constexpr int FRIDGE_LAYOUT_STEPS = 4;

constexpr uint16_t SONG_BUFFER_BYTES = 14000;  // 3500 notes
constexpr uint16_t CLOSING_SONG_BYTES = 708;   // 177 notes, the end note among them

constexpr const char* TITLE_SONG_FILE = "ttl.sng";
constexpr const char* CLOSING_SONG_FILE = "cart.sng";
constexpr const char* FRIDGE_FILE = "fridge.ibm";
constexpr const char* BRICK_FILE = "ebrick.cmp";
constexpr const char* FIRST_OPENING_FILE = "elg.cmp";
constexpr const char* SECOND_OPENING_FILE = "edh.cmp";
constexpr const char* TITLE_FILE = "ebanr.cmp";
constexpr const char* BALLOON_FILES[BALLOONS] = {"ebaloon0.ibm", "ebaloon1.ibm", "ebaloon2.ibm"};
constexpr const char* FIGURE_FILES[FIGURES] = {"ew0.ibm", "ew1.ibm", "ew2.ibm", "ew3.ibm", "ew4.ibm"};
// Credit picture n (1 to 27) is CREDIT_FILES[n - 1].
constexpr const char* CREDIT_FILES[CREDIT_PICTURES] = {
    "credit01.raw", "credit02.raw", "credit03.raw", "credit04.raw", "credit05.raw", "credit06.raw", "credit07.raw",
    "credit08.raw", "credit09.raw", "credit10.raw", "credit11.raw", "credit12.raw", "credit13.raw", "credit14.raw",
    "credit15.raw", "credit16.raw", "credit17.raw", "credit18.raw", "credit19.raw", "credit20.raw", "credit21.raw",
    "credit22.raw", "credit23.raw", "credit24.raw", "credit25.raw", "credit26.raw", "credit27.raw"};

// Picture buffers. Each picture has one of its own; a file whose sizes do
// not fit its buffer is not loaded.
constexpr uint16_t BALLOON_W = 24;  // bytes
constexpr uint16_t BALLOON_H = 132;
constexpr uint16_t BALLOON_BYTES = 5 * BALLOON_W * BALLOON_H;
constexpr uint16_t FIGURE_W = 20;
constexpr uint16_t FIGURE_H = 88;
constexpr uint16_t FIGURE_BYTES = FIGURE_W * FIGURE_H;
constexpr uint16_t CREDIT_PICTURE_BYTES = 8000;

// Where the closing scene draws its balloons and figures (pixels).
constexpr int16_t BALLOON_Y = 10;
constexpr int16_t BALLOON_X = 116;
constexpr int16_t FIGURE_Y = 32;
constexpr int16_t FIGURE_X = 132;
constexpr int16_t FIGURE_STEP_X = 12;  // from the fourth frame on

// The parts of "fridge.ibm" in file order (parts 1 to 5), four planes each.
struct FridgePartSize {
  uint16_t w;  // bytes
  uint16_t h;  // rows
};
constexpr FridgePartSize FRIDGE_PART_SIZES[FRIDGE_PARTS] = {{18, 134}, {18, 149}, {22, 4}, {2, 8}, {40, 66}};
constexpr uint16_t FRIDGE_PART_BYTES = 4 * 18 * 149;  // the largest part

// One step of a fridge layout: part (1 to 5) with its top-left corner in
// pixels. The part is drawn at the table's size, not the file's.
struct FridgeStep {
  uint8_t part;
  int16_t x;
  int16_t y;
};
constexpr FridgeStep fridge_layout_a[FRIDGE_LAYOUT_STEPS] = {{3, 144, 109}, {4, 144, 101}, {5, 0, 134}, {1, 0, 0}};
constexpr FridgeStep fridge_layout_b[FRIDGE_LAYOUT_STEPS] = {{3, 144, 109}, {4, 144, 101}, {5, 0, 134}, {2, 0, 0}};

// The closing scene's five frames.
enum class FrameBackground : uint8_t {
  SHOWN_WITH_OPEN_FRIDGE,  // the shown page, then part 2 at (0, 0)
  LAYOUT_A,                // white, then fridge_layout_a
  LAYOUT_B,                // white, then fridge_layout_b
};
struct ClosingFrame {
  FrameBackground background;
  uint8_t balloon;
  uint8_t figure;
  int16_t figure_x;
};
constexpr ClosingFrame closing_frames[CLOSING_FRAMES] = {
    {FrameBackground::SHOWN_WITH_OPEN_FRIDGE, 0, 0, FIGURE_X},
    {FrameBackground::LAYOUT_A, 1, 1, FIGURE_X},
    {FrameBackground::LAYOUT_B, 1, 2, FIGURE_X},
    {FrameBackground::LAYOUT_B, 0, 3, FIGURE_X + FIGURE_STEP_X},
    {FrameBackground::LAYOUT_A, 2, 4, FIGURE_X + FIGURE_STEP_X},
};

// The credit screens: pictures (numbers 1 to 27) at the top-left corners
// given, in drawing order, then the wait in seconds after the last mark.
struct CreditPlacement {
  uint8_t picture;
  int16_t x;
  int16_t y;
};
struct CreditScreen {
  int8_t wait;
  uint8_t count;
  CreditPlacement entries[CREDIT_ENTRIES_MAX];
};
constexpr CreditScreen credit_layout[CREDIT_SCREENS] = {
    {7, 2, {{8, 94, 50}, {24, 20, 93}}},
    {6, 4, {{11, 89, 37}, {13, 90, 81}, {1, 142, 116}, {24, 23, 153}}},
    {6, 4, {{27, 94, 31}, {22, 60, 71}, {1, 150, 109}, {19, 54, 149}}},
    {6, 4, {{5, 105, 32}, {1, 145, 72}, {4, 82, 112}, {13, 88, 152}}},
    {6, 2, {{23, 60, 64}, {17, 94, 115}}},
    {6, 3, {{26, 82, 47}, {6, 140, 84}, {16, 75, 126}}},
    {6, 6, {{21, 63, 22}, {12, 65, 50}, {20, 94, 78}, {25, 57, 106}, {18, 90, 134}, {10, 64, 162}}},
    {6, 7, {{21, 68, 17}, {14, 66, 42}, {15, 98, 67}, {3, 138, 92}, {2, 58, 117}, {9, 45, 142}, {7, 30, 167}}},
};

// Waits of the script, in seconds.
constexpr int8_t OPENING_PICTURE_SECONDS = 5;
constexpr int8_t TITLE_SECONDS = 9;
constexpr int8_t FRIDGE_SECONDS = 5;
constexpr int8_t CLOSING_FRAME_SECONDS = 7;

}  // namespace opener
