// The runner: runs the opener once, then the levels of each game as child
// programs, carrying the game's state in the hand-off block, and asks
// whether to play again.
#pragma once

#include <cstdint>

namespace runner {

constexpr uint16_t RUNNER_PARAGRAPHS = 0x200;  // 8 KB
constexpr uint8_t SCAN_KEY_Y = 0x15;
constexpr uint8_t SCAN_KEY_N = 0x31;
// What the runner keeps when the opener could not be started: the
// keyboard (both centres 0) and the period of a 60 Hz display.
constexpr uint16_t DEFAULT_FRAME_CLOCKS = 19885;

enum RunnerStep : uint8_t {
  STEP_OPENER,
  STEP_NEW_GAME,
  STEP_FIRST_DRIVE,
  STEP_DISK1_PROMPT,
  STEP_LOUNGE,
  STEP_DRIVE_B,
  STEP_DISK2_PROMPT,
  STEP_SECOND_DRIVE,
  STEP_FOUNDRY,
  STEP_PLAY_AGAIN,
  STEP_QUIT,
};

// The level programs, also telling the two street drives apart.
enum RunnerLevel : uint8_t {
  LEVEL_FIRST_DRIVE,
  LEVEL_LOUNGE,
  LEVEL_SECOND_DRIVE,
  LEVEL_FOUNDRY,
};

struct RunnerState {
  uint8_t start_drive;  // the current drive when the runner started
  uint16_t kept_frame_clocks;
  uint8_t kept_strike_count;  // compared signed
  uint16_t kept_joy_centre_x;
  uint16_t kept_joy_centre_y;
  uint8_t kept_lounge_result;
  uint8_t race_bonus_count;  // street runs of this game that read race_bonus 1
  RunnerLevel failed_level;  // the level whose start the retry states repeat
};

extern RunnerState runner;

extern const char DISK1_MESSAGE[];
extern const char DISK2_MESSAGE[];

[[noreturn]] void RunGames();
// true when the child was started (and has ended).
bool ExecChild(const char* name);
void ResetVideo();
void PromptDisk(const char* message);
// true: a new game (Y); false: quit (N).
bool PromptPlayAgain();

}  // namespace runner
