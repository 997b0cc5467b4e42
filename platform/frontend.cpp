// The front-end's work inside the running program: script input at its
// times, the window's input, captures at the display end of each frame,
// the frame handed to the window, the pacing to the wall clock, and the
// until limit.
#include "platform/frontend.h"

#include <linux/futex.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/gameport.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "platform/wav.h"

namespace pc {

namespace {

// How often a window run takes the host's input (virtual time).
constexpr uint64_t INPUT_POLL = SUBCLOCKS_PER_SECOND / 500;
// The pacing gives up catching up, or waiting, past these (wall time).
constexpr int64_t MAX_BEHIND_NS = 100'000'000;
constexpr int64_t MAX_AHEAD_NS = 250'000'000;
constexpr double NS_PER_SUBCLOCK = 1e9 / static_cast<double>(SUBCLOCKS_PER_SECOND);

// Scratch for the WAV: no allocation while a program runs.
int16_t g_samples[4096];

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// At `offset`: what a program killed meanwhile wrote is written over again.
bool WriteAllAt(int fd, const void* data, size_t size, off_t offset) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = pwrite(fd, p, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

void Apply(const ScriptEvent& e) {
  const GamePortState& port = TheMachine().gameport;
  switch (e.action) {
    case ScriptAction::KeyDown: KeyDown(e.code, e.grey); break;
    case ScriptAction::KeyUp: KeyUp(e.code, e.grey); break;
    case ScriptAction::Stick: SetStick(true, e.x / 1000.0, e.y / 1000.0); break;
    case ScriptAction::ButtonDown: SetButton(e.code, true); break;
    case ScriptAction::ButtonUp: SetButton(e.code, false); break;
    case ScriptAction::Plug: SetStick(true, port.axis[0] / 1000.0, port.axis[1] / 1000.0); break;
    case ScriptAction::Unplug: SetStick(false, port.axis[0] / 1000.0, port.axis[1] / 1000.0); break;
  }
}

void TakeInput(FrontendState& f) {
  const uint32_t head = __atomic_load_n(&f.window.input_head, __ATOMIC_ACQUIRE);
  uint32_t tail = f.window.input_tail;
  for (; tail != head; tail++) Apply(f.window.input[tail % INPUT_RING].event);
  __atomic_store_n(&f.window.input_tail, tail, __ATOMIC_RELEASE);
}

// The first failure of a capture is kept for the launcher to report once.
void Failed(int* error) {
  if (*error == 0) *error = errno != 0 ? errno : EIO;
}

// Written under a temporary name and then renamed, so that a program
// killed while it writes leaves no cut picture under the frame's name.
void WriteShot(FrontendState& f, uint64_t frame) {
  if (f.captures.shots_error != 0) return;
  char path[PATH_BYTES + 32];
  char part[PATH_BYTES + 40];
  std::snprintf(path, sizeof path, "%s/frame-%06llu.png", f.captures.shots_dir, static_cast<unsigned long long>(frame));
  std::snprintf(part, sizeof part, "%s.part", path);
  __atomic_store_n(&f.captures.shot_writing, frame + 1, __ATOMIC_SEQ_CST);
  errno = 0;
  if (!WriteShownPng(part) || rename(part, path) != 0) {
    Failed(&f.captures.shots_error);
    unlink(part);
  }
  __atomic_store_n(&f.captures.shot_writing, 0, __ATOMIC_SEQ_CST);
}

// The shown picture, colour numbers and the palette they are shown in,
// folded word by word into 64 bits.
uint64_t PictureDigest() {
  static uint8_t pixels[200][320];  // scratch: no allocation while a program runs
  uint8_t palette[16][3];
  ScanOut(pixels);
  ShownPaletteRgb(palette);
  uint64_t digest = 0xCBF29CE484222325u;
  auto fold = [&digest](const uint8_t* bytes, size_t size) {
    for (size_t at = 0; at < size; at += 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + at, std::min<size_t>(8, size - at));
      digest = (digest ^ word) * 0x100000001B3u;
      digest ^= digest >> 32;
    }
  };
  fold(&pixels[0][0], sizeof pixels);
  fold(&palette[0][0], sizeof palette);
  return digest;
}

// A line for the first frame and each frame whose colours or palette differ
// from the frame before.
void WriteDigest(FrontendState& f, uint64_t frame) {
  const uint64_t digest = PictureDigest();
  if (f.captures.digest_error != 0 || (f.captures.digest_written && digest == f.captures.last_digest)) return;
  f.captures.digest_written = true;
  f.captures.last_digest = digest;
  char line[48];
  const int length = std::snprintf(line, sizeof line, "%llu %016llx\n", static_cast<unsigned long long>(frame),
                                   static_cast<unsigned long long>(digest));
  if (!WriteAll(f.captures.digest_fd, line, static_cast<size_t>(length))) Failed(&f.captures.digest_error);
}

// Samples [0, n) end at or before `time`.
uint64_t SamplesBy(uint64_t time) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(time) * WAV_RATE / SUBCLOCKS_PER_SECOND);
}

