/*
 * Keeps folders and their name entries in lists and copies them to and from a shared Disk. AddPath
 * registers a folder, loads its saved entries and returns the number that ties entries to it; Save
 * writes that folder's entries back. Edits made in between are invisible to other tables until
 * Save. Folder and entry numbers count from 1, with 0 meaning none.
 */
#pragma once
// A display-name table kept in memory for the tests of the dialogs: every table object of a
// test shares one Disk (the saved entries per folder, and the folders saved, in order).

#include "Quenta/QuentaHooks.h"

#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QMap>
#include <QStringList>

namespace QuentaTestSupport {

// What every table object of a test shares: the saved entries per folder.
struct Disk {
    QMap<QString, QList<QuentaNameEntry>> saved;  // folder (upper case) -> entries not skipped
    // Gets the path as it was given to AddPath, once per Save, repeats included.
    QStringList saves;
};

class MemoryTable : public QuentaNameTable {
public:
    // Only a reference is kept, so the Disk must outlive the table.
    explicit MemoryTable(Disk &disk) : m_disk(disk) {}
    qint32 AddPath(const QString &path, bool force) override
    {
        const QString key = path.toUpper();
        // A folder saved with an empty list still counts as known; force is needed only for one
        // never saved.
        if (!m_disk.saved.contains(key) && !force)
            return 0;
        m_paths << path;
        const qint32 n = qint32(m_paths.size());
        for (QuentaNameEntry e : m_disk.saved.value(key)) {
            // The saved number belongs to the table that wrote the entry: one saved under folder 1
            // becomes 3 if this is the third path added here.
            e.pathNumber = n;
            m_items << e;
        }
        return n;
    }
    qint32 GetPathNumber(const QString &path) const override
    {
        for (int i = 0; i < m_paths.size(); ++i)
            if (m_paths[i].compare(path, Qt::CaseInsensitive) == 0)
                return i + 1;
        return 0;
    }
    qint32 ListCount() const override { return qint32(m_items.size()); }
    // A number out of range yields a default entry, whereas SetListitem needs one from 1 to
    // ListCount().
    QuentaNameEntry Listitems(qint32 i) const override { return m_items.value(i - 1); }
    void SetListitem(qint32 i, const QuentaNameEntry &e) override { m_items[i - 1] = e; }
    qint32 AddItem(const QString &w, const QString &we, const QString &n, const QString &ne, qint32 icon,
                   qint32 pn) override
    {
        m_items << QuentaNameEntry{w, we, n, ne, icon, pn, false};
        return qint32(m_items.size());
    }
    // item is both the start and the result: pass 0 first, then the last hit to continue. A hit at
    // index 2 sets item to 3, and the next call starts at index 3. Without a hit the outputs keep
    // their values. For icon 1 the extension is ignored.
    bool FindNewName(const QString &w, const QString &we, qint32 pn, qint32 icon, QString &n, QString &ne,
                     qint32 &item) const override
    {
        for (int i = item; i < m_items.size(); ++i) {
            const QuentaNameEntry &e = m_items[i];
            if (e.pathNumber == pn && e.IconType == icon && e.WinName.compare(w, Qt::CaseInsensitive) == 0
                && (icon == 1 || e.WinExtension.compare(we, Qt::CaseInsensitive) == 0)) {
                n = e.NewName;
                ne = e.NewExtension;
                item = i + 1;
                return true;
            }
        }
        return false;
    }
    qint32 FindItemNumber(const QString &, const QString &, const QString &, const QString &, qint32,
                          qint32) const override
    {
        return 0;
    }
    // Replaces the folder's whole saved list. Skipped entries are left out there but stay in this
    // table. pn must come from AddPath, since it indexes m_paths.
    void Save(qint32 pn) override
    {
        QList<QuentaNameEntry> kept;
        for (const QuentaNameEntry &e : m_items)
            if (e.pathNumber == pn && !e.Skipped)
                kept << e;
        m_disk.saved[m_paths[pn - 1].toUpper()] = kept;
        m_disk.saves << m_paths[pn - 1];
    }
    // Unlike the entries, this folder is really made in the file system, with any missing parents.
    bool CreateWinFolder(const QString &path, QString *) override
    {
        return QDir().mkpath(WinPath::toNative(path));
    }
    bool CreateFolder(const QString &, qint32, QString &, const QString &) override { return false; }
    bool DeleteFSO(qint32, const QString &, qint32) override { return false; }

private:
    Disk &m_disk;
    QStringList m_paths;
    QList<QuentaNameEntry> m_items;
};

} // namespace QuentaTestSupport
