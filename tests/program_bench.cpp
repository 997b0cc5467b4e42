// Each program's frame loop headless, as a whole process: the program run
// through `play` on its own with no input (the opener with the one key it
// needs to go on) until it ends. Reported as virtual seconds per wall
// second, and wall time per frame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The frame of the trace's last line (the program's end), -1 without one.
long LastTraceFrame(const std::string& path) {
  std::ifstream in(path);
  long frame = -1;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) frame = std::stol(line);
  }
  return frame;
}

void BM_Program(benchmark::State& state, const char* program, const char* drive, const char* script) {
  const std::string dir = "/tmp/program_bench_" + std::to_string(getpid());
  const std::string script_path = dir + ".keys";
  const std::string trace_path = dir + ".trace";
  std::ofstream(script_path) << script;
  std::vector<std::string> args = {
      PLAY_EXE,   "--headless", "--program", program,   "--drive", std::string("A=") + drive,
      "--script", script_path,  "--trace",   trace_path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double wall = 0;
  long frames = 0;
  for (auto _ : state) {
    std::remove(trace_path.c_str());
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, PLAY_EXE, nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start play");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    const long end = LastTraceFrame(trace_path);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || end <= 0) {
      state.SkipWithError("the program did not end by itself");
      break;
    }
    wall += seconds;
    frames += end;
  }
  std::remove(script_path.c_str());
  std::remove(trace_path.c_str());
  if (wall > 0) {
    const double virtual_seconds = static_cast<double>(frames) / 60.0;  // the default 60 Hz
    state.counters["virtual_s"] = virtual_seconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = virtual_seconds / wall;
    state.counters["us_per_frame"] = wall * 1e6 / static_cast<double>(frames);
  }
}

constexpr auto MS = benchmark::kMillisecond;
BENCHMARK_CAPTURE(BM_Program, opener, "opener", DISK1_DIR, "1.5 tap 1\n")->UseManualTime()->Unit(MS);
BENCHMARK_CAPTURE(BM_Program, streets, "streets", DISK1_DIR, "")->UseManualTime()->Unit(MS);
BENCHMARK_CAPTURE(BM_Program, lounge, "lounge", DISK2_DIR, "")->UseManualTime()->Unit(MS);
BENCHMARK_CAPTURE(BM_Program, foundry, "foundry", DISK2_DIR, "")->UseManualTime()->Unit(MS);

}  // namespace
