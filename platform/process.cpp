// Programs and their children. Every program is a host process; the
// machine is a shared mapping that the first program (or the launcher)
// makes and every child attaches to through its inherited descriptor, as
// DOS programs share one PC. A child dies with its parent.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pit.h"
#include "platform/platform.h"

extern char** environ;

namespace pc {

namespace {

constexpr char MACHINE_FD_VARIABLE[] = "PC_MACHINE_FD";
constexpr int MAX_ENVIRONMENT = 1024;
constexpr int TRACE_NAME_BYTES = 16;
constexpr int HOST_PATH_BYTES = PATH_BYTES + 16;

// The name a trace line shows: the file name without drive prefix or
// extension, in lower case.
void TraceName(const char* file, char* out) {
  if (file[0] != '\0' && file[1] == ':') file += file[2] == '\\' ? 3 : 2;
  int n = 0;
  for (; file[n] != '\0' && file[n] != '.' && n < TRACE_NAME_BYTES - 1; ++n) {
    const char c = file[n];
    out[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  out[n] = '\0';
}

// A program's record by the exec depth of its starter (null past the last).
TracedProgram* Traced(uint32_t depth) {
  return depth < MAX_TRACED_DEPTH ? &TheMachine().frontend.captures.traced[depth] : nullptr;
}

// What a start or end line says of its program, once it is in the file.
void LineWritten(uint32_t depth, bool ends) {
  FrontendState& f = TheMachine().frontend;
  if (TracedProgram* p = Traced(depth)) p->started = !ends;
  if (!ends && f.captures.trace_held_depth == depth) f.captures.trace_held[0] = '\0';
}

int64_t TraceSize() {
  struct stat st;
  const int fd = TheMachine().frontend.captures.trace_fd;
  return fd >= 0 && fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// The start or end line of the program started at `depth`. The trace's
// size is noted first, so that if this program is killed while it writes,
// the one that finishes for it can tell from the file whether the line is there.
void WriteLifeLine(const char* text, uint32_t depth, bool ends) {
  FrontendState& f = TheMachine().frontend;
  f.captures.trace_line_depth = depth;
  f.captures.trace_line_ends = ends;
  __atomic_store_n(&f.captures.trace_line_at, TraceSize(), __ATOMIC_SEQ_CST);
  TraceLine(text);
  LineWritten(depth, ends);
  __atomic_store_n(&f.captures.trace_line_at, int64_t{-1}, __ATOMIC_SEQ_CST);
}

// For a program killed while it wrote a start or end line.
void SettleLifeLine() {
  FrontendState& f = TheMachine().frontend;
  const int64_t at = __atomic_load_n(&f.captures.trace_line_at, __ATOMIC_SEQ_CST);
  if (at < 0) return;
  if (TraceSize() > at) LineWritten(f.captures.trace_line_depth, f.captures.trace_line_ends);
  f.captures.trace_line_at = -1;
}

// The start line is held until the program runs: the started program
// writes it first thing, so a start that failed leaves no line and the
// program's own lines come after it.
void HoldTraceStart(const char* name) {
  FrontendState& f = TheMachine().frontend;
  std::snprintf(f.captures.trace_held, sizeof f.captures.trace_held, "%llu start %s",
                static_cast<unsigned long long>(TheMachine().clock.frame), name);
  f.captures.trace_held_depth = TheMachine().dos.exec_depth;
}

void WriteHeldTraceStart() {
  FrontendState& f = TheMachine().frontend;
  if (f.captures.trace_held[0] == '\0') return;
  WriteLifeLine(f.captures.trace_held, f.captures.trace_held_depth, false);
}

// After the child ended: a child that ended before it wrote its line
// (it was no program of ours, or it died first) still started. A line
// held for a grandchild that died with it is dropped.
void SettleTraceStart(bool started) {
  FrontendState& f = TheMachine().frontend;
  if (started && f.captures.trace_held_depth == TheMachine().dos.exec_depth) WriteHeldTraceStart();
  f.captures.trace_held[0] = '\0';
}

void TraceEnd(const char* name, uint16_t code, uint32_t depth) {
  char hex[2 * HANDOFF_SIZE + 1];
  for (int i = 0; i < HANDOFF_SIZE; ++i) {
    std::snprintf(hex + 2 * i, 3, "%02x", TheMachine().ega.plane[0][HANDOFF_OFFSET + i]);
  }
  char line[128];
  std::snprintf(line, sizeof line, "%llu end %s code=%u handoff=%s",
                static_cast<unsigned long long>(TheMachine().clock.frame), name, code, hex);
  WriteLifeLine(line, depth, true);
}

// AH x 256 + AL as DOS reports it: AH 1 when the program crashed or was
// killed (AL the signal), else AL its exit code.
uint16_t ReturnCode(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return static_cast<uint16_t>(info.si_status & 0xFF);
  return static_cast<uint16_t>(0x100 | (info.si_status & 0xFF));
}

bool WaitForEnd(pid_t pid, siginfo_t* info, int options) {
  for (;;) {
    *info = siginfo_t{};
    if (waitid(P_PID, static_cast<id_t>(pid), info, WEXITED | options) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// After the child started at `depth` ended: programs it started that its
// death left behind (they are this process's children now, and die with
// it) are waited for, outermost first, and get their end lines, innermost
// first; then no program but this one is left to write a capture.
void FinishBelow(uint32_t depth) {
  SettleLifeLine();
  uint16_t codes[MAX_TRACED_DEPTH] = {};
  for (uint32_t d = depth + 1; d < MAX_TRACED_DEPTH; d++) {
    TracedProgram& p = *Traced(d);
    if (p.pid <= 0) continue;
    siginfo_t info;
    codes[d] = WaitForEnd(p.pid, &info, 0) ? ReturnCode(info) : static_cast<uint16_t>(0x100 | SIGKILL);
  }
  for (uint32_t d = MAX_TRACED_DEPTH; d-- > depth + 1;) {
    TracedProgram& p = *Traced(d);
    if (p.pid > 0 && p.started) TraceEnd(p.name, codes[d], d);
    p.pid = 0;
    p.started = false;
  }
  if (TheMachine().frontend.captures.trace_held_depth > depth) TheMachine().frontend.captures.trace_held[0] = '\0';
  FrontendAfterProgram();
}

// The child's environment: this process's, with the machine's descriptor.
// Built before the fork, since the child may only exec.
char g_fd_entry[32];
char* g_environment[MAX_ENVIRONMENT + 1];

void BuildEnvironment(int machine_fd) {
  std::snprintf(g_fd_entry, sizeof g_fd_entry, "%s=%d", MACHINE_FD_VARIABLE, machine_fd);
  const size_t prefix = std::strlen(MACHINE_FD_VARIABLE);
  int n = 0;
  g_environment[n++] = g_fd_entry;
  for (char** e = environ; *e && n < MAX_ENVIRONMENT; ++e) {
    if (std::strncmp(*e, MACHINE_FD_VARIABLE, prefix) == 0 && (*e)[prefix] == '=') continue;
    g_environment[n++] = *e;
  }
  g_environment[n] = nullptr;
}

// What a program puts back before it ends, put back for one that died: the
// speaker gate off, timer channel 0 at the rate the programs leave (mode 2,
// count FFFFh), and the interrupt controller with nothing pending or in
// service.
void RestoreAfterAbnormalEnd() {
  KeyboardPortWrite(SYSTEM_CONTROL_PORT, TheMachine().keyboard.port61 & ~SPEAKER_BITS);
  PitPortWrite(PIT_CONTROL_PORT, PitControlWord(0, PIT_LOW_THEN_HIGH, 2));
  PitPortWrite(PIT_CHANNEL0_PORT, 0xFF);
  PitPortWrite(PIT_CHANNEL0_PORT, 0xFF);
  TheMachine().pic.pending = 0;
  TheMachine().pic.in_service = 0;
}

// Runs the program file at `host_path` to its end. false when it could not
// be started; else `code` is its return code (ReturnCode).
bool StartAndWait(const char* host_path, const char* trace_name, uint16_t* code) {
  const int machine_fd = MachineFd();
  if (machine_fd < 0 || access(host_path, X_OK) != 0) return false;
  BuildEnvironment(machine_fd);
  char* argv[] = {const_cast<char*>(host_path), nullptr};
  // The exec's failure comes back through this pipe; success closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;

  // A program whose starter is killed comes to the nearest program still
  // running, which then waits for it.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const uint32_t depth = TheMachine().dos.exec_depth;
  TracedProgram* traced = Traced(depth);
  if (traced) {
    traced->pid = 0;
    traced->started = false;
    std::snprintf(traced->name, sizeof traced->name, "%s", trace_name);
  }
  HoldTraceStart(trace_name);
  std::fflush(nullptr);
  TheMachine().dos.exec_depth = depth + 1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent is already gone
    if (traced) traced->pid = getpid();
    execve(host_path, argv, g_environment);
    const int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  if (pid > 0 && traced) traced->pid = pid;
  close(report[1]);
  int error = 0;
  ssize_t reported = 0;
  if (pid > 0) {
    while ((reported = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  // The child is left unreaped until its end line is written: if this
  // program is killed first, the one that finishes for it still learns how it ended.
  siginfo_t info{};
  if (pid > 0) WaitForEnd(pid, &info, WNOWAIT);
  TheMachine().dos.exec_depth = depth;
  FinishBelow(depth);
  SettleTraceStart(pid > 0 && reported == 0);
  if (pid < 0 || reported > 0) {
    if (traced) traced->pid = 0;
    if (pid > 0) WaitForEnd(pid, &info, 0);
    return false;
  }

  *code = ReturnCode(info);
  if (info.si_code != CLD_EXITED) RestoreAfterAbnormalEnd();
  // A child that ended inside a handler never sent its EOI.
  TheMachine().pic.in_service = 0;
  TraceEnd(trace_name, *code, depth);
  if (traced) traced->pid = 0;
  WaitForEnd(pid, &info, 0);
  return true;
}

void CloseFiles() {
  for (int& file : g_cpu.files) {
    if (file != 0) close(file - 1);
    file = 0;
  }
}

void (*g_end_check)(int code) = nullptr;

[[noreturn]] void EndProcess(int code) {
  if (g_end_check) g_end_check(code);
  CloseFiles();
  std::fflush(nullptr);
  DetachMachine();
  _exit(code);
}

bool ParseDescriptor(const char* text, int* fd) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 0 || value > INT_MAX) return false;
  *fd = static_cast<int>(value);
  return true;
}

bool SetDrive(const char* variable, const char* fallback, char (&dest)[PATH_BYTES]) {
  const char* dir = std::getenv(variable);
  if (!dir || !*dir) dir = fallback;
  if (!dir) return true;
  char resolved[PATH_MAX];
  struct stat st;
  if (!realpath(dir, resolved) || stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode) ||
      std::strlen(resolved) >= PATH_BYTES) {
    std::fprintf(stderr, "%s: not a directory: %s\n", variable, dir);
    return false;
  }
  std::strcpy(dest, resolved);
  return true;
}

// The settings of a machine made by a program started on its own.
bool ConfigFromEnvironment(Config* config) {
  if (!SetDrive("PC_DRIVE_A", ".", config->drive_path[0]) || !SetDrive("PC_DRIVE_B", nullptr, config->drive_path[1])) {
    return false;
  }
  const char* refresh = std::getenv("PC_REFRESH");
  if (refresh && *refresh) {
    if (std::strcmp(refresh, "60") != 0 && std::strcmp(refresh, "70") != 0) {
      std::fprintf(stderr, "PC_REFRESH: must be 60 or 70, not %s\n", refresh);
      return false;
    }
    config->refresh_hz = static_cast<uint8_t>(std::atoi(refresh));
  }
  return true;
}

}  // namespace

int RunProgram(const char* name, int argc, char** argv, void (*entry)()) {
  const char* fd_text = std::getenv(MACHINE_FD_VARIABLE);
  if (fd_text) {
    int fd = -1;
    if (!ParseDescriptor(fd_text, &fd) || !AttachMachine(fd)) {
      std::fprintf(stderr, "%s: %s=%s is not a machine\n", name, MACHINE_FD_VARIABLE, fd_text);
      return 2;
    }
    // The terminal's signals go to every program; the launcher stops the
    // machine on them, and every program then ends.
    for (int number : {SIGHUP, SIGINT, SIGQUIT}) signal(number, SIG_IGN);
    WriteHeldTraceStart();
  } else {
    Config config;
    if (!ConfigFromEnvironment(&config)) return 2;
    if (CreateMachine(config) < 0) {
      std::fprintf(stderr, "%s: cannot make the machine: %s\n", name, std::strerror(errno));
      return 2;
    }
  }
  ResetCpu();
  g_cpu.program_name = name;
  entry();
  DosTerminate(0);
}

bool DosExec(const char* name) {
  char host_path[HOST_PATH_BYTES];
  if (!DosResolve(TheMachine().dos.current_drive, name, host_path, sizeof host_path)) return false;
  char trace_name[TRACE_NAME_BYTES];
  TraceName(name, trace_name);
  uint16_t code = 0;
  if (!StartAndWait(host_path, trace_name, &code)) return false;
  g_cpu.child_code = code;
  // The until limit or the window's close ends every program.
  if (TheMachine().frontend.stopped) EndProcess(STOPPED_EXIT_CODE);
  return true;
}

uint16_t DosChildReturnCode() { return g_cpu.child_code; }

void DosTerminate(uint8_t code) { EndProcess(code); }

void SetEndCheck(void (*check)(int code)) { g_end_check = check; }

int LaunchProgram(const char* name) {
  char file[TRACE_NAME_BYTES + 4];
  std::snprintf(file, sizeof file, std::strchr(name, '.') ? "%s" : "%s.exe", name);
  char host_path[HOST_PATH_BYTES];
  if (!DosResolve(TheMachine().dos.current_drive, file, host_path, sizeof host_path)) return -1;
  char trace_name[TRACE_NAME_BYTES];
  TraceName(file, trace_name);
  uint16_t code = 0;
  if (!StartAndWait(host_path, trace_name, &code)) return -1;
  return (code >> 8) != 0 ? 128 + (code & 0xFF) : code;
}

}  // namespace pc
