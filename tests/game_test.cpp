// The game as a player starts it: the runner, its opener and the levels,
// driven by a script of key presses and checked through the trace of
// program starts and ends (with the hand-off block at each end).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/handoff.h"
#include "testaids/testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

using testkit::TempDir;
using TraceLine = testkit::TraceRecord;

struct PlayRun {
  int exit_code;
  std::vector<TraceLine> trace;
  std::string trace_text;
};

// A run of play: the script, when it stops (seconds or fN), the drives,
// variables for the programs' environment (NAME=VALUE each) and more
// captures ("--shots", DIR and the like).
struct PlaySetup {
  std::string script = {};
  std::string until = {};
  std::string drive_a = DISK1_DIR;
  std::string drive_b = DISK2_DIR;
  std::vector<std::string> environment = {};
  std::vector<std::string> captures = {};
};

// Runs play headless with `setup`.
PlayRun PlayGame(const PlaySetup& setup) {
  const TempDir dir;
  dir.Write("script.txt", setup.script);
  std::vector<std::string> args = {"--headless",         "--drive",  "A=" + setup.drive_a, "--drive",
                                   "B=" + setup.drive_b, "--script", dir / "script.txt",   "--trace",
                                   dir / "trace.txt",    "--until",  setup.until};
  args.insert(args.end(), setup.captures.begin(), setup.captures.end());
  const testkit::Outcome played = testkit::Play(args, setup.environment);
  return PlayRun{played.code, testkit::ReadTrace(dir / "trace.txt"), testkit::ReadText(dir / "trace.txt")};
}

// On the build's disks, for at most `until` seconds of virtual time.
PlayRun PlayGame(const std::string& script, double until) {
  return PlayGame({.script = script, .until = std::to_string(until)});
}

// The hand-off byte at `offset` of a trace line's block.
int HandOffByte(const TraceLine& t, uint16_t offset) { return std::stoi(t.handoff.substr(2 * offset, 2), nullptr, 16); }

// The 8-pixel text rows of a screenshot that hold anything but black.
std::vector<int> TextRows(const fs::path& png_path) {
  testkit::Image image;
  std::vector<int> rows;
  if (!testkit::ReadPng(png_path, &image)) return rows;
  for (int row = 0; row < image.h / 8; ++row) {
    bool lit = false;
    for (size_t i = 3 * size_t{8} * row * image.w; i < 3 * size_t{8} * (row + 1) * image.w; ++i) {
      lit = lit || image.rgb[i] != 0;
    }
    if (lit) rows.push_back(row);
  }
  return rows;
}

std::string Sequence(const PlayRun& run) {
  std::string s;
  for (const TraceLine& t : run.trace) s += (t.start ? "start " : "end ") + t.name + "; ";
  return s;
}

TEST(GameTest, EscapeFromTheFirstDriveLeadsToThePlayAgainQuestion) {
  // Keyboard, skip the presentation, quit the first drive, decline.
  const PlayRun run = PlayGame(
      "1.5 tap 1\n"
      "4 tap space\n"
      "20 tap esc\n"
      "40 tap n\n",
      60);
  EXPECT_EQ(run.exit_code, 0) << Sequence(run);
  ASSERT_EQ(Sequence(run), "start runner; start opener; end opener; start streets; end streets; end runner; ");
  const TraceLine& opener = run.trace[2];
  EXPECT_EQ(opener.code, 0);
  EXPECT_EQ(HandOffByte(opener, FRAME_CLOCKS_AT) | HandOffByte(opener, FRAME_CLOCKS_AT + 1) << 8, 19885);
  EXPECT_EQ(HandOffByte(opener, JOY_CENTRE_X_AT) | HandOffByte(opener, JOY_CENTRE_X_AT + 1) << 8, 0);  // keyboard
  EXPECT_EQ(run.trace[4].code, 1);                                                                     // Esc
  EXPECT_EQ(run.trace[5].code, 0);
}

// `disk` made a copy of the disk in `source` (links to its files), with
// `stand_in` in the place of `program`.
fs::path DiskWithStandIn(const fs::path& disk, const fs::path& source, const std::string& program,
                         const fs::path& stand_in) {
  fs::create_directories(disk);
  for (const fs::directory_entry& file : fs::directory_iterator(source)) {
    const fs::path name = file.path().filename();
    if (name != program) fs::create_symlink(file.path(), disk / name);
  }
  fs::create_symlink(stand_in, disk / program);
  return disk;
}

// Disk 1 with the race recorder in the street level's place.
fs::path RecorderDisk(const fs::path& where) {
  return DiskWithStandIn(where / "disk1", DISK1_DIR, "streets.exe", RECORDER_EXE);
}

// Disk 2 with the lounge recorder in the lounge level's place.
fs::path LoungeRecorderDisk(const fs::path& where) {
  return DiskWithStandIn(where / "disk2", DISK2_DIR, "lounge.exe", LOUNGE_RECORDER_EXE);
}

std::string FileText(const fs::path& path) { return testkit::ReadText(path); }

