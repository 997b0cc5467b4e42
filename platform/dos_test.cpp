/*
 * Checks the DOS file, drive and console services against real files on the host. The fixture
 * builds the directories of drives A and B and then a machine configured with them; the tests call
 * the services as a program would and compare file bytes, handles, the current drive or the text
 * drawn. Open files are kept in the process-wide g_cpu and the current drive in the machine, so
 * calls within a test affect one another. The console tests set mode 0Dh first, since they look
 * for glyphs in display memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bios.h"
#include "platform/cpu.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "testaids/testkit/testkit.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a test opens it.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Drive A and drive B, each a temporary directory, on a private machine.
class DosTest : public ::testing::Test {
 protected:
  DosTest() {
    fs::create_directory(root_ / "a");
    fs::create_directory(root_ / "b");
    // The subdirectory and its file really exist, so a name reaching into it fails by the naming
    // rules and not for want of a file.
    fs::create_directory(root_ / "a" / "sub");
    WriteFile(root_ / "a" / "Data.Bin", "data on a");
    WriteFile(root_ / "a" / "longfilename.txt", "long");
    WriteFile(root_ / "a" / "sub" / "inner.txt", "inner");
    WriteFile(root_ / "b" / "DISK2.DAT", "data on b");
    // Lies beside the two drive directories, where "../outside.txt" would find it if a name could
    // leave its drive.
    WriteFile(root_ / "outside.txt", "outside");
    std::snprintf(config_.drive_path[0], PATH_BYTES, "%s", (root_ / "a").c_str());
    std::snprintf(config_.drive_path[1], PATH_BYTES, "%s", (root_ / "b").c_str());
    // Made last, because the machine's settings are fixed when it is made.
    scope_ = std::make_unique<MachineScope>(config_);
  }
  // The machine goes first, while the directories it is configured with still exist.
  ~DosTest() override {
    scope_.reset();
    fs::remove_all(root_);
  }

  // The whole contents of a file opened by its DOS name ("" when it does not open).
  std::string Contents(const char* name) {
    DosHandle h = 0;
    // An empty file would give the same result as a failed open, so the files compared through
    // here all have contents.
    if (!DosOpen(name, 0, &h)) return "";
    char buffer[64] = {};
    const uint16_t n = DosRead(h, buffer, sizeof buffer);
    DosClose(h);
    // Built from the count read, so zero bytes in the data are kept. Anything past 64 bytes is not
    // read.
    return std::string(buffer, n);
  }

  // Must stay declared before root_, whose initializer takes its path; members are initialized in
  // the order of their declaration.
  testkit::TempDir dir_;
  fs::path root_ = dir_.path();
  Config config_;
  std::unique_ptr<MachineScope> scope_;
};

TEST_F(DosTest, NamesMatchWithoutCaseOnTheDriveTheyName) {
  struct Case {
    const char* name;
    const char* contents;  // "" : not found
  };
  // SplitDrive drops one backslash after a drive prefix, so "A:\data.bin" is found. "\data.bin"
  // has no prefix, keeps its backslash and is refused by IsShortName.
  const Case cases[] = {
      {"Data.Bin", "data on a"},
      {"DATA.BIN", "data on a"},
      {"data.bin", "data on a"},
      {"B:disk2.dat", "data on b"},
      {"b:\\Disk2.Dat", "data on b"},
      {"A:DATA.BIN", "data on a"},
      {"A:\\data.bin", "data on a"},
      {"disk2.dat", ""},   // on B, not on the current drive
      {"C:data.bin", ""},  // no drive C
      {"sub", ""},         // a directory, not a file
      {"sub\\inner.txt", ""},
      {"sub/inner.txt", ""},
      {"A:sub\\inner.txt", ""},
      {"..\\outside.txt", ""},
      {"../outside.txt", ""},
      {"B:..\\a\\data.bin", ""},
      {"..", ""},
      {".", ""},
      {"", ""},
      {"A:", ""},
      {"\\data.bin", ""},
      {"/etc/passwd", ""},
      {"longfilename.txt", ""},  // not an 8.3 name
      {"longfile.txt", ""},      // and no 8.3 alias of the long one
      {"data.bins", ""},
      {"*.bin", ""},
      {"dat?.bin", ""},
      {"data .bin", ""},
      {"1:data.bin", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Contents(c.name), c.contents) << "name '" << c.name << "'";
  }
  // Names without a prefix now go to drive B, while a prefix still overrides the current drive.
  DosSelectDrive(1);
  EXPECT_EQ(Contents("disk2.dat"), "data on b");
  EXPECT_EQ(Contents("data.bin"), "");
  EXPECT_EQ(Contents("a:data.bin"), "data on a");
}

TEST_F(DosTest, ResolveGivesTheHostFileAndFitsTheBuffer) {
  char path[PATH_BYTES + 16];
  ASSERT_TRUE(DosResolve(0, "DATA.BIN", path, sizeof path));
  // The path has the host's spelling, Data.Bin, and not the one asked for.
  EXPECT_EQ(fs::path(path), root_ / "a" / "Data.Bin");
  ASSERT_TRUE(DosResolve(0, "b:disk2.dat", path, sizeof path));
  EXPECT_EQ(fs::path(path), root_ / "b" / "DISK2.DAT");
  // "/Data.Bin" alone is 9 characters, so the path cannot fit in 8 bytes whatever the directory. A
  // path cut short must count as not found.
  char small[8];
  EXPECT_FALSE(DosResolve(0, "data.bin", small, sizeof small));
}

TEST_F(DosTest, AnExactMatchWinsOverOneDifferingInCase) {
  // Needs a host file system that tells case apart, so that this file stands next to Data.Bin and
  // does not replace it.
  WriteFile(root_ / "a" / "data.bin", "lower");
  EXPECT_EQ(Contents("data.bin"), "lower");
  EXPECT_EQ(Contents("Data.Bin"), "data on a");
}

TEST_F(DosTest, OnlyReadingIsAllowed) {
  DosHandle h = 0;
  EXPECT_FALSE(DosOpen("data.bin", 1, &h));
  EXPECT_FALSE(DosOpen("data.bin", 2, &h));
  // Only the low three bits are the access mode: 40h & 07h is 0, which is read.
  EXPECT_TRUE(DosOpen("data.bin", 0x40, &h));  // sharing bits do not matter
  DosClose(h);
}

TEST_F(DosTest, SeekAndReadFromTheStart) {
  std::string bytes(300, '\0');
  // Each byte holds its offset modulo 256, so the data read shows where the read began: offset 299
  // gives 43.
  for (int i = 0; i < 300; ++i) bytes[i] = static_cast<char>(i);
  WriteFile(root_ / "a" / "counts.bin", bytes);
  DosHandle h = 0;
  ASSERT_TRUE(DosOpen("COUNTS.BIN", 0, &h));
  EXPECT_GE(h, DOS_FIRST_HANDLE);
  uint8_t buffer[128];
  EXPECT_EQ(DosRead(h, buffer, 10), 10);
  EXPECT_EQ(buffer[9], 9);
  // Continues where the first read stopped, at offset 10.
  EXPECT_EQ(DosRead(h, buffer, 2), 2);
  EXPECT_EQ(buffer[0], 10);
  ASSERT_TRUE(DosSeek(h, 250));
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_EQ(DosRead(h, buffer, 100), 50);  // a short read stops at the end
  EXPECT_EQ(buffer[0], 250 & 0xFF);
  EXPECT_EQ(buffer[49], 299 & 0xFF);
  EXPECT_EQ(buffer[50], 0xEE);  // the rest is left as it was
  ASSERT_TRUE(DosSeek(h, 0));
  EXPECT_EQ(DosRead(h, buffer, 1), 1);
  EXPECT_EQ(buffer[0], 0);
  // Seeking past the end of the 300 bytes succeeds; it is the read after it that finds nothing.
  ASSERT_TRUE(DosSeek(h, 1000));
  EXPECT_EQ(DosRead(h, buffer, 10), 0);
  DosClose(h);
  EXPECT_EQ(DosRead(h, buffer, 10), 0);  // closed: nothing
  EXPECT_FALSE(DosSeek(h, 0));
  // Handle 0 lies below DOS_FIRST_HANDLE and so has no slot in the file table.
  EXPECT_EQ(DosRead(0, buffer, 10), 0);  // never opened
  EXPECT_EQ(DosRead(0xFFFF, buffer, 10), 0);
  DosClose(0xFFFF);
}

TEST_F(DosTest, HandlesRunOutAndAreReused) {
  DosHandle handles[MAX_FILES];
  // Fills the whole table, so no file may be open when the test begins.
  for (DosHandle& h : handles) ASSERT_TRUE(DosOpen("data.bin", 0, &h));
  DosHandle extra = 0;
  EXPECT_FALSE(DosOpen("data.bin", 0, &extra));
  DosClose(handles[3]);
  ASSERT_TRUE(DosOpen("data.bin", 0, &extra));
  // DosOpen takes the lowest free slot, and the one just closed is the only one free.
  EXPECT_EQ(extra, handles[3]);
  // handles[3] has the same number as extra, so this closes the reopened file too.
  for (DosHandle h : handles) DosClose(h);
}

TEST_F(DosTest, DrivesThatDoNotExistAreNotSelectedAndHaveNoSpace) {
  EXPECT_EQ(DosGetDrive(), 0);
  DosSelectDrive(1);
  EXPECT_EQ(DosGetDrive(), 1);
  EXPECT_EQ(TheMachine().dos.current_drive, 1);  // kept in the machine, not the program
  // 2 and 3 are within MAX_DRIVES but have no path; 25 and 255 are beyond it.
  for (uint8_t missing : {2, 3, 25, 255}) {
    DosSelectDrive(missing);
    EXPECT_EQ(DosGetDrive(), 1) << int(missing);
  }
  DosSelectDrive(0);
  EXPECT_EQ(DosGetDrive(), 0);

  // DosFreeSpace counts from 1 for A, with 0 for the current drive, whereas DosSelectDrive takes 0
  // for A.
  EXPECT_NE(DosFreeSpace(0), 0xFFFF);  // the default drive
  EXPECT_NE(DosFreeSpace(1), 0xFFFF);  // A
  EXPECT_NE(DosFreeSpace(2), 0xFFFF);  // B
  EXPECT_EQ(DosFreeSpace(3), 0xFFFF);  // C
  EXPECT_EQ(DosFreeSpace(255), 0xFFFF);
}

TEST(DosDrives, ASingleDriveHasNoDriveB) {
  Config config;
  std::snprintf(config.drive_path[0], PATH_BYTES, "/tmp");
  MachineScope scope(config);
  EXPECT_EQ(DosFreeSpace(2), 0xFFFF);
  DosSelectDrive(1);
  EXPECT_EQ(DosGetDrive(), 0);
}

// True when the text cell (row, column) of page 0 shows `c` in white.
bool CellShows(int row, int column, char c) {
  for (int y = 0; y < 8; ++y) {
    // A text row is 8 lines of 40 bytes, or 320. Row 10, column 6, second line: 3200 + 40 + 6 =
    // 3246.
    const int offset = row * 320 + y * 40 + column;
    for (int k = 0; k < 4; ++k) {
      // White is colour 15, with its bit set in all four planes, so each plane must hold the same
      // font row.
      if (TheMachine().ega.plane[k][offset] != FONT_8X8[static_cast<uint8_t>(c)][y]) return false;
    }
  }
  return true;
}

TEST_F(DosTest, PrintStringDrawsAtTheCursorUpToTheDollar) {
  BiosSetMode(0x0D);
  BiosSetCursor(0, 10, 6);
  DosPrintString("Hi!\r\n$never");
  EXPECT_TRUE(CellShows(10, 6, 'H'));
  EXPECT_TRUE(CellShows(10, 7, 'i'));
  EXPECT_TRUE(CellShows(10, 8, '!'));
  EXPECT_TRUE(CellShows(10, 9, ' '));  // the '$' and what follows are not shown
  EXPECT_EQ(TheMachine().bios.cursor_row, 11);
  EXPECT_EQ(TheMachine().bios.cursor_col, 0);
  DosPrintString("$");
  EXPECT_EQ(TheMachine().bios.cursor_col, 0);
  DosPutChar('x');
  EXPECT_TRUE(CellShows(11, 0, 'x'));
  EXPECT_EQ(TheMachine().bios.cursor_col, 1);
}

TEST_F(DosTest, TheBellSoundsAndControlCharactersDoNotEndTheProgram) {
  BiosSetMode(0x0D);
  const uint32_t bells = TheMachine().speaker.bells;
  DosPutChar('\a');
  EXPECT_EQ(TheMachine().speaker.bells, bells + 1);
  EXPECT_EQ(TheMachine().bios.cursor_col, 0);  // the bell draws nothing
  DosPutChar(0x03);                            // Ctrl-C
  // The '$' is not a hex digit, so the escape ends at 03 and the string is Ctrl-C and its
  // terminator.
  DosPrintString("\x03$");
  // Getting here is the check: a program ended by Ctrl-C would not.
  SUCCEED();
}

}  // namespace
}  // namespace pc
