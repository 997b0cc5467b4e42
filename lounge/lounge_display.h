// The lounge's own display steps: the start-up clear of display memory and
// the showing of a composed frame.
#pragma once

namespace lounge {

// 16800 bytes of every plane from A000:0000 to colour 0 (both pages and
// the hand-off block).
void ClearVideoMemory();
// The start-up's display: mode 0Dh, both pages cleared at a retrace, 40
// bytes a line, page 0 shown and page 1 the back page.
void SetUpLoungeDisplay();
// Copies the WorkBuffer into the back page and shows it; back_page swaps.
void ShowWorkBuffer();

}  // namespace lounge
