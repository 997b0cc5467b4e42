// The display-memory paths the programs lean on every frame, and the scan-out.
// EgaWrite/EgaRead are the adapter's own cost; VideoWrite/VideoRead add
// the access charge of the virtual clock.
#include <benchmark/benchmark.h>

#include "platform/ega.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

constexpr int PAGE = 8000;

// Reported as time per byte.
void PerByte(benchmark::State& state, int bytes) {
  state.counters["per_byte"] =
      benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One plane of a page copied in, as the page copies do (map mask one plane).
template <bool kThroughClock>
void BM_PlainCopy(benchmark::State& state) {
  MachineScope scope;
  EgaSetMode(0x0D);
  static uint8_t source[PAGE];
  for (int i = 0; i < PAGE; ++i) source[i] = static_cast<uint8_t>(i);
  Out16(0x3C4, 0x0102);
  for (auto _ : state) {
    for (uint16_t i = 0; i < PAGE; ++i) {
      if constexpr (kThroughClock)
        VideoWrite(static_cast<uint16_t>(0x1F40 + i), source[i]);
      else
        EgaWrite(static_cast<uint16_t>(0x1F40 + i), source[i]);
    }
    benchmark::ClobberMemory();
  }
  PerByte(state, PAGE);
}
BENCHMARK(BM_PlainCopy<false>)->Name("EgaWrite/plain_copy");
BENCHMARK(BM_PlainCopy<true>)->Name("VideoWrite/plain_copy");

// The masked blit onto a page: a latch-loading read and an AND write over
// all planes, then per plane a read and an OR write (bytes = writes).
template <bool kThroughClock>
void BM_LatchedAndOr(benchmark::State& state) {
  MachineScope scope;
  EgaSetMode(0x0D);
  const uint16_t base = 0x1F40;
  auto pass = [](uint16_t a, uint8_t v) {
    if constexpr (kThroughClock) {
      VideoRead(a);
      VideoWrite(a, v);
    } else {
      EgaRead(a);
      EgaWrite(a, v);
    }
  };
  constexpr int BYTES = 2000;
  for (auto _ : state) {
    Out16(0x3CE, 0x0803);
    Out16(0x3C4, 0x0F02);
    for (uint16_t i = 0; i < BYTES; ++i) pass(static_cast<uint16_t>(base + i), static_cast<uint8_t>(i | 0x81));
    Out16(0x3CE, 0x1003);
    for (int k = 0; k < 4; ++k) {
      Out16(0x3C4, static_cast<uint16_t>(0x02 | (1 << k) << 8));
      for (uint16_t i = 0; i < BYTES; ++i) pass(static_cast<uint16_t>(base + i), static_cast<uint8_t>(i >> k));
    }
    benchmark::ClobberMemory();
  }
  PerByte(state, 5 * BYTES);
}
BENCHMARK(BM_LatchedAndOr<false>)->Name("EgaWrite/latched_and_or");
BENCHMARK(BM_LatchedAndOr<true>)->Name("VideoWrite/latched_and_or");

// The status read a retrace wait polls (the clock's charge included).
void BM_StatusRead(benchmark::State& state) {
  MachineScope scope;
  EgaSetMode(0x0D);
  for (auto _ : state) benchmark::DoNotOptimize(In8(0x3DA));
}
BENCHMARK(BM_StatusRead);

void BM_ScanOut(benchmark::State& state) {
  MachineScope scope;
  EgaSetMode(0x0D);
  for (int k = 0; k < 4; ++k)
    for (uint32_t a = 0; a < PLANE_SIZE; ++a) TheMachine().ega.plane[k][a] = static_cast<uint8_t>(a * 13 + k);
  TheMachine().ega.shown_pan = 3;
  static uint8_t pixels[200][320];
  for (auto _ : state) {
    ScanOut(pixels);
    benchmark::DoNotOptimize(pixels);
  }
}
BENCHMARK(BM_ScanOut)->Unit(benchmark::kMicrosecond);

void BM_ScanOutRgb(benchmark::State& state) {
  MachineScope scope;
  EgaSetMode(0x0D);
  for (int k = 0; k < 4; ++k)
    for (uint32_t a = 0; a < PLANE_SIZE; ++a) TheMachine().ega.plane[k][a] = static_cast<uint8_t>(a * 13 + k);
  static uint8_t rgb[200][320][3];
  for (auto _ : state) {
    ScanOutRgb(rgb);
    benchmark::DoNotOptimize(rgb);
  }
}
BENCHMARK(BM_ScanOutRgb)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pc
