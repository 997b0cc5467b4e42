// What every folder's tests share to run programs and read their captures:
// a temporary directory, running a program (play above all) from an
// argument list with no shell between, reading a trace into records, and
// reading a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

using Bytes = std::vector<uint8_t>;

// A directory of the running test, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  void Write(const std::string& name, const Bytes& bytes) const;

 private:
  std::string path_;
};

struct Outcome {
  int code = -1;       // the exit code, 128 + the signal that ended it, or -1: not started
  std::string output;  // what it wrote to stdout and stderr, interleaved
};

// Runs argv[0] (a path) with the arguments that follow, the test's
// environment plus `env` ("NAME=value", replacing a variable of that name;
// "NAME=" with nothing after the = removes it), empty input, and waits.
Outcome RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// `s` as one word of a shell line, for the tests that drive a shell
// script (the window tests under a virtual X server).
std::string Quote(const std::string& s);

// A file's bytes; empty when it cannot be read.
std::string ReadText(const std::string& path);

// One line of a trace: "F start NAME" or "F end NAME code=N handoff=HEX".
struct TraceRecord {
  uint64_t frame = 0;
  bool start = false;
  std::string name;
  int code = -1;        // end lines only
  std::string handoff;  // end lines only: 36 hex digits
};
// The trace's records in order; a line that is neither kind is a record
// with an empty name, so that a test sees it.
std::vector<TraceRecord> ReadTrace(const std::string& path);

struct Image {
  int w = 0, h = 0;
  int channels = 3;          // 3 (RGB) or 4 (RGBA)
  std::vector<uint8_t> rgb;  // `channels` bytes a pixel, row after row
  const uint8_t* At(int x, int y) const { return &rgb[channels * (static_cast<size_t>(y) * w + x)]; }
};
// false when the file is missing or not a PNG. With `alpha` each pixel
// has its alpha byte after its colour.
bool ReadPng(const std::string& path, Image* image, bool alpha = false);

#ifdef PLAY_EXE
// play with `args`.
inline Outcome Play(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), PLAY_EXE);
  return RunCommand(args, env);
}
#endif

}  // namespace testkit
