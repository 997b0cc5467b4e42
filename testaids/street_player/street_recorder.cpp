// Records a winning key timeline for the first drive. It stands in for
// the street level (the test puts it on drive A as streets.exe), since the
// level's timing hangs on how it is started: the frames from its start to
// its retrace-locked timer depend on where in a frame the runner starts
// it, so keys recorded in a machine of their own and shifted by whole
// frames can land a frame off. Started by the runner, it runs the level's
// own entry from the same point of the same frame, with the timer and
// keyboard as the opener left them and the block as the runner wrote it.
//
// Once a frame a player reads the level's state and answers with keys.
// They go into the machine's input script at frame starts, as `play`
// applies a script, and each is appended to the file STREET_RECORDING
// names as a script line ("f6005 down right"): that script given to `play`
// with the real level replays the race. Comment lines note each change of
// the strike count and the rival finishing first. Ends with the level's
// code, or 99 when the race has not ended in time or the machine's script
// was not free for the keys.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "streets/street_handlers.h"
#include "streets/street_program.h"
#include "streets/street_state.h"
#include "testaids/street_player/race_player.h"

namespace {

using streets::street;

constexpr int RACE_FRAMES = 9000;
constexpr uint8_t NOT_FINISHED = 99;

struct KeyName {
  const char* name;
  bool race::Keys::*held;
};
constexpr KeyName KEY_NAMES[] = {
    {"right", &race::Keys::right}, {"up", &race::Keys::up}, {"down", &race::Keys::down}, {"space", &race::Keys::space}};

FILE* g_out = nullptr;
pc::Isr g_bios_timer = nullptr;
race::Player g_player(streets::SPEED_CAP);
race::Keys g_held;
int g_frames = 0;
uint8_t g_strikes = 0;
uint8_t g_race_result = 1;

// Queues a key event for the start of `frame`, after every event queued
// so far: the script given to `play` must be over before the race starts.
void Press(uint64_t frame, const char* key, bool down) {
  pc::FrontendState& f = pc::TheMachine().frontend;
  const uint64_t time = frame * pc::FramePeriod();
  if (f.script.next == f.script.count) f.script.next = f.script.count = 0;
  if (f.script.count == pc::MAX_SCRIPT_EVENTS ||
      (f.script.count > 0 && f.script.events[f.script.count - 1].time > time)) {
    pc::DosTerminate(NOT_FINISHED);
  }
  pc::ScriptEvent& e = f.script.events[f.script.count++];
  e = pc::ScriptEvent{};
  e.time = time;
  e.action = down ? pc::ScriptAction::KeyDown : pc::ScriptAction::KeyUp;
  pc::KeyByName(key, &e.code, &e.grey);
  pc::ScheduleAt(e.time);
  std::fprintf(g_out, "f%llu %s %s\n", static_cast<unsigned long long>(frame), down ? "down" : "up", key);
}

void PlayFrame() {
  if (++g_frames > RACE_FRAMES) pc::DosTerminate(NOT_FINISHED);
  const race::Keys want = g_player.Decide();
  const uint64_t next = pc::TheMachine().clock.frame + 1;
  // Releases first, so that one arrow is let go before the next is pressed.
  for (const bool down : {false, true}) {
    for (const KeyName& key : KEY_NAMES) {
      if (want.*key.held == down && g_held.*key.held != down) {
        Press(next, key.name, down);
        g_held.*key.held = down;
      }
    }
  }
  if (street.strike_total != g_strikes) {
    g_strikes = street.strike_total;
    std::fprintf(g_out, "# strikes %d\n", g_strikes);
  }
  if (street.race_result != g_race_result) {
    g_race_result = street.race_result;
    std::fprintf(g_out, "# the rival finished first\n");
  }
}

// Chained before the system's timer handler (which calls the level's tick
// on vector 1Ch). When the coming tick is a frame's first, the frame loop
// is waiting for it with the frame worked out: the player decides then,
// and its keys arrive at the frame start that tick waits for.
void TimerHook() {
  if (pc::GetVector(0x1C) == streets::StreetTickIsr && street.song_disabled == 0 && street.tick_phase == 3) {
    PlayFrame();
  }
  g_bios_timer();
}

void Record() {
  const char* path = std::getenv("STREET_RECORDING");
  if (!path || !(g_out = std::fopen(path, "a"))) pc::DosTerminate(NOT_FINISHED);
  // Line by line: a run stopped by the time limit keeps what it played.
  std::setvbuf(g_out, nullptr, _IOLBF, 0);
  g_bios_timer = pc::GetVector(8);
  pc::SetVector(8, TimerHook);
  streets::RunStreetLevel();
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("streets", argc, argv, Record); }