constexpr double WAV_STEP = static_cast<double>(SUBCLOCKS_PER_SECOND) / WAV_RATE;

// The count and generator a program committed, taken over if it was
// killed before it did so itself.
void SettleWav(FrontendState& f) {
  if (!__atomic_load_n(&f.captures.wav_next_set, __ATOMIC_ACQUIRE)) return;
  f.captures.wav_samples = f.captures.wav_next_samples;
  f.captures.wav_wave = f.captures.wav_next_wave;
  __atomic_store_n(&f.captures.wav_next_set, false, __ATOMIC_RELEASE);
}

// Writes g_samples[0, count), which `wave` (the generator after them)
// rendered, at the place their first sample's number gives, and counts
// them only once they are written: a program killed at any point leaves a
// count that the file holds, and the next writer writes on from there.
// false once a write failed.
bool WriteWavSamples(FrontendState& f, const SquareWave& wave, int count) {
  uint8_t bytes[2 * std::size(g_samples)];
  for (int i = 0; i < count; i++) {
    bytes[2 * i] = static_cast<uint8_t>(g_samples[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(g_samples[i]) >> 8);
  }
  const off_t at = WAV_HEADER_BYTES + 2 * static_cast<off_t>(f.captures.wav_samples);
  if (!WriteAllAt(f.captures.wav_fd, bytes, 2 * static_cast<size_t>(count), at)) {
    Failed(&f.captures.wav_error);
    return false;
  }
  f.captures.wav_next_samples = f.captures.wav_samples + static_cast<uint64_t>(count);
  f.captures.wav_next_wave = wave;
  __atomic_store_n(&f.captures.wav_next_set, true, __ATOMIC_RELEASE);
  SettleWav(f);
  return true;
}

void RenderWav(FrontendState& f, uint64_t time) {
  SettleWav(f);
  if (f.captures.wav_fd < 0 || f.captures.wav_error != 0) return;
  const uint64_t end = SamplesBy(time);
  while (f.captures.wav_samples < end) {
    const int count = static_cast<int>(std::min<uint64_t>(end - f.captures.wav_samples, std::size(g_samples)));
    SquareWave wave = f.captures.wav_wave;
    RenderSquareWave(&wave, TheMachine().speaker, static_cast<double>(f.captures.wav_samples) * WAV_STEP, WAV_STEP,
                     g_samples, count);
    if (!WriteWavSamples(f, wave, count)) return;
  }
}

// A run that ends while a tone sounds ends the WAV with the tone's short
// fade, not in the middle of a cycle (a click on any player).
void FadeOutWav(FrontendState& f) {
  if (f.captures.wav_fd < 0 || f.captures.wav_error != 0) return;
  SquareWave wave = f.captures.wav_wave;
  const int count = FadeOutSquareWave(&wave, WAV_STEP, g_samples, static_cast<int>(std::size(g_samples)));
  WriteWavSamples(f, wave, count);
}

// The frame as colour numbers and the palette they are shown in. A frame
// like the last is not handed over: a still picture costs the window nothing.
void Publish(FrontendState& f) {
  const uint64_t last = f.window.frames_published;
  const uint64_t next = last + 1;
  uint8_t(*pixels)[320] = f.window.frame_pixels[next % 2];
  uint8_t(*palette)[3] = f.window.frame_palette[next % 2];
  ScanOut(pixels);
  ShownPaletteRgb(palette);
  if (last != 0 && std::memcmp(pixels, f.window.frame_pixels[last % 2], sizeof f.window.frame_pixels[0]) == 0 &&
      std::memcmp(palette, f.window.frame_palette[last % 2], sizeof f.window.frame_palette[0]) == 0) {
    return;
  }
  __atomic_store_n(&f.window.frames_published, next, __ATOMIC_RELEASE);
  __atomic_add_fetch(&f.window.frame_signal, 1, __ATOMIC_RELEASE);
  syscall(SYS_futex, &f.window.frame_signal, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SetPace(FrontendState& f, uint64_t time, int64_t wall_ns) {
  __atomic_store_n(&f.pacing.seq, f.pacing.seq + 1, __ATOMIC_RELAXED);
  __atomic_thread_fence(__ATOMIC_RELEASE);
  __atomic_store_n(&f.pacing.time, time, __ATOMIC_RELAXED);
  __atomic_store_n(&f.pacing.wall_ns, wall_ns, __ATOMIC_RELAXED);
  __atomic_store_n(&f.pacing.seq, f.pacing.seq + 1, __ATOMIC_RELEASE);
}

// Sleeps while virtual time is ahead of the wall clock. After a stall (a
// program starting, a slow host) it takes up from where it is instead of
// rushing to catch up.
void Pace(FrontendState& f) {
  const uint64_t now = Now();
  const int64_t wall = MonotonicNs();
  if (f.pacing.wall_ns == 0 || now < f.pacing.time) {
    SetPace(f, now, wall);
    return;
  }
  const int64_t due =
      f.pacing.wall_ns + static_cast<int64_t>(static_cast<double>(now - f.pacing.time) * NS_PER_SUBCLOCK);
  if (wall - due > MAX_BEHIND_NS || due - wall > MAX_AHEAD_NS) {
    SetPace(f, now, wall);
    return;
  }
  if (due <= wall) return;
  const timespec until{static_cast<time_t>(due / 1'000'000'000), static_cast<long>(due % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

void FrontendOnDisplayEnd() {
  Machine& m = TheMachine();
  FrontendState& f = m.frontend;
  const uint64_t frame = m.clock.frame;
  bool shoot = f.captures.shot_every_frame;
  for (; f.captures.shot_next < f.captures.shot_count && f.captures.shot_frames[f.captures.shot_next] <= frame;
       f.captures.shot_next++) {
    if (f.captures.shot_frames[f.captures.shot_next] == frame) shoot = true;
  }
  if (shoot && f.captures.shots_dir[0]) WriteShot(f, frame);
  if (f.captures.digest_fd >= 0) WriteDigest(f, frame);
  RenderWav(f, m.clock.now);
  if (m.config.frontend == FrontendKind::Window) Publish(f);
  if (m.config.paced) Pace(f);
}

uint64_t FrontendNextEvent() {
  const Machine& m = TheMachine();
  const FrontendState& f = m.frontend;
  uint64_t next = f.script.next < f.script.count ? f.script.events[f.script.next].time : NEVER;
  if (!f.stopped && f.until < next) next = f.until;
  if (m.config.frontend == FrontendKind::Window && f.window.next_input_poll < next) next = f.window.next_input_poll;
  return next;
}

void FrontendService() {
  Machine& m = TheMachine();
  FrontendState& f = m.frontend;
  const uint64_t now = m.clock.now;
  while (f.script.next < f.script.count && f.script.events[f.script.next].time <= now) {
    Apply(f.script.events[f.script.next++]);
  }
  if (m.config.frontend == FrontendKind::Window && f.window.next_input_poll <= now) {
    TakeInput(f);
    f.window.next_input_poll = now + INPUT_POLL;
  }
  if (!f.stopped && f.until <= now) {
    f.until_passed = true;
    f.stopped = true;
  }
}

void TraceLine(const char* text) {
  FrontendState& f = TheMachine().frontend;
  const int fd = f.captures.trace_fd;
  if (fd < 0 || f.captures.trace_error != 0) return;
  char line[512];
  const size_t length = std::strlen(text);
  bool written;
  if (length + 1 <= sizeof line) {
    // One write a line: the programs share the file (opened to append).
    std::memcpy(line, text, length);
    line[length] = '\n';
    written = WriteAll(fd, line, length + 1);
  } else {
    written = WriteAll(fd, text, length) && WriteAll(fd, "\n", 1);
  }
  if (!written) Failed(&f.captures.trace_error);
}

void FrontendFinish() {
  FrontendState& f = TheMachine().frontend;
  RenderWav(f, Now());
  FadeOutWav(f);
  if (f.captures.wav_fd >= 0) {
    // The file ends with the samples counted (a failed write, or a program
    // killed while it wrote, may have left more), and the header says how
    // many (or the failure is reported).
    uint8_t header[WAV_HEADER_BYTES];
    WavHeader(WAV_RATE, f.captures.wav_samples, header);
    const off_t whole = WAV_HEADER_BYTES + 2 * static_cast<off_t>(f.captures.wav_samples);
    struct stat st;
    if (fstat(f.captures.wav_fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > whole &&
        ftruncate(f.captures.wav_fd, whole) != 0) {
      Failed(&f.captures.wav_error);
    }
    if (pwrite(f.captures.wav_fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
      Failed(&f.captures.wav_error);
    }
    close(f.captures.wav_fd);
    f.captures.wav_fd = -1;
  }
  if (f.captures.shot_at_exit && f.captures.shots_dir[0]) WriteShot(f, TheMachine().clock.frame);
  if (f.captures.trace_fd >= 0) close(f.captures.trace_fd);
  f.captures.trace_fd = -1;
  if (f.captures.digest_fd >= 0) close(f.captures.digest_fd);
  f.captures.digest_fd = -1;
}

void FrontendAfterProgram() {
  FrontendState& f = TheMachine().frontend;
  const uint64_t writing = __atomic_load_n(&f.captures.shot_writing, __ATOMIC_SEQ_CST);
  if (writing != 0) WriteShot(f, writing - 1);
}

bool PacedNow(uint64_t* time) {
  const FrontendState& f = TheMachine().frontend;
  for (;;) {
    const uint32_t seq = __atomic_load_n(&f.pacing.seq, __ATOMIC_ACQUIRE);
    if (seq & 1) continue;
    const uint64_t pace_time = __atomic_load_n(&f.pacing.time, __ATOMIC_RELAXED);
    const int64_t pace_wall = __atomic_load_n(&f.pacing.wall_ns, __ATOMIC_RELAXED);
    __atomic_thread_fence(__ATOMIC_ACQUIRE);
    if (__atomic_load_n(&f.pacing.seq, __ATOMIC_RELAXED) != seq) continue;
    if (pace_wall == 0) return false;
    const double since = static_cast<double>(MonotonicNs() - pace_wall) / NS_PER_SUBCLOCK;
    *time = since > 0 ? pace_time + static_cast<uint64_t>(since) : pace_time;
    return true;
  }
}

bool PushInput(const ScriptEvent& event) {
  FrontendState& f = TheMachine().frontend;
  const uint32_t head = f.window.input_head;
  if (head - __atomic_load_n(&f.window.input_tail, __ATOMIC_ACQUIRE) >= INPUT_RING) return false;
  f.window.input[head % INPUT_RING].event = event;
  __atomic_store_n(&f.window.input_head, head + 1, __ATOMIC_RELEASE);
  return true;
}

}  // namespace pc
