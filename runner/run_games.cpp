// The runner's game sequence: a state machine over RunnerStep, one step a
// call, each step naming the next.
#include "common/handoff.h"
#include "platform/platform.h"
#include "runner/runner.h"

namespace runner {

RunnerState runner;

namespace {

constexpr uint8_t DRIVE_B_NUMBER = 2;  // for the free-space service (0 = default)
constexpr uint16_t NO_SUCH_DRIVE = 0xFFFF;
constexpr uint8_t TEXT_MODE = 0x03;
constexpr uint8_t FIELDS_ALWAYS = HANDOFF_STRIKE_COUNT | HANDOFF_JOY_CENTRES | HANDOFF_FRAME_CLOCKS;

const char OPENER_FILE[] = "opener.exe";
const char STREETS_FILE[] = "streets.exe";
const char LOUNGE_FILE[] = "lounge.exe";
const char FOUNDRY_FILE[] = "foundry.exe";

const char* LevelFile(RunnerLevel level) {
  switch (level) {
    case LEVEL_LOUNGE: return LOUNGE_FILE;
    case LEVEL_FOUNDRY: return FOUNDRY_FILE;
    default: return STREETS_FILE;
  }
}

// Exactly the fields the runner writes before `level`.
void WriteLevelBlock(RunnerLevel level) {
  HandOffBlock block{};
  block.strike_count = level == LEVEL_FIRST_DRIVE ? 0 : runner.kept_strike_count;
  block.joy_centre_x = runner.kept_joy_centre_x;
  block.joy_centre_y = runner.kept_joy_centre_y;
  block.frame_clocks = runner.kept_frame_clocks;
  uint8_t fields = FIELDS_ALWAYS;
  if (level == LEVEL_FIRST_DRIVE || level == LEVEL_SECOND_DRIVE) {
    block.route_start = level == LEVEL_FIRST_DRIVE ? 0 : SECOND_ROUTE_START;
    fields |= HANDOFF_ROUTE_START;
  }
  if (level == LEVEL_FOUNDRY) {
    block.lounge_result = runner.kept_lounge_result;
    block.race_bonus = runner.race_bonus_count;
    fields |= HANDOFF_LOUNGE_RESULT | HANDOFF_RACE_BONUS;
  }
  WriteHandOffBlock(block, fields);
}

// The low byte of the return code decides; a crashed child has one too.
bool ChildEndedNormally() { return (pc::DosChildReturnCode() & 0xFF) == EXIT_NORMAL; }

bool StrikesEndGame() { return static_cast<int8_t>(runner.kept_strike_count) >= STRIKE_LIMIT; }

RunnerStep StreetResult(RunnerLevel level) {
  if (!ChildEndedNormally()) return STEP_PLAY_AGAIN;
  const HandOffBlock block = ReadHandOffBlock();
  runner.kept_strike_count = block.strike_count;
  if (block.race_bonus == 1) runner.race_bonus_count++;
  if (StrikesEndGame()) return STEP_PLAY_AGAIN;
  return level == LEVEL_FIRST_DRIVE ? STEP_LOUNGE : STEP_FOUNDRY;
}

RunnerStep LoungeResult() {
  if (!ChildEndedNormally()) return STEP_PLAY_AGAIN;
  const HandOffBlock block = ReadHandOffBlock();
  runner.kept_strike_count = block.strike_count;
  runner.kept_lounge_result = block.lounge_result;
  return StrikesEndGame() ? STEP_PLAY_AGAIN : STEP_SECOND_DRIVE;
}

RunnerStep FoundryResult() {
  pc::DosChildReturnCode();  // fetched, and whatever it is the game is over
  return STEP_PLAY_AGAIN;
}

RunnerStep LevelResult(RunnerLevel level) {
  switch (level) {
    case LEVEL_LOUNGE: return LoungeResult();
    case LEVEL_FOUNDRY: return FoundryResult();
    default: return StreetResult(level);
  }
}

// A first start of a level; a failure is remembered for the retry states.
RunnerStep StartLevel(RunnerLevel level, RunnerStep on_failure) {
  WriteLevelBlock(level);
  if (!ExecChild(LevelFile(level))) {
    runner.failed_level = level;
    return on_failure;
  }
  return LevelResult(level);
}

RunnerStep StepOpener() {
  if (ExecChild(OPENER_FILE)) {
    const HandOffBlock block = ReadHandOffBlock();
    runner.kept_joy_centre_x = block.joy_centre_x;
    runner.kept_joy_centre_y = block.joy_centre_y;
    runner.kept_frame_clocks = block.frame_clocks;
  } else {
    // No opener ran, so the block holds nothing of it.
    runner.kept_joy_centre_x = 0;
    runner.kept_joy_centre_y = 0;
    runner.kept_frame_clocks = DEFAULT_FRAME_CLOCKS;
  }
  ResetVideo();
  return STEP_NEW_GAME;
}

RunnerStep StepNewGame() {
  ResetVideo();
  runner.kept_lounge_result = 0;
  runner.race_bonus_count = 0;
  pc::DosSelectDrive(runner.start_drive);
  return STEP_FIRST_DRIVE;
}

RunnerStep StepDisk1Prompt() {
  PromptDisk(DISK1_MESSAGE);
  ResetVideo();
  WriteLevelBlock(runner.failed_level);
  if (!ExecChild(STREETS_FILE)) return STEP_DISK1_PROMPT;
  return StreetResult(runner.failed_level);
}

RunnerStep StepDriveB() {
  if (pc::DosFreeSpace(DRIVE_B_NUMBER) == NO_SUCH_DRIVE) return STEP_DISK2_PROMPT;
  // The drive after the start drive: drive B only when started from A.
  pc::DosSelectDrive(static_cast<uint8_t>(runner.start_drive + 1));
  ResetVideo();
  WriteLevelBlock(runner.failed_level);
  if (!ExecChild(LevelFile(runner.failed_level))) return STEP_DISK2_PROMPT;
  // After the foundry the second drive stays current.
  if (runner.failed_level == LEVEL_LOUNGE) pc::DosSelectDrive(runner.start_drive);
  return LevelResult(runner.failed_level);
}

RunnerStep StepDisk2Prompt() {
  PromptDisk(DISK2_MESSAGE);
  pc::DosSelectDrive(runner.start_drive);
  ResetVideo();
  WriteLevelBlock(runner.failed_level);
  if (!ExecChild(LevelFile(runner.failed_level))) return STEP_DRIVE_B;
  return LevelResult(runner.failed_level);
}

[[noreturn]] void StepQuit() {
  ResetVideo();
  pc::BiosSetMode(TEXT_MODE);
  pc::DosTerminate(0);
}

RunnerStep RunStep(RunnerStep step) {
  switch (step) {
    case STEP_OPENER: return StepOpener();
    case STEP_NEW_GAME: return StepNewGame();
    case STEP_FIRST_DRIVE: return StartLevel(LEVEL_FIRST_DRIVE, STEP_DISK1_PROMPT);
    case STEP_DISK1_PROMPT: return StepDisk1Prompt();
    case STEP_LOUNGE: ResetVideo(); return StartLevel(LEVEL_LOUNGE, STEP_DRIVE_B);
    case STEP_DRIVE_B: return StepDriveB();
    case STEP_DISK2_PROMPT: return StepDisk2Prompt();
    case STEP_SECOND_DRIVE: ResetVideo(); return StartLevel(LEVEL_SECOND_DRIVE, STEP_DISK1_PROMPT);
    case STEP_FOUNDRY: ResetVideo(); return StartLevel(LEVEL_FOUNDRY, STEP_DRIVE_B);
    case STEP_PLAY_AGAIN: return PromptPlayAgain() ? STEP_NEW_GAME : STEP_QUIT;
    case STEP_QUIT: StepQuit();
  }
  return STEP_QUIT;
}

}  // namespace

bool ExecChild(const char* name) { return pc::DosExec(name); }

void RunGames() {
  // The rest of memory is left to the children; the answer does not matter.
  pc::DosResizeMemory(RUNNER_PARAGRAPHS);
  runner.start_drive = pc::DosGetDrive();
  RunnerStep step = STEP_OPENER;
  for (;;) step = RunStep(step);
}

}  // namespace runner
