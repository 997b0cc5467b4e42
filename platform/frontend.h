// What the front-ends keep in the machine: the headless script and
// capture settings, the pacing to the wall clock, and the window's
// hand-over areas (the last frame, the host's input). The running
// program's platform serves them at the clock's events; the window
// process only reads frames and the speaker log and writes input.
//
// Everything here is plain data in the shared mapping: descriptors are
// inherited by every program, times are sub-clocks.
#pragma once

#include <cstdint>

#include "platform/config.h"
#include "platform/square_wave.h"

namespace pc {

constexpr int MAX_SCRIPT_EVENTS = 8192;
constexpr int MAX_SHOTS = 256;
constexpr int INPUT_RING = 256;
constexpr uint32_t WAV_RATE = 44100;

enum class ScriptAction : uint8_t { KeyDown, KeyUp, Stick, ButtonDown, ButtonUp, Plug, Unplug };

struct ScriptEvent {
  SubClocks time;
  ScriptAction action;
  uint8_t code;  // key scan code or button number (0..3)
  bool grey;
  int16_t x, y;  // stick, -1000..1000
};

constexpr int MAX_TRACED_DEPTH = 8;

struct TracedProgram {
  int32_t pid;    // 0: none
  bool started;   // its start line is in the trace and its end line is not
  char name[16];  // as its trace lines show it
};

struct InputEvent {   // from the window process
  ScriptEvent event;  // time is ignored: applied when taken
};

struct FrontendState {
  // Headless input, sorted by time.
  struct Script {
    ScriptEvent events[MAX_SCRIPT_EVENTS];
    uint32_t count, next;
  } script;
  struct Captures {
    char shots_dir[PATH_BYTES];       // empty: no screenshots
    uint64_t shot_frames[MAX_SHOTS];  // sorted, each once
    uint32_t shot_count, shot_next;
    bool shot_every_frame;
    bool shot_at_exit;
    uint64_t shot_writing;  // frame + 1 of the shot being written (0: none)
    int wav_fd;             // -1: none (inherited descriptor, after the header)
    uint64_t wav_samples;   // samples written so far
    SquareWave wav_wave;    // the tone generator of the WAV, after them
    // The next count and generator, whole once wav_next_set is stored: a
    // program killed while it takes them over leaves them to the next writer.
    uint64_t wav_next_samples;
    SquareWave wav_next_wave;
    bool wav_next_set;
    int trace_fd;  // -1: none
    // A start line waits here until its program runs (empty: none), so a
    // failed start writes none; depth is the exec depth of the starter.
    char trace_held[64];
    uint32_t trace_held_depth;
    // The programs running, by the exec depth of their starter, so that the
    // one left when a program is killed waits for the programs it started
    // and writes their end lines.
    TracedProgram traced[MAX_TRACED_DEPTH];
    // While a start or end line is written: the trace's size before it (-1:
    // none), so that for a program killed meanwhile the file tells whether it was.
    int64_t trace_line_at;
    uint32_t trace_line_depth;
    bool trace_line_ends;
    // The errno of each capture's first failed write (0: none); the capture
    // then writes nothing more and the launcher reports it.
    int trace_error, shots_error, wav_error, digest_error;
    int digest_fd;        // -1: none (frame digests, opened to append)
    bool digest_written;  // a digest line has been written: last_digest holds it
    uint64_t last_digest;
  } captures;
  SubClocks until;    // stop at this time (NEVER: no limit)
  bool stopped;       // the until limit or the window's close: every program ends
  bool until_passed;  // stopped because of the until limit
  // Window runs (config.paced): virtual time `time` was due at the host's
  // monotonic time `wall_ns`; `seq` is odd while they change.
  struct Pacing {
    uint32_t seq;
    SubClocks time;
    int64_t wall_ns;
  } pacing;
  // What the window process and the running program hand each other.
  struct Window {
    uint64_t frames_published;          // frame k is in buffer k % 2
    uint32_t frame_signal;              // a futex the window waits on for new frames
    uint8_t frame_pixels[2][200][320];  // colour numbers
    uint8_t frame_palette[2][16][3];
    SubClocks next_input_poll;        // when the running program next takes input
    uint32_t input_head, input_tail;  // ring written by the window process
    InputEvent input[INPUT_RING];
  } window;
};

// Called by the clock.
void FrontendOnDisplayEnd();    // captures, publish to the window, pacing
SubClocks FrontendNextEvent();  // next script event, input poll or the until limit
void FrontendService();
// Writes a trace line (nothing when no trace is kept).
void TraceLine(const char* text);

// Called by the launcher when the first program has ended: the rest of
// the WAV (with the short fade of a tone that still sounds) and its
// header, and the shot at exit.
void FrontendFinish();

// Called when a program has ended and every program it started is gone:
// a shot it was killed writing is taken again (nothing has drawn since).
void FrontendAfterProgram();

// The machine's virtual time that is due now by the pacing (for the
// window's audio); false before the first paced frame.
bool PacedNow(SubClocks* time);

// Puts a host input event into the ring (window process); false when full.
bool PushInput(const ScriptEvent& event);

}  // namespace pc
