#pragma once
// What the archive fuzz targets share: the input as a file of a given name, its directory read
// into a list without a window, and a walk into the folders the table holds.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcListModel.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "fuzz/FuzzSupport.h"

#include <exception>

namespace ArcFuzz {

// The directory of the archive at path (a Windows path), already written.
inline void readWritten(const QString &path)
{
    ArcFileTable table;
    ArcListModel list;
    for (ArcImageList *images : {&list.ownIcons(), &list.ownSmallIcons()})
        for (const char *key : {"Root", "DirUp", "CloseFold", "ComExe", "Any_File"})
            images->add(QString::fromLatin1(key));
    list.setViewMode(ArcListView::Report);
    list.setColumnCount(5);
    table.setPreDefinedIconsCount(5);
    try {
        if (!table.ReadList(path, &list))
            return;
        // Every folder of the first few shown, as a panel moving through the archive does.
        int shown = 0;
        for (int i = 1; i <= table.EntryCount() && shown < 8; ++i) {
            const ArcEntry e = table.entry(i);
            if (e.IconKey == QLatin1String("CloseFold")) {
                table.CurrentDir(e.FullPath);
                ++shown;
            }
        }
        table.CurrentDir(QString());
    } catch (const Vb::VbError &) {
        // A display refused by the list (a key it holds twice): reported to the caller.
    }
}

inline void readDirectory(const QString &fileName, const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    readWritten(WinPath::fromNative(FuzzSupport::writeScratch(fileName, FuzzSupport::bytes(data, size))));
}

} // namespace ArcFuzz
