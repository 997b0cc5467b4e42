// What the launcher's tests share: running `play` or a shell line and
// reading its output and exit, a scratch drive with the test programs on
// it, and reading the captures back.
#pragma once

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pc::launcher_test {

// `s` as one word of a shell line.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Outcome {
  int code;            // the exit code, or 128 + the signal
  std::string output;  // stdout and stderr
};

inline Outcome RunShell(const std::string& command_line) {
  const std::string command = command_line + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Outcome run{-1, ""};
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// A directory of the running test, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/launcher_test_XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ + "/" + name) << text;
  }

 private:
  std::string path_;
};

// A built test program put on a drive as NAME.exe.
inline void AddProgram(const TempDir& drive, const char* built, const std::string& name) {
  const std::string to = drive / (name + ".exe");
  std::filesystem::copy_file(built, to);
  std::filesystem::permissions(to, std::filesystem::perms::owner_all);
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * w + x)]; }
};

inline bool ReadPng(const std::string& path, Image* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image->w = static_cast<int>(png.width);
  image->h = static_cast<int>(png.height);
  image->rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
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
