// The emulated PC as the programs see it: port I/O, display memory at
// A000h, interrupts, and the DOS and BIOS services they call by name.
// Game code includes only this header; it never touches host files,
// clocks, threads or windows.
//
// Every port access and every display-memory access costs virtual time
// and is a point at which a pending interrupt may be taken (when the
// interrupt flag is set), exactly as between two instructions on the
// real machine. A loop that waits for a handler to change a variable
// must call Idle() (the HLT of the real machine) or it never ends.
#pragma once

#include <cstdint>

#include "platform/handoff_position.h"

namespace pc {

// ---- Ports ---------------------------------------------------------------

uint8_t In8(uint16_t port);
void Out8(uint16_t port, uint8_t value);
// A 16-bit OUT: the low byte goes to `port`, then the high byte to port + 1
// (the index/data form used for the EGA register pairs).
void Out16(uint16_t port, uint16_t value);
// A polling loop: reads `port` until (value & mask) == want and returns
// the last value read, with the same reads, time and interrupt points as
// the loop of In8 calls it stands for, only faster.
uint8_t In8Until(uint16_t port, uint8_t mask, uint8_t want);
// The short I/O delay placed between two writes to one port.
void IoDelay();

// ---- Interrupts ----------------------------------------------------------

using Isr = void (*)();

void DisableInterrupts();  // CLI
void EnableInterrupts();   // STI: pending requests are taken at once
bool InterruptsEnabled();
// The interrupt table. Vectors belong to the running program: a program
// starts with the system's handlers in every vector.
Isr GetVector(uint8_t number);
void SetVector(uint8_t number, Isr handler);
// HLT: let virtual time run to the next event (timer, key, retrace edge).
void Idle();

// ---- Display memory at A000h (through the EGA's logic) -------------------

constexpr uint16_t VIDEO_SEGMENT = 0xA000;

uint8_t VideoRead(uint16_t offset);  // loads the four latches
void VideoWrite(uint16_t offset, uint8_t value);
// Word accesses are two byte accesses, low address first (the 8-bit bus).
uint16_t VideoRead16(uint16_t offset);
void VideoWrite16(uint16_t offset, uint16_t value);
// String moves: each is the loop of single accesses it stands for, byte
// after byte from the lowest address up (wrapping at 64 KB), with the same
// time, the same results and the same points at which interrupts are
// taken, only faster. REP MOVSB from `source` to A000:offset:
void VideoWriteBlock(uint16_t offset, const uint8_t* source, uint16_t count);
// REP STOSB of `value` (the words of a fill are their bytes in order):
void VideoFillBlock(uint16_t offset, uint8_t value, uint16_t count);
// REP MOVSB within display memory: each byte read at `from` (loading the
// latches) and written at `to`; in write mode 1 that copies all planes.
void VideoMoveBlock(uint16_t to, uint16_t from, uint16_t count);

// ---- DOS (int 21h) -------------------------------------------------------

using DosHandle = uint16_t;

void DosPutChar(char c);                // 02h (07h sounds the bell)
void DosPrintString(const char* text);  // 09h: text ends at '$'
void DosSelectDrive(uint8_t drive);     // 0Eh: 0 = A; no such drive: no change
uint8_t DosGetDrive();                  // 19h: 0 = A
// 36h: drive 0 = default, 1 = A, 2 = B, ...; FFFFh when there is no such drive.
uint16_t DosFreeSpace(uint8_t drive);
// 3Dh: false (carry set) when the file cannot be opened. A name is an
// 8.3 name in the current directory of the current drive, optionally
// after a drive prefix such as "B:\" or "B:".
bool DosOpen(const char* name, uint8_t mode, DosHandle* handle);
uint16_t DosRead(DosHandle handle, void* dest, uint16_t count);  // 3Fh: bytes read
bool DosSeek(DosHandle handle, uint32_t offset);                 // 42h, from the start
void DosClose(DosHandle handle);                                 // 3Eh
void DosResizeMemory(uint16_t paragraphs);                       // 4Ah (accepted)
// 4B00h: runs the program file `name` (current drive and directory) as a
// child with the inherited environment and an empty command tail, and
// returns when it has ended. false (carry set) when it could not be started.
bool DosExec(const char* name);
// 4Dh: AL = the child's return code, AH = 0 normal end, 1 the child was
// stopped from outside or crashed (then AL is nonzero too).
uint16_t DosChildReturnCode();
[[noreturn]] void DosTerminate(uint8_t code);  // 4Ch

// ---- BIOS ----------------------------------------------------------------

void BiosSetMode(uint8_t mode);                                 // int 10h, 00h: 0Dh or 03h
void BiosSetCursor(uint8_t page, uint8_t row, uint8_t column);  // int 10h, 02h
void BiosSetAllPalette(const uint8_t table[17]);                // int 10h, 1002h
uint16_t BiosWaitKey();                                         // int 16h, 00h: scan << 8 | char
bool BiosKeyWaiting(uint16_t* key = nullptr);                   // int 16h, 01h: peek

// ---- Program entry -------------------------------------------------------

// A program's main(): attaches to the machine its parent made (or makes a
// machine of its own when started alone), runs `entry`, and terminates with
// the code `entry` passes to DosTerminate (0 when it returns).
int RunProgram(const char* name, int argc, char** argv, void (*entry)());

}  // namespace pc
