#include "Tovrel/main/panels/ShellPanels.h"

// The archiver settings of the main window into the panels' archiver table (kept apart from the
// archive reader, whose kinds share their name with the settings' kinds).

#include "Quenta/cArcInfo.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/main/Form1.h"

void ShellPanels::GetArcOptions()
{
    ArchiverTable &table = archiverTable();
    // The window's own settings objects when it has them, else the settings file's values.
    bool copied = false;
    for (const auto &info : m_form.ArcInfoObjects) {
        if (info) {
            table.setFrom(*info);
            copied = true;
        }
    }
    if (!copied)
        table.GetArcOptions();
}
