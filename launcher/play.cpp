// The launcher: makes the machine from its options, presets the script,
// captures and hand-off block, starts the first program and waits for it,
// in a window or headless.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "launcher/play_options.h"
#include "launcher/script.h"
#include "launcher/shown.h"
#include "platform/cpu.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "platform/wav.h"

#ifdef WITH_SDL
#include "launcher/sdl/window.h"
#endif

namespace pc {

namespace {

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string AbsolutePath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The build puts disk1/ and disk2/ beside the folder of this executable.
std::string BuildDisk(const char* name) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return name;
  self[n] = '\0';
  std::string dir(self);
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../" + name;
}

void SetPath(char (&dest)[PATH_BYTES], const std::string& path, const char* what) {
  if (path.size() >= PATH_BYTES) Fail(std::string(what) + ": path too long: " + Shown(path));
  std::memcpy(dest, path.c_str(), path.size() + 1);
}

// A drive's path leaves room for "/" and the longest 8.3 name.
constexpr size_t LONGEST_DRIVE_PATH = PATH_BYTES - 1 - 1 - 12;

void SetDrivePath(char (&dest)[PATH_BYTES], const std::string& path, const char* what) {
  if (path.size() > LONGEST_DRIVE_PATH) {
    Fail(std::string(what) + ": path too long (" + std::to_string(path.size()) + " characters, at most " +
         std::to_string(LONGEST_DRIVE_PATH) + "): " + Shown(path));
  }
  SetPath(dest, path, what);
}

void SetDrives(const PlayOptions& o, Config* c) {
  std::string a = o.drive[0], b = o.drive[1];
  if (a.empty()) {
    a = BuildDisk("disk1");
    if (!IsDirectory(a)) Fail("drive A: no such directory '" + a + "' (give --drive A=DIR)");
  }
  // Without a disk2/ there is no drive B, as on a one-drive machine.
  if (b.empty() && IsDirectory(BuildDisk("disk2"))) b = BuildDisk("disk2");
  SetDrivePath(c->drive_path[0], AbsolutePath(a), "drive A");
  if (!b.empty()) SetDrivePath(c->drive_path[1], AbsolutePath(b), "drive B");
  c->start_drive = 0;
}

// Room for every event a script can hold, each with a long comment.
constexpr off_t MAX_SCRIPT_BYTES = off_t{MAX_SCRIPT_EVENTS} * 128;

// A script is a regular file of at most MAX_SCRIPT_BYTES: a device or a
// pipe could be read without end.
std::string ReadScript(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail("script " + Shown(path) + ": cannot read it: " + std::strerror(errno));
  struct stat st;
  std::string text;
  const std::string too_large = "too large (at most " + std::to_string(MAX_SCRIPT_BYTES) + " bytes)";
  const char* refused = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refused = "not a regular file";
  } else if (st.st_size > MAX_SCRIPT_BYTES) {
    refused = too_large.c_str();
  } else {
    // Read one byte past the limit: a file that grows meanwhile is refused too.
    text.resize(static_cast<size_t>(MAX_SCRIPT_BYTES) + 1);
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(fd, &text[got], text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const std::string error = std::strerror(errno);
        close(fd);
        Fail("script " + Shown(path) + ": cannot read it: " + error);
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (got > static_cast<size_t>(MAX_SCRIPT_BYTES)) refused = too_large.c_str();
  }
  close(fd);
  if (refused) Fail("script " + Shown(path) + ": " + refused);
  return text;
}

int OpenOutput(const std::string& path, int extra_flags, const char* what) {
  // Not close-on-exec: every program writes to it.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | extra_flags, 0644);
  if (fd < 0) Fail(std::string(what) + " " + Shown(path) + ": " + std::strerror(errno));
  return fd;
}

uint64_t When(const std::string& text) {
  uint64_t time = 0;
  if (!ParseWhen(text, FramePeriod(), &time)) Fail("time out of range: " + Shown(text));
  return time;
}

void SetScript(const PlayOptions& o, FrontendState& f) {
  if (o.script.empty()) return;
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(ReadScript(o.script), FramePeriod(), &events, &error)) {
    Fail("script " + Shown(o.script) + ": " + error);
  }
  std::copy(events.begin(), events.end(), f.script.events);
  f.script.count = static_cast<uint32_t>(events.size());
}

