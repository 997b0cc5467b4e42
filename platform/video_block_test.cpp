// The string moves and the polling loop against the loops of single
// accesses they stand for: the same display memory, latches and
// registers, the same virtual time, and the same interrupt points (the
// time and the whole memory as each handler found them), across timer
// interrupts and frame edges.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

constexpr uint16_t TIMER_COUNT = 300;  // about 4 kHz: many interrupts within one move

// Two runs agree on a point only if the handler came in at the same time and found the same part
// of the move done.
struct InterruptPoint {
  uint64_t time;
  uint64_t memory;  // digest of the four planes, the latches and the attribute flip-flop
  bool operator==(const InterruptPoint&) const = default;
};

std::vector<InterruptPoint> g_points;

// The multiplication after each XOR makes the digest depend on the order of the words, so swapped
// contents show as well as changed ones. The planes are read in whole words of 8 bytes, so their
// total size must be a multiple of 8.
uint64_t MemoryDigest() {
  const EgaState& e = TheMachine().ega;
  uint64_t digest = 0xCBF29CE484222325u;
  auto fold = [&digest](uint64_t word) { digest = (digest ^ word) * 0x100000001B3u; };
  for (size_t at = 0; at < sizeof e.plane; at += 8) {
    uint64_t word;
    std::memcpy(&word, &e.plane[0][0] + at, 8);
    fold(word);
  }
  for (uint8_t latch : e.latch) fold(latch);
  fold(e.attr_flipflop);
  return digest;
}

// A handler that looks at everything, then disturbs the latches, the
// memory the moves work on and the attribute flip-flop, as a handler
// drawing on the screen would.
void WatchingTimer() {
  // Recorded before the handler's own accesses, so that the digest shows what the interrupted move
  // had left.
  g_points.push_back({Now(), MemoryDigest()});
  // The read reloads all four latches. A block move that kept its own copy of them across an
  // interrupt would then differ from the single accesses.
  VideoRead(0x0123);
  VideoWrite(0x9000, 0xA5);
  Out8(0x3C0, 0x33);
  // End of interrupt: without it the controller would hold back the timer's later interrupts, and
  // a run would record a single point.
  Out8(0x20, 0x20);
}

struct Outcome {
  std::vector<uint8_t> planes;
  uint64_t time;
  uint64_t edges;  // frame edges served during the move
  std::vector<InterruptPoint> points;
};

struct Case {
  const char* name;
  std::function<void()> setup;  // registers (the same accesses before both)
  std::function<void()> by_bytes;
  std::function<void()> by_block;
};

// As long as the largest count a uint16_t can hold.
uint8_t g_source[65535];

// Each run gets a machine of its own, set up by the same steps in the same order, so a difference
// in the outcome can come only from the way the accesses are made.
Outcome RunCase(const Case& c, bool block, bool interrupts) {
  MachineScope scope;
  BiosSetMode(0x0D);
  for (int k = 0; k < 4; k++) {
    // The planes differ at every address: address 2 holds 14 in plane 0 and 75 in plane 1. A
    // mixed-up plane or a shifted address therefore shows.
    for (uint32_t a = 0; a < PLANE_SIZE; a++) TheMachine().ega.plane[k][a] = static_cast<uint8_t>(a * 7 + k * 61);
  }
  SetVector(8, WatchingTimer);
  // Channel 0 in mode 2, low byte then high: 300 is sent as 2Ch, 01h.
  Out8(0x43, 0x34);
  Out8(0x40, TIMER_COUNT & 0xFF);
  Out8(0x40, TIMER_COUNT >> 8);
  c.setup();
  // The timer already runs during the setup, so points taken there are dropped.
  g_points.clear();
  if (!interrupts) DisableInterrupts();
  const uint64_t edges = TheMachine().clock.next_edge;
  (block ? c.by_block : c.by_bytes)();
  Outcome out;
  out.edges = TheMachine().clock.next_edge - edges;
  out.time = Now();
  out.points = g_points;
  out.planes.assign(&TheMachine().ega.plane[0][0], &TheMachine().ega.plane[0][0] + sizeof TheMachine().ega.plane);
  out.planes.insert(out.planes.end(), TheMachine().ega.latch, TheMachine().ega.latch + 4);
  out.planes.push_back(TheMachine().ega.attr_flipflop);
  out.planes.push_back(TheMachine().ega.attr_index);
  return out;
}

// A word sent to an index port puts its low byte in the index and its high byte in the data
// register: MapMask(0x04) sends 0402h.
void MapMask(uint8_t planes) { Out16(0x3C4, static_cast<uint16_t>(planes << 8 | 0x02)); }
void Graphics(uint8_t index, uint8_t value) { Out16(0x3CE, static_cast<uint16_t>(value << 8 | index)); }

void ExpectSameOutcomes(const Case& c, bool interrupts) {
  const Outcome bytes = RunCase(c, false, interrupts);
  const Outcome block = RunCase(c, true, interrupts);
  // A run that crossed no frame edge, or took hardly an interrupt, would match without testing
  // much.
  EXPECT_GT(bytes.edges, 0u);
  if (interrupts) {
    EXPECT_GT(bytes.points.size(), 10u);
  } else {
    EXPECT_TRUE(bytes.points.empty());
  }
  EXPECT_EQ(block.time, bytes.time);
  EXPECT_EQ(block.edges, bytes.edges);
  EXPECT_TRUE(block.points == bytes.points) << block.points.size() << " against " << bytes.points.size();
  EXPECT_TRUE(block.planes == bytes.planes);
}

