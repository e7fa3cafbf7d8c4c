#pragma once
// Test fixtures: archives made by the real archivers in the test's home, events recorded,
// and a look inside ArcFileTable.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcListModel.h"
#include "Druve/ArcTreeModel.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace Fixtures {

// Runs a program in a folder; fails the test (and returns false) when it does not exit with 0.
bool run(const QString &program, const QStringList &args, const QString &workDir,
         QByteArray *output = nullptr);
// Writes files (relative path -> content) under a fresh folder of the home; returns the folder.
QString tree(const QString &folder, const QMap<QString, QByteArray> &files);
// The Windows form of a native path.
QString win(const QString &nativePath);
QByteArray readAll(const QString &nativePath);
void writeAll(const QString &nativePath, const QByteArray &bytes);
// A list model with the image keys of a panel and five columns, in report view.
void preparePanel(ArcListModel &list);
// FullPath of every entry, in table order.
QStringList paths(const ArcFileTable &table);
// Index of the entry whose FullPath is path, or 0.
int indexOf(const ArcFileTable &table, const QString &path);
// The VB date of a calendar date and time.
double vbDate(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0);

// Every event of a table, as text lines ("Status:...", "Progress:p", "Tip:...", "Hide", "Busy:1").
class EventLog {
public:
    explicit EventLog(ArcFileTable &table);
    QStringList lines;
    QList<int> progress;
    int indexOf(const QString &line, int from = 0) const { return int(lines.indexOf(line, from)); }
};

} // namespace Fixtures

// Reaches the table's private operations for the tests.
class ArcFileTableProbe {
public:
    static QString InsFold(ArcFileTable &t, const QString &path, bool fullPaths) { return t.InsFold(path, fullPaths); }
    static qint64 FolderSize(ArcFileTable &t, const QString &path, int index, int &next)
    {
        return t.FolderSize(path, index, next);
    }
    static int FindPathIndex(ArcFileTable &t, const QString &path) { return t.FindPathIndex(path, 1, t.EntryCount()); }
    static int scanStart(const ArcFileTable &t) { return t.m_scanStart; }
    static QString NamePart(const QString &path, int start) { return ArcFileTable::NamePart(path, start); }
    static void InsertEntry(ArcFileTable &t, const ArcEntry &e, int position) { t.InsertEntry(e, position); }
};
