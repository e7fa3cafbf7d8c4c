// The shell's start-up reads of Tovrel.ini (the settings model's copies and the panels' layout),
// then its save: whatever the file holds, the save writes a file the next start reads back to
// the same layout.
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellSettings.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString ini = WinPath::toNative(ShellSettings::IniPath());
    QDir().mkpath(QFileInfo(ini).path());
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(FuzzSupport::bytes(data, size));
    }
    try {
        ShellState state;
        ShellSettings::GetOptions(state, true);
        ShellSettings::ReadLayout(state);
        int busy = 0;
        ShellSettings::Save_ini(state, busy, true);
        ShellState again;
        ShellSettings::GetOptions(again, true);
        ShellSettings::ReadLayout(again);
        for (int panel = 1; panel <= 4; ++panel) {
            const PanelView &a = state.panels[panel], &b = again.panels[panel];
            if (a.View != b.View || a.SortKey != b.SortKey || a.SortOrder != b.SortOrder || a.Widths != b.Widths)
                __builtin_trap();
        }
        if (state.NumPrj != again.NumPrj || state.ToolbarStyle != again.ToolbarStyle)
            __builtin_trap();
    } catch (const Vb::VbError &) {
    }
    QFile::remove(ini);
    return 0;
}
