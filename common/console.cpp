/*
 * Reads or discards keys and starts new lines through BIOS and DOS.
 */
#include "common/console.h"

#include "platform/platform.h"

uint16_t WaitKey() { return pc::BiosWaitKey(); }

void PrintNewline() { pc::DosPrintString("\r\n$"); }

void FlushKeys() {
  while (pc::BiosKeyWaiting()) pc::BiosWaitKey();
}