// The race is won by a player who reads the level's state (the recorder,
// standing in for the street level, writes the keys it pressed as a
// script); the real level played with that script by the real runner must
// ride the same race to the frame, and the game goes on to the lounge.
TEST(GameTest, WinningTheFirstDriveLeadsToTheLounge) {
  // Keyboard, skip the presentation.
  const std::string opener = "1.5 tap 1\n4 tap space\n";
  const TempDir scratch;
  const fs::path keys = fs::path(scratch.path()) / "race.txt";
  const fs::path no_lounge = fs::path(scratch.path()) / "disk2";
  fs::create_directories(no_lounge);
  // The recording's race ends at the disk 2 prompt, which waits for a key.
  const fs::path shots = fs::path(scratch.path()) / "shots";
  const PlayRun recording = PlayGame({.script = opener,
                                      .until = "240",
                                      .drive_a = RecorderDisk(scratch.path()),
                                      .drive_b = no_lounge,
                                      .environment = {"STREET_RECORDING=" + keys.string()},
                                      .captures = {"--shots", shots}});
  ASSERT_EQ(Sequence(recording), "start runner; start opener; end opener; start streets; end streets; end runner; ");
  const TraceLine& recorded = recording.trace[4];
  ASSERT_EQ(recorded.code, 0) << "99: the race did not end";
  ASSERT_LT(HandOffByte(recorded, STRIKE_COUNT_AT), 5) << "the player lost the race";
  ASSERT_EQ(HandOffByte(recorded, RACE_BONUS_AT), 1) << "the player came in behind the rival";
  // The disk 2 prompt, on rows 0 and 3, is what the machine shows at the end.
  EXPECT_EQ(TextRows(shots / "frame-014400.png"), (std::vector<int>{0, 3}));

  // The real street level, played with the recorded keys.
  const PlayRun run = PlayGame({.script = opener + FileText(keys), .until = "f" + std::to_string(recorded.frame + 60)});
  ASSERT_EQ(Sequence(run),
            "start runner; start opener; end opener; start streets; end streets; start lounge; "
            "end lounge; end runner; ");
  const TraceLine& streets = run.trace[4];
  EXPECT_EQ(run.trace[3].frame, recording.trace[3].frame);
  EXPECT_EQ(streets.frame, recorded.frame);  // the same race, frame for frame
  EXPECT_EQ(streets.handoff, recorded.handoff);
  EXPECT_EQ(streets.code, 0);
  EXPECT_EQ(HandOffByte(streets, RACE_BONUS_AT), 1);
  EXPECT_LT(HandOffByte(streets, STRIKE_COUNT_AT), 5);
  EXPECT_EQ(run.trace[5].frame, streets.frame);
}

// The programs of a whole game, in their order.
const char WHOLE_GAME[] =
    "start runner; start opener; end opener; start streets; end streets; start lounge; "
    "end lounge; start streets; end streets; start foundry; end foundry; end runner; ";

// A whole game played twice: first with the recorders in the levels'
// place (`recording` says where), which must win both drives, then with
// the real levels and the recorded keys, N once the foundry has ended.
// The replay must end every program in the frame the recording did, with
// the same block. A fatal failure here ends the calling test.
struct WholeGame {
  PlayRun recording;
  PlayRun replay;
};

void PlayWholeGame(PlaySetup recording, const fs::path& keys, WholeGame* game,
                   const std::vector<std::string>& replay_captures = {}) {
  const std::string opener = "1.5 tap 1\n4 tap space\n";
  recording.script = opener;
  recording.until = "1200";
  game->recording = PlayGame(recording);
  ASSERT_EQ(Sequence(game->recording), WHOLE_GAME);
  for (int drive : {4, 8}) {
    const TraceLine& t = game->recording.trace[drive];
    ASSERT_EQ(t.code, 0) << "drive " << drive;
    ASSERT_EQ(HandOffByte(t, RACE_BONUS_AT), 1) << "the player came in behind the rival";
  }
  const long foundry_end = game->recording.trace[10].frame;

  game->replay = PlayGame({.script = opener + FileText(keys) + "f" + std::to_string(foundry_end + 120) + " tap n\n",
                           .until = "1200",
                           .captures = replay_captures});
  ASSERT_EQ(Sequence(game->replay), WHOLE_GAME);
  for (size_t i = 0; i + 1 < game->replay.trace.size(); ++i) {
    EXPECT_EQ(game->replay.trace[i].frame, game->recording.trace[i].frame) << i;
    EXPECT_EQ(game->replay.trace[i].handoff, game->recording.trace[i].handoff) << i;
  }
}

