#pragma once
// The browser cache as lists: one entry per cached http or https address, sorted by address
// (scheme aside, so a host's http and https addresses lie together) without regard to letter
// case in the user's locale order, and one folder per host and per folder of the addresses'
// paths. The folder tree (sub-folders and files of each folder) is kept beside the lists, so a
// folder is listed from its own rows, whatever the sort order of its neighbours.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace WebCache {

struct IECacheEntry {
    QString Url;
    QString LocalFile;  // Windows path
    qint64 Size = 0;
    QDateTime LastAccess;  // UTC
};

struct IECacheFolder {
    QString Key;          // host, or host "/" path, without scheme and trailing "/"
    int FirstEntry = 0;   // first entry (from 1) below the folder
    QString Scheme;       // "http" or "https", of the folder's first entry
    QString address() const { return Scheme + QStringLiteral("://") + Key + u'/'; }
};

// Text comparison of the lists: letter case ignored, the user's locale order.
int compareText(const QString &a, const QString &b);

// The text before the last "/" that precedes the first "?" ("" when none).
QString UrlFolder(const QString &text);
// The address without the part from its last "#".
QString StripUrlFragment(const QString &url);
// The local file (Windows path) of an address's cache entry, "" when not cached.
QString GetCacheEntryLocalFile(const QString &url);
// The folder key of an address: host and path folders, no scheme ("" for other schemes).
QString folderKeyOfUrl(const QString &url);

class CacheLists {
public:
    static CacheLists &shared();

    // Reads the cache again; the status texts go to `status` (panel number, text).
    void LoadIECache(const std::function<void(int, const QString &)> &status = {});
    void clear();
    bool loaded() const { return m_loaded; }

    int entryCount() const { return int(m_entries.size()); }
    int folderCount() const { return int(m_folders.size()); }
    // Numbered from 1.
    const IECacheEntry &entry(int n) const { return m_entries[n - 1]; }
    const IECacheFolder &folder(int n) const { return m_folders[n - 1]; }

    // The number of the folder with this key (text comparison); 0 when there is none.
    int findFolder(const QString &key) const;
    // As the panels look a folder up: the folder's number, else the first folder sorting after
    // key within first..last, else last.
    int FindIECacheFolder(const QString &key, int first, int last) const;
    // Sub-folders and files of a folder (0 is the root: the hosts), in list order.
    QList<int> subFolders(int folder) const { return m_sub.value(folder); }
    QList<int> files(int folder) const { return m_files.value(folder); }
    // Every entry below a folder (its own files and those of every folder under it).
    QList<int> entriesBelow(int folder) const;

    // For tests and the benchmark: the lists from given entries, as a load makes them.
    void build(QList<IECacheEntry> entries);

private:
    QList<IECacheEntry> m_entries;
    QList<IECacheFolder> m_folders;
    QHash<QString, int> m_folderByKey;  // lower-case key -> number
    QHash<int, QList<int>> m_sub;
    QHash<int, QList<int>> m_files;
    bool m_loaded = false;
};

} // namespace WebCache
