// The opener's flip and scrolls, which write the start address just after
// a retrace ends, and its page set-up and clears.
#pragma once

namespace opener {

// Shows the back page; back_page swaps.
void FlipPageAtRetraceEnd();
// 100-step scroll from the shown page to the back page; interrupts are off
// only during each retrace. Leaves back_page at page 0: with page 0 shown
// beforehand that is the new back page, with page 1 the shown one (used
// only just before the final mode set).
void ScrollInPageOne();
// The same with interrupts off throughout: no tick, key or note meanwhile.
void ScrollInPageOneBlocked();
// Page 0 shown, holding the picture that was shown; back_page = page 1.
void ShowPageZero();
// Both pages colour 0, nothing beyond them (the hand-off block stays).
void ClearBothPages();

}  // namespace opener
