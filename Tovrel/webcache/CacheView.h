#pragma once
// The rows of one cache folder as a panel shows them: its sub-folders, then its files.

#include "Tovrel/webcache/CacheLists.h"

#include <QList>
#include <QString>

namespace WebCache {

struct CacheRow {
    QString text;   // decoded
    QString icon;   // "CloseFold" or "Any_File"
    QString ext;    // decoded extension of a file ("" for a folder or "/")
    qint64 size = -1;
    QDateTime lastAccess;
    int tag = 0;    // folder or entry number
};

// An address (or a part of one) decoded for the eye: controls (ESC, CR, LF), direction
// overrides and the other characters that show nothing or turn the text round dropped.
QString shownAddress(const QString &encoded);
// Folder 0 is the root (the hosts). Names are shown as shownAddress gives them.
QList<CacheRow> folderRows(const CacheLists &lists, int folder, int *folders = nullptr, int *files = nullptr);
// The folder's scheme, "://" and its shown key ("http://" for the root).
QString folderStatusText(const CacheLists &lists, int folder);

} // namespace WebCache
