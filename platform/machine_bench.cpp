// A headless frame loop's speed against real time: each frame copies a
// full 32000-byte picture into the back page plane by plane, then waits
// for the retrace and flips, as the levels do: a word at a time, or with
// the string move and the polling loop; and the host's own copy of the
// same 32000 bytes, to hold a frame's cost against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "platform/machine.h"
#include "platform/platform.h"

namespace {

void WaitRetraceAndFlip(uint16_t start) {
  while (pc::In8(0x3DA) & 0x08) {
  }
  while (!(pc::In8(0x3DA) & 0x08)) {
  }
  pc::Out16(0x3D4, static_cast<uint16_t>(0x0C | (start & 0xFF00)));
  pc::Out16(0x3D4, static_cast<uint16_t>(0x0D | (start << 8)));
}

void WaitRetraceAndFlipPolling(uint16_t start) {
  pc::In8Until(0x3DA, 0x08, 0x00);
  pc::In8Until(0x3DA, 0x08, 0x08);
  pc::Out16(0x3D4, static_cast<uint16_t>(0x0C | (start & 0xFF00)));
  pc::Out16(0x3D4, static_cast<uint16_t>(0x0D | (start << 8)));
}

template <bool kBlock>
void BM_HeadlessFrameLoop(benchmark::State& state) {
  pc::MachineScope scope;
  pc::BiosSetMode(0x0D);
  static uint8_t picture[4][8000];
  uint16_t back = 0x1F40;
  const uint64_t virtual_start = pc::Now();
  const auto wall_start = std::chrono::steady_clock::now();
  uint64_t frames = 0;
  for (auto _ : state) {
    for (int plane = 0; plane < 4; ++plane) {
      pc::Out16(0x3C4, static_cast<uint16_t>(0x02 | (1 << (8 + plane))));
      if constexpr (kBlock) {
        picture[plane][frames % 8000] = static_cast<uint8_t>(frames);
        pc::VideoWriteBlock(back, picture[plane], 8000);
      } else {
        for (uint16_t i = 0; i < 8000; i += 2) {
          pc::VideoWrite16(static_cast<uint16_t>(back + i), static_cast<uint16_t>(i ^ frames));
        }
      }
    }
    if constexpr (kBlock)
      WaitRetraceAndFlipPolling(back);
    else
      WaitRetraceAndFlip(back);
    back = back ? 0 : 0x1F40;
    ++frames;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  const double virtual_seconds =
      static_cast<double>(pc::Now() - virtual_start) / static_cast<double>(pc::SUBCLOCKS_PER_SECOND);
  state.counters["times_real_time"] = virtual_seconds / wall;
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_HeadlessFrameLoop<false>)->Name("BM_HeadlessFrameLoop")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrameLoop<true>)->Name("BM_HeadlessFrameLoop/string_moves")->Unit(benchmark::kMicrosecond);

// The host copying a frame's 32000 bytes.
void BM_HostFrameCopy(benchmark::State& state) {
  static uint8_t from[32000];
  static uint8_t to[32000];
  uint8_t* source = from;
  uint8_t* dest = to;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    benchmark::DoNotOptimize(dest);
    std::memcpy(dest, source, sizeof to);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HostFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
