#pragma once
// One member of an archive directory, and the kinds of archive the reader knows.

#include <QString>
#include <QtGlobal>

// Kind of archive.
enum class Archive : int { zip = 0, rar = 1, arj = 2, cab = 3 };

struct ArcEntry {
    QString FullPath;      // path as stored, with the archive's own separators
    qint64 Size = 0;       // unpacked size in bytes
    double FileDate = 0;   // VB date (days since 30.12.1899); 0 = none
    QString Attributes;    // "a", "r", "h", "s" or blanks; empty for ZIP local headers
    QString IconKey;       // "CloseFold", "TextFile" or "document"
    QString SmallIconKey;
    int NameStart = 0;     // 1-based start of the member's own name in FullPath
};
