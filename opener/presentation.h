// What the opener shows between the input choice and its end: the opening
// pictures, the title with its song, the credit screens and the closing
// scene with its song. Each part returns false when a skip check found a
// skip, and the opener then ends at once.
#pragma once

namespace opener {

void LoadOpenerAssets();
bool ShowTitle();
bool ShowCredits();
// Returns when the closing song has ended.
bool PlayClosingScene();

}  // namespace opener