void SetCaptures(const PlayOptions& o, Machine& m) {
  FrontendState& f = m.frontend;
  if (!o.shots.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(o.shots, ignored);
    if (!IsDirectory(o.shots)) Fail("shots " + Shown(o.shots) + ": cannot make the directory");
    SetPath(f.captures.shots_dir, AbsolutePath(o.shots), "shots");
    std::vector<uint64_t> frames;
    for (const std::string& t : o.shot_at) frames.push_back(When(t) / FramePeriod());
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    if (frames.size() > MAX_SHOTS) Fail("more than " + std::to_string(MAX_SHOTS) + " --shot-at times");
    std::copy(frames.begin(), frames.end(), f.captures.shot_frames);
    f.captures.shot_count = static_cast<uint32_t>(frames.size());
    f.captures.shot_every_frame = o.shot_every_frame;
    f.captures.shot_at_exit = true;
  }
  if (!o.wav.empty()) {
    f.captures.wav_fd = OpenOutput(o.wav, 0, "wav");
    uint8_t header[WAV_HEADER_BYTES];
    WavHeader(WAV_RATE, 0, header);  // play fixes the sizes at the end
    if (write(f.captures.wav_fd, header, sizeof header) != static_cast<ssize_t>(sizeof header)) {
      Fail("wav " + Shown(o.wav) + ": " + std::strerror(errno));
    }
    f.captures.wav_wave = StartSquareWave(m.speaker);
  }
  if (!o.trace.empty()) f.captures.trace_fd = OpenOutput(o.trace, O_APPEND, "trace");
  if (!o.frame_digests.empty()) f.captures.digest_fd = OpenOutput(o.frame_digests, O_APPEND, "frame-digests");
  if (!o.until.empty()) f.until = When(o.until);
}

void SetHandOff(const PlayOptions& o, Machine& m) {
  if (!o.handoff_set) return;
  for (auto& plane : m.ega.plane) std::memcpy(&plane[HANDOFF_OFFSET], o.handoff, HANDOFF_SIZE);
}

Config MakeConfig(const PlayOptions& o) {
  Config c;
  c.refresh_hz = static_cast<uint8_t>(o.refresh);
  c.port_cost = static_cast<uint32_t>(std::max(1.0, std::round(c.port_cost / o.speed)));
  c.video_cost = static_cast<uint32_t>(std::max(1.0, std::round(c.video_cost / o.speed)));
  SetDrives(o, &c);
  // The front-end is a flag in the shared machine, not a table of functions:
  // every program is a separate executable started by exec, and a function
  // pointer set here would mean nothing in the program that reads it. Each
  // program's own platform serves the front-end state by this flag.
  c.frontend = o.headless ? FrontendKind::Headless : FrontendKind::Window;
  c.paced = !o.headless;
  return c;
}

constexpr int CAPTURE_FAILED_EXIT_CODE = 2;

// One line for each capture that could not be written; false when any.
bool ReportCaptures(const PlayOptions& o, const FrontendState& f) {
  const struct {
    int error;
    const char* what;
    const std::string& path;
  } captures[] = {{f.captures.trace_error, "the trace", o.trace},
                  {f.captures.shots_error, "the shots into", o.shots},
                  {f.captures.wav_error, "the WAV file", o.wav},
                  {f.captures.digest_error, "the frame digests", o.frame_digests}};
  bool all = true;
  for (const auto& c : captures) {
    if (c.error == 0) continue;
    std::fprintf(stderr, "play: cannot write %s %s: %s\n", c.what, Shown(c.path).c_str(), std::strerror(c.error));
    all = false;
  }
  return all;
}

// Ctrl-C, a closed terminal or a kill of the launcher ends the run as
// closing the window does, and every capture is finished.
volatile sig_atomic_t g_signal = 0;

void StopOnSignal(int number) {
  g_signal = number;
  if (g_machine) g_machine->frontend.stopped = true;
}

void CatchEndingSignals() {
  for (int number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU}) {
    signal(number, StopOnSignal);
  }
}

// LaunchProgram gives a program killed by signal N as 128 + N, as a shell
// does, which an exit code can be too; the child's end says which it was.
// The first program is this process's only child that runs a program.
volatile sig_atomic_t g_child_signal = 0;

