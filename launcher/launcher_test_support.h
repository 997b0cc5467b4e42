// What the launcher's tests share: running `play` or a shell line and
// reading its output and exit, a scratch drive with the test programs on
// it, and reading the captures back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testaids/testkit/testkit.h"

namespace pc::launcher_test {

using testkit::Image;
using testkit::Outcome;
using testkit::Quote;
using testkit::ReadPng;
using testkit::ReadText;
using testkit::TempDir;

// A shell line, for the tests that drive a script (the window tests under
// a virtual X server); its output is stdout and stderr together.
inline Outcome RunShell(const std::string& command_line) {
  return testkit::RunCommand({"/bin/sh", "-c", command_line});
}

// A built test program put on a drive as NAME.exe.
inline void AddProgram(const TempDir& drive, const char* built, const std::string& name) {
  const std::string to = drive / (name + ".exe");
  std::filesystem::copy_file(built, to);
  std::filesystem::permissions(to, std::filesystem::perms::owner_all);
}

// The picture test program draws green with a red square at (40, 50) to
// (135, 145); EGA green and red are 00AA00 and AA0000.
inline bool IsGreen(const uint8_t* p) { return p[0] < 60 && p[1] > 120 && p[2] < 60; }
inline bool IsRed(const uint8_t* p) { return p[0] > 120 && p[1] < 60 && p[2] < 60; }

// A little-endian 32-bit field of a file's bytes (a WAV header's sizes).
inline uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; i--) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

}  // namespace pc::launcher_test