TEST(VideoBlockTest, StringMovesMatchTheirLoopsOfSingleAccesses) {
  for (size_t i = 0; i < sizeof g_source; i++) g_source[i] = static_cast<uint8_t>(i * 13 + 5);
  auto write = [](uint16_t offset, uint16_t count) {
    return Case{"",
                {},
                [=] {
                  // The cast wraps the address at 64K: from F000h, the 4096th byte goes to FFFFh
                  // and the next to 0000h.
                  for (uint16_t i = 0; i < count; i++) VideoWrite(static_cast<uint16_t>(offset + i), g_source[i]);
                },
                [=] { VideoWriteBlock(offset, g_source, count); }};
  };
  auto fill = [](uint16_t offset, uint8_t value, uint16_t count) {
    return Case{"",
                {},
                [=] {
                  for (uint16_t i = 0; i < count; i++) VideoWrite(static_cast<uint16_t>(offset + i), value);
                },
                [=] { VideoFillBlock(offset, value, count); }};
  };
  auto move = [](uint16_t to, uint16_t from, uint16_t count) {
    return Case{"",
                {},
                [=] {
                  // Each read comes just before its write, so an overlapping move reads back what
                  // it has written. From 0 to 3 without interrupts, address 6 gets what address 3
                  // got from address 0, and the first three addresses repeat.
                  for (uint16_t i = 0; i < count; i++) {
                    VideoWrite(static_cast<uint16_t>(to + i), VideoRead(static_cast<uint16_t>(from + i)));
                  }
                },
                [=] { VideoMoveBlock(to, from, count); }};
  };
  // The builders above leave the setup empty, and calling an empty std::function throws, so each
  // case has to pass through here.
  auto with = [](Case c, const char* name, std::function<void()> setup) {
    c.name = name;
    c.setup = std::move(setup);
    return c;
  };
  const Case cases[] = {
      with(write(0x1F40, 60000), "copy into one plane", [] { MapMask(0x04); }),
      with(write(0xF000, 60000), "copy into two planes, wrapping", [] { MapMask(0x09); }),
      with(write(0x0100, 60000), "copy through XOR with the latches",
           [] {
             // Writes leave the latches alone, so the bytes combine with those of address 0777h
             // until the handler reads elsewhere. Plane 0 holds 65 there, and the first source
             // byte, 5, becomes 68.
             VideoRead(0x0777);
             Graphics(0x03, 0x18);
           }),
      with(write(0x0100, 60000), "copy in write mode 2", [] { Graphics(0x05, 0x02); }),
      with(fill(0x1F40, 0x00, 60000), "set/reset fill",
           [] {
             // Set/reset is enabled for all planes, so the byte written does not matter: the value
             // 0Ah fills planes 1 and 3 with FFh and planes 0 and 2 with 0.
             Graphics(0x01, 0x0F);
             Graphics(0x00, 0x0A);
           }),
      with(fill(0xFF00, 0x3C, 60000), "fill of a byte, wrapping", [] { MapMask(0x0F); }),
      with(fill(0x0100, 0x3C, 60000), "fill through AND with the latches",
           [] {
             // Plane 0 holds DCh at 4444h, so the fill byte 3Ch is stored there as 1Ch until an
             // interrupt changes the latches.
             VideoRead(0x4444);
             Graphics(0x03, 0x08);
           }),
      with(move(0x8000, 0x0000, 32000), "latched copy of all planes", [] { Graphics(0x05, 0x01); }),
      with(move(0x0003, 0x0000, 32000), "latched copy onto itself", [] { Graphics(0x05, 0x01); }),
      with(move(0x8000, 0x0000, 32000), "move in write mode 0", [] { MapMask(0x02); }),
  };
  for (const Case& c : cases) {
    for (bool interrupts : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (interrupts ? "" : ", interrupts off"));
      ExpectSameOutcomes(c, interrupts);
    }
  }
}

TEST(VideoBlockTest, PollingMatchesItsLoopOfReads) {
  // Rounds of polls, each until (value & mask) == want, on one port.
  struct Poll {
    const char* name;
    uint16_t port;
    uint8_t mask;
    uint8_t want;
  };
  const Poll polls[] = {
      {"until a retrace begins", 0x3DA, 0x08, 0x08},
      {"until a retrace ends", 0x3DA, 0x08, 0x00},
      {"until the display is on", 0x3DA, 0x01, 0x00},
  };
  for (const Poll& p : polls) {
    constexpr int ROUNDS = 12;  // alternating with the opposite wait
    // The setup does nothing but must be callable, since RunCase calls it for every case.
    const Case c{p.name, [] {},
                 [p] {
                   for (int i = 0; i < ROUNDS; i++) {
                     // Each read of 3DAh also resets the attribute flip-flop that the handler
                     // toggles, so the digests and the final state show whether the block form
                     // does the same.
                     while ((In8(p.port) & p.mask) != p.want) {
                     }
                     while ((In8(p.port) & p.mask) == p.want) {
                     }
                   }
                 },
                 [p] {
                   for (int i = 0; i < ROUNDS; i++) {
                     EXPECT_EQ(In8Until(p.port, p.mask, p.want) & p.mask, p.want);
                     // The mask has a single bit, so flipping it in the wanted value gives the
                     // opposite wait: 08h becomes 00h, and 00h under mask 01h becomes 01h. With
                     // more bits, this would no longer equal the loop's test for any other value.
                     In8Until(p.port, p.mask, static_cast<uint8_t>(p.want ^ p.mask));
                   }
                 }};
    for (bool interrupts : {true, false}) {
      SCOPED_TRACE(std::string(p.name) + (interrupts ? "" : ", interrupts off"));
      ExpectSameOutcomes(c, interrupts);
    }
  }
}

}  // namespace
}  // namespace pc