void OnChildEnd(int, siginfo_t* info, void*) {
  if (info->si_code == CLD_KILLED || info->si_code == CLD_DUMPED) g_child_signal = info->si_status;
}

void WatchFirstProgram() {
  struct sigaction action {};
  action.sa_sigaction = OnChildEnd;
  action.sa_flags = SA_SIGINFO | SA_NOCLDSTOP | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCHLD, &action, nullptr);
}

// A first program that crashed says so in a line of its own.
void ReportProgramSignal(const std::string& file, int code) {
  if (g_child_signal == 0 || code != 128 + g_child_signal) return;
  const char* name = sigabbrev_np(g_child_signal);
  std::fprintf(stderr, "play: program %s ended by signal %d (SIG%s: %s)\n", Shown(file).c_str(),
               static_cast<int>(g_child_signal), name ? name : "?", strsignal(g_child_signal));
}

int Play(const PlayOptions& o) {
  const Config config = MakeConfig(o);
  if (CreateMachine(config) < 0) Fail(std::string("cannot make the machine: ") + std::strerror(errno));
  Machine& m = TheMachine();
  SetScript(o, m.frontend);
  char host_path[PATH_BYTES];
  const std::string file = o.program.find('.') == std::string::npos ? o.program + ".exe" : o.program;
  if (!DosResolve(0, file.c_str(), host_path, sizeof host_path)) {
    Fail("program " + Shown(file) + ": not on drive A (" + Shown(config.drive_path[0]) + ")");
  }
  SetCaptures(o, m);
  SetHandOff(o, m);
  CatchEndingSignals();
  WatchFirstProgram();

  int code = 0;
  if (o.headless) {
    code = LaunchProgram(o.program.c_str());
  } else {
#ifdef WITH_SDL
    constexpr int DISPLAY_LOST_EXIT_CODE = 2;
    std::atomic<bool> started{false}, finished{false};
    std::thread launcher;
    WindowSettings settings{o.scale, o.fullscreen, o.integer_scale};
    std::string error;
    const bool opened = RunWindow(
        settings,
        [&] {
          started = true;
          launcher = std::thread([&] {
            code = LaunchProgram(o.program.c_str());
            finished = true;
          });
        },
        [&] { return finished.load(); },
        [&] {
          // The display is gone and this thread cannot go back to it: the
          // run ends here, its captures finished as at a close.
          while (started && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          FrontendFinish();
          ReportCaptures(o, m.frontend);
          std::fprintf(stderr, "play: the connection to the display was lost\n");
          std::fflush(nullptr);
          _exit(DISPLAY_LOST_EXIT_CODE);
        },
        &error);
    if (launcher.joinable()) launcher.join();
    if (!opened) Fail(error + " (or use --headless)");
#else
    Fail("this build has no window (built without SDL2): use --headless");
#endif
  }
  FrontendFinish();
  const bool captured = ReportCaptures(o, m.frontend);
  if (code < 0) Fail("program " + Shown(file) + ": cannot be started");
  if (!captured) return CAPTURE_FAILED_EXIT_CODE;
  if (m.frontend.until_passed) return STOPPED_EXIT_CODE;
  if (g_signal != 0) {
    std::fprintf(stderr, "play: stopped by signal %d (%s)\n", static_cast<int>(g_signal), strsignal(g_signal));
    return 128 + g_signal;
  }
  if (m.frontend.stopped) return 0;  // the window was closed
  ReportProgramSignal(file, code);
  return code;
}

}  // namespace

}  // namespace pc

int main(int argc, char** argv) {
  // Past a file-size limit a write fails (and is reported) instead of
  // killing play and every program; the programs inherit this.
  signal(SIGXFSZ, SIG_IGN);
  pc::PlayOptions options;
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!pc::ParsePlayOptions(
          args, [](const char* name) { return std::getenv(name); }, &options, &error)) {
    std::fprintf(stderr, "play: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(pc::PlayUsage(), stdout);
    return 0;
  }
  try {
    return pc::Play(options);
  } catch (const pc::Failure& failure) {
    std::fprintf(stderr, "play: %s\n", failure.message.c_str());
    return 2;
  }
}
