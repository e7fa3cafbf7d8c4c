#pragma once
// What the copy commands' window sources share.

namespace Forms {
class ListView;
}

namespace CopyRun {

// "." as the first row and ".." as the second are not part of a selection.
void deselectDots(Forms::ListView *lv);
// Row index (1-based) selected again.
void reselect(Forms::ListView *lv, int index);

} // namespace CopyRun
