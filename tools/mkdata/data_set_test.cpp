/*
 * Writes the sample data set into scratch directories and checks the result from the outside, by
 * reading the files back. One test compares whole directory trees between runs, others decode
 * chosen files with the same format functions the tools use. The last test drives a Disk directly,
 * for its naming and duplicate rules and for what Save puts on disk.
 */
#include "tools/mkdata/data_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "testaids/testkit/testkit.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/formats.h"
#include "tools/mkdata/music.h"

namespace mkdata {
namespace {

namespace fs = std::filesystem;

using ScratchDir = testkit::TempDir;

Bytes ReadFile(const fs::path& path) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened comes back empty rather
  // than throwing.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Every file under a directory, by relative path.
std::map<std::string, Bytes> Tree(const fs::path& root) {
  // Relative, sorted keys let trees under different roots compare equal whatever order the
  // directory walk takes.
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
  }
  return files;
}

TEST(DataSetTest, SameBytesOnEveryRun) {
  ScratchDir a, b;
  WriteDataSet(a.path());
  WriteDataSet(b.path());
  auto first = Tree(a.path());
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, Tree(b.path()));
  // Checked apart because Tree lists regular files, so an empty or absent directory would not show
  // in it.
  EXPECT_TRUE(fs::is_directory(fs::path(a.path()) / "disk2"));

  // Run again over its own output: nothing changes.
  auto stamp = fs::last_write_time(fs::path(a.path()) / "disk1" / "demo.cmp");
  WriteDataSet(a.path());
  EXPECT_EQ(Tree(a.path()), first);
  // Equal bytes would not reveal a rewrite; the unchanged time shows the file was left alone.
  EXPECT_EQ(fs::last_write_time(fs::path(a.path()) / "disk1" / "demo.cmp"), stamp);
}

TEST(DataSetTest, DemoFilesLoadAsTheirFormats) {
  ScratchDir out;
  WriteDataSet(out.path());
  fs::path disk1 = fs::path(out.path()) / "disk1";

  Bytes screen = DecodeCmp(ReadFile(disk1 / "demo.cmp"));
  // A 4-byte header, then 4 planes of 40 bytes by 200 rows: 4 + 32000. The header holds width and
  // height as little-endian words.
  ASSERT_EQ(screen.size(), 32004u);
  EXPECT_EQ(Bytes(screen.begin(), screen.begin() + 4), (Bytes{40, 0, 200, 0}));

  // Four colour planes and a mask; the single count serves for all the pack's pictures.
  int sprite[] = {5};
  auto frames = DecodePack(ReadFile(disk1 / "demo.ibm"), sprite);
  ASSERT_GE(frames.size(), 2u);
  for (const Picture& p : frames) EXPECT_NO_THROW(EncodePicture(p));  // valid masks

  // The song is packed on disk, so it is unpacked before being split into notes.
  auto song = DecodeSong(DecodePacked(ReadFile(disk1 / "demo.sng")));
  EXPECT_NO_THROW(CheckSong(song, song.size() * 4));
}

// The oncoming van is mirrored, its lettering not: it reads as if drawn
// straight on to the panel.
TEST(DataSetTest, TheVansLetteringReadsLeftToRight) {
  ScratchDir out;
  WriteDataSet(out.path());
  int sprite[] = {5};
  const auto cars = DecodePack(ReadFile(fs::path(out.path()) / "disk1" / "carpics"), sprite);
  ASSERT_GE(cars.size(), 2u);
  const Canvas van = CanvasOf(cars[1]);
  // The reference includes the panel's light blue, so the comparison covers the background around
  // the letters as well as the white strokes.
  Canvas lettering(32, 8, LIGHT_BLUE);
  lettering.Text(0, 0, "BAKE", WHITE);
  for (int y = 0; y < 8; y++) {
    for (int x = 0; x < 32; x++) EXPECT_EQ(van.At(22 + x, 6 + y), lettering.At(x, y)) << x << " " << y;
  }
}

TEST(DiskTest, NamesAreLowerCase83AndWrittenOnce) {
  ScratchDir out;
  Disk disk(out.path());
  // These include a name using all 8 + 3 characters and one with no extension.
  for (const char* good : {"town.til", "dustpics", "ebaloon0.ibm", "a.b", "x_1-2.lin"}) {
    EXPECT_NO_THROW(disk.Add(good, {1})) << good;
  }
  // Among these are a base of 11 letters, a 4-letter extension, a path separator, and names with
  // an empty base or extension.
  for (const char* bad : {"Town.til", "toolongname.ibm", "fac.tile", "a/b.ibm", "..", ".sng", "fac.", "a.b.c", ""}) {
    EXPECT_THROW(disk.Add(bad, {1}), std::invalid_argument) << bad;
  }
  // Two programs on one disk may share a file only with the same bytes.
  EXPECT_NO_THROW(disk.Add("ulose.sng", {1, 2}));
  EXPECT_NO_THROW(disk.Add("ulose.sng", {1, 2}));
  EXPECT_THROW(disk.Add("ulose.sng", {1, 3}), std::invalid_argument);

  disk.Save();
  // The refused third Add must not have replaced the first bytes.
  EXPECT_EQ(ReadFile(fs::path(out.path()) / "ulose.sng"), (Bytes{1, 2}));
  // Five good names and ulose.sng, which counts once; the rejected names leave nothing behind.
  EXPECT_EQ(Tree(out.path()).size(), 6u);
}

}  // namespace
}  // namespace mkdata
