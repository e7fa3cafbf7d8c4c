#pragma once
// The display-name pass of a list: items whose name on disk has a record in the table take the
// record's display name; the progress shows on the main window. And the small window helpers.

#include "Tovrel/services/ShellNames.h"

class QImage;
namespace Forms {
class ListView;
class ProgressBar;
class StatusBar;
}

struct NamesProgress {
    Forms::ProgressBar *bar = nullptr;
    Forms::StatusBar *status = nullptr;
};

// pathColumn and indexColumn: the sub-items that hold an item's path number ("AltFlag") and
// receive the index of its record ("NewNameList№").
void nnReplaceListNames(Forms::ListView *list, const NameTable &table, bool urlFlag, int pathColumn, int indexColumn,
                        const NamesProgress &progress = {});

// The large-icon and small-icon views show the same pictures (the small ones everywhere, or
// the large ones).
void EqualizeIconLists(Forms::ListView *listView, bool smallEverywhere);
// Whether a window of that exact name is loaded.
bool IsFormLoaded(const QString &name);
// Icon n of Tovrel.icl in the program folder; false when the library is missing.
bool IconFromLibrary(const QString &appPath, qint32 number, int size, QImage &picture);
