// What the front-ends keep in the machine: the headless script and
// capture settings, and the window's hand-over areas (the last frame, the
// host's input, the until limit). The running program's platform serves
// them at the clock's events; the window process only reads frames and
// writes input.
#pragma once

#include <cstdint>

#include "platform/config.h"

namespace pc {

constexpr int MAX_SCRIPT_EVENTS = 8192;
constexpr int MAX_SHOTS = 256;
constexpr int INPUT_RING = 256;

enum class ScriptAction : uint8_t { KeyDown, KeyUp, Stick, ButtonDown, ButtonUp, Plug, Unplug };

struct ScriptEvent {
  uint64_t time;          // sub-clocks
  ScriptAction action;
  uint8_t code;           // key scan code or button number
  bool grey;
  int16_t x, y;           // stick, -1000..1000
};

struct InputEvent {       // from the window process
  ScriptEvent event;      // time is ignored: applied when taken
};

struct FrontendState {
  // Headless script (sorted by time).
  ScriptEvent script[MAX_SCRIPT_EVENTS];
  uint32_t script_count, script_next;
  // Captures.
  char shots_dir[PATH_BYTES];
  uint64_t shot_frames[MAX_SHOTS];
  uint32_t shot_count;
  bool shot_every_frame;
  bool shot_at_exit;
  int wav_fd;               // -1: none (inherited descriptor)
  uint64_t wav_samples;     // samples written so far
  int trace_fd;             // -1: none
  uint64_t until;           // stop at this time (NEVER: no limit)
  bool stopped;             // the until limit or the window's close: every program ends
  // Window hand-over.
  uint64_t frames_published;
  uint8_t frame_pixels[2][200][320];   // colour numbers, double buffered
  uint8_t frame_palette[2][16][3];
  uint32_t input_head, input_tail;     // ring written by the window process
  InputEvent input[INPUT_RING];
};

// Called by the clock.
void FrontendOnDisplayEnd();      // captures, publish to the window, pacing
uint64_t FrontendNextEvent();     // next script event or the until limit
void FrontendService();
// Writes a trace line (nothing when no trace is kept).
void TraceLine(const char* text);

}  // namespace pc
