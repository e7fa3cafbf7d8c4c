#include "Tovrel/panels/ShellPanels.h"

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
    for (int k = 0; k < ArchiverTable::KindCount; ++k) {
        const cArcInfo *info = m_form.ArcInfoObjects[size_t(k)].get();
        if (!info)
            continue;
        copied = true;
        ArchiverRecord &r = table.record(k);
        r.DelKey = info->delKey();
        r.setListDelimPack(info->ListDelimPack());
        r.setListDelimUnPack(info->ListDelimUnPack());
        r.PackKeys = info->packKeys();
        r.PackPath = info->packPath();
        r.SFXKey = info->sfxKey();
        r.UnPackKeys = info->UnpackKeys();
        r.UnpackKeysFullPath = info->UnpackKeysFullPath();
        r.UnPackPath = info->UnpackPath();
    }
    if (!copied)
        table.GetArcOptions();
}