// From the title to the play-again question: both drives won by the
// recorded player, the lounge left to run out its time (one more strike),
// the foundry left to its time limit (the lose ending, with two bonuses of
// grace), then N.
TEST(GameTest, AWholeGameFromTheTitleToThePlayAgainQuestion) {
  const TempDir scratch;
  const fs::path keys = fs::path(scratch.path()) / "races.txt";
  WholeGame game;
  PlayWholeGame({.drive_a = RecorderDisk(scratch.path()), .environment = {"STREET_RECORDING=" + keys.string()}}, keys,
                &game);
  if (HasFatalFailure()) return;
  const PlayRun& run = game.replay;
  const TraceLine& first_drive = run.trace[4];
  const TraceLine& lounge = run.trace[6];
  const TraceLine& second_drive = run.trace[8];
  EXPECT_EQ(lounge.code, 0);
  EXPECT_EQ(HandOffByte(lounge, STRIKE_COUNT_AT), HandOffByte(first_drive, STRIKE_COUNT_AT) + 1);  // time ran out
  EXPECT_EQ(HandOffByte(lounge, LOUNGE_RESULT_AT), 0);
  EXPECT_EQ(second_drive.code, 0);
  EXPECT_EQ(run.trace[10].code, 0);  // the foundry's lose ending
  EXPECT_EQ(run.trace[11].code, 0);  // N
  EXPECT_EQ(run.exit_code, 0);
}

// The same with the lounge won: the recorders stand in for the street
// level on drive A and the lounge on drive B, and append their keys to one
// script in the order they were played.
TEST(GameTest, AWholeGameWithTheLoungeWon) {
  const TempDir scratch;
  const fs::path keys = fs::path(scratch.path()) / "keys.txt";
  WholeGame game;
  PlayWholeGame({.drive_a = RecorderDisk(scratch.path()),
                 .drive_b = LoungeRecorderDisk(scratch.path()),
                 .environment = {"STREET_RECORDING=" + keys.string(), "LOUNGE_RECORDING=" + keys.string()}},
                keys, &game);
  if (HasFatalFailure()) return;
  ASSERT_EQ(game.recording.trace[6].code, 0) << "99: the lounge's keys were not recorded";
  ASSERT_EQ(HandOffByte(game.recording.trace[6], LOUNGE_RESULT_AT), 1) << "the player did not clear the tables";
  const PlayRun& run = game.replay;
  const TraceLine& first_drive = run.trace[4];
  const TraceLine& lounge = run.trace[6];
  EXPECT_EQ(first_drive.code, 0);
  EXPECT_EQ(lounge.code, 0);
  EXPECT_EQ(HandOffByte(lounge, LOUNGE_RESULT_AT), 1);  // won
  EXPECT_LT(HandOffByte(lounge, STRIKE_COUNT_AT), 5);
  EXPECT_EQ(run.trace[7].frame, lounge.frame);  // the second drive starts at once
  EXPECT_EQ(run.trace[8].code, 0);
  EXPECT_EQ(run.trace[10].code, 0);  // the foundry's lose ending
  EXPECT_EQ(run.trace[11].code, 0);  // N
  EXPECT_EQ(run.exit_code, 0);
}

// 64-bit FNV-1a over `text`, continuing from `digest`.
uint64_t Fold(uint64_t digest, const std::string& text) {
  for (unsigned char c : text) digest = (digest ^ c) * 0x100000001B3u;
  return digest;
}

// The last line of the expected-captures file that is not a comment.
std::string ExpectedCaptures() {
  std::ifstream in(CAPTURES_FILE);
  std::string expected;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') expected = line;
  }
  return expected;
}

// The file again, its comment kept, with `digest` as the expected value.
void WriteExpectedCaptures(const std::string& digest) {
  std::string text;
  {
    std::ifstream in(CAPTURES_FILE);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] == '#') text += line + "\n";
    }
  }
  std::ofstream(CAPTURES_FILE) << text << digest << "\n";
}

// A recorded whole game (the one with the lounge won) replayed must give
// the same captures as ever: every frame's picture, the sound and the
// trace, as one digest kept in CAPTURES_FILE. A change meant to alter them
// writes the new digest there (the file says how).
TEST(GameTest, AWholeGameGivesTheCapturesOnRecord) {
  const TempDir scratch;
  const fs::path keys = fs::path(scratch.path()) / "keys.txt";
  const fs::path digests = fs::path(scratch.path()) / "digests.txt";
  const fs::path wav = fs::path(scratch.path()) / "game.wav";
  WholeGame game;
  PlayWholeGame({.drive_a = RecorderDisk(scratch.path()),
                 .drive_b = LoungeRecorderDisk(scratch.path()),
                 .environment = {"STREET_RECORDING=" + keys.string(), "LOUNGE_RECORDING=" + keys.string()}},
                keys, &game, {"--frame-digests", digests, "--wav", wav});
  if (HasFatalFailure()) return;
  EXPECT_EQ(game.replay.exit_code, 0);
  const std::string frames = FileText(digests);
  ASSERT_FALSE(frames.empty());
  ASSERT_GT(fs::file_size(wav), 44u);
  uint64_t digest = 0xCBF29CE484222325u;
  for (const std::string& capture : {frames, FileText(wav), game.replay.trace_text}) {
    digest = Fold(Fold(digest, std::to_string(capture.size()) + ":"), capture);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  if (const char* update = std::getenv("UPDATE_CAPTURES"); update && *update == '1') {
    WriteExpectedCaptures(hex);
  }
  EXPECT_EQ(hex, ExpectedCaptures()) << "the captures' digest is now " << hex << " (see " << CAPTURES_FILE
                                     << " to accept it)";
}

}  // namespace
