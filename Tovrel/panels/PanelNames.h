#pragma once
// Display names on the rows of a panel: the table of the panel's folders (its Newname.dat and
// those of its alternative folders) and the pass that gives each record to the first row that
// fits it (name on disk without regard to case, type text, path number, kind). The rows are
// found through a hash of their texts, so the pass costs one look-up a record.

#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelState.h"

#include <QString>
#include <functional>
#include <vector>

namespace PanelNames {

// The rows the pass works on (0-based).
class Rows {
public:
    virtual ~Rows() = default;
    virtual int count() const = 0;
    virtual QString text(int row) const = 0;
    virtual QString typeText(int row) const = 0;
    virtual QString iconKey(int row) const = 0;
    virtual int pathNumber(int row) const = 0;
    // The row takes a record: its text, for a file its type text (nullptr: unchanged) and
    // the record's 1-based index.
    virtual void take(int row, const QString &text, const QString *typeText, int index) = 0;
};

// The pass of the display names (nnReplaceListNames): records in table order, skipped ones
// included (a long list's texts are read on several threads at once before any row takes one); a row may take several records when a later one names its new text. progress gets
// (records done, count) after each record.
void ReplaceNames(Rows &rows, const NameTable &table, bool urlFlag,
                  const std::function<void(int, int)> &progress = {});
// The same on the rows of a listing (path number from the alternative-folder column, the kind
// as the icon key).
void ReplaceNames(std::vector<PanelRow> &rows, const NameTable &table, bool urlFlag = false);

// The folders of a panel's table (nnLoadPanelTable): the panel's own folder (path number 0),
// then each existing alternative folder i (path number i). The view window at the top
// (no folder): without a current project the parents of the projects root (0) and of the
// archive root (1, when it differs), and nothing further; with one, only the alternative folders.
struct TableFolders {
    int panel = 1;
    QString folder;                             // Get_Path of the panel
    ShellHelpers::PathCollection altFolders;    // PanelAltFolders of the panel
    QString currentProject, prj, arcPrj;        // for the view window at the top
};
void LoadTable(NameTable &table, const TableFolders &folders);

} // namespace PanelNames
