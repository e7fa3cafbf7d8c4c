#pragma once
// What the copy commands' window sources share.

#include "Platform/FileOperation/FileOperation.h"

class ShellPanels;
namespace Forms {
class ListView;
}

namespace CopyRun {

// The progress of a panel's file operation on the status bar: shown on the first report and then
// at most ten times a second (a copy of many small files would otherwise lay out the bar for each
// file), the window painted meanwhile without the user's input; false once the program is asked
// to end.
FileOperation::ProgressHandler statusProgress(ShellPanels &panels);

// Runs a file operation with its progress on the status bar (and the operation's progress
// window); `running` names it while it runs.
FileOperation::Result run(ShellPanels &panels, FileOperation &fo, FileOperation *&running);
// "." as the first row and ".." as the second are not part of a selection.
void deselectDots(Forms::ListView *lv);
// Row index (1-based) selected again.
void reselect(Forms::ListView *lv, int index);

} // namespace CopyRun
