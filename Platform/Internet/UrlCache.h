#pragma once
// The URL cache: downloaded addresses kept as files of the cache folder
// "<settings folder>\Internet Cache", each address as it was visited (its scheme and host
// compared without regard to case), listed in its index file "index.txt" (one entry a line; a
// new entry is a line added at the end, an entry written again a later line for its address,
// which holds; a damaged line is skipped, and the next change then writes the index anew, to
// a new file renamed over the old, as a deletion does).

#include "Platform/Internet/WinInet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace WinInet {

constexpr DWORD NORMAL_CACHE_ENTRY = 0x00000001;
constexpr qint32 S_OK = 0;
constexpr qint32 E_FAIL = qint32(0x80004005u);
constexpr qint32 E_INVALIDARG = qint32(0x80070057u);
constexpr qint32 INET_E_RESOURCE_NOT_FOUND = qint32(0x800C0005u);
constexpr qint32 INET_E_DOWNLOAD_FAILURE = qint32(0x800C0008u);

// One cache entry (times as file times, UTC).
struct INTERNET_CACHE_ENTRY_INFO {
    DWORD dwStructSize = 0;
    QString lpszSourceUrlName;
    QString lpszLocalFileName;  // Windows path of the cached file
    DWORD CacheEntryType = NORMAL_CACHE_ENTRY;
    DWORD dwUseCount = 0;
    DWORD dwHitRate = 0;
    DWORD dwSizeLow = 0;
    DWORD dwSizeHigh = 0;
    FILETIME LastModifiedTime;
    FILETIME ExpireTime;
    FILETIME LastAccessTime;
    FILETIME LastSyncTime;
    QString lpHeaderInfo;
    QString lpszFileExtension;
};

// The cache folder (Windows path).
QString UrlCacheFolder();

// Downloads an address into the cache and gives the local file (Windows path). Offline, a
// cached copy is given and nothing is fetched. S_OK or an error result; nothing is cached on
// failure.
qint32 URLDownloadToCacheFile(void *caller, const QString &url, QString *fileName,
                              DWORD reserved = 0, void *callback = nullptr);
// The entry of an address. Without a buffer, or with *size too small: false,
// ERROR_INSUFFICIENT_BUFFER and the size needed in *size. Not cached: false,
// ERROR_FILE_NOT_FOUND and *size 0.
bool GetUrlCacheEntryInfo(const QString &url, INTERNET_CACHE_ENTRY_INFO *info, DWORD *size);
// Stores bytes as the entry of an address (replacing an older entry).
bool StoreUrlCacheEntry(const QString &url, const QByteArray &bytes, const QString &headers = {});
// One entry to store, for StoreUrlCacheEntries.
struct UrlCacheWrite {
    QString url;
    QByteArray bytes;
    QString headers;
};
// Stores several entries with one durable point: their files written and synced together, then
// their index lines added in one write synced once; an entry is listed only once its file is
// whole. Each entry's cached file (Windows path) in order, "" where it was not stored (a bad
// address, or a write that failed: the others are stored all the same, and the last error is
// set). An address given twice is stored with its later bytes.
QStringList StoreUrlCacheEntries(const QList<UrlCacheWrite> &writes);
// Reserves a new (empty) file of the cache folder for an address; its Windows path.
bool CreateUrlCacheEntry(const QString &url, DWORD expectedSize, const QString &extension, QString *fileName,
                         DWORD reserved = 0);
// Makes a file the entry of an address: a file of the cache folder is taken as it is, another
// one is copied in. The older entry of the address goes.
bool CommitUrlCacheEntry(const QString &url, const QString &localFile, FILETIME expireTime = {},
                         FILETIME lastModifiedTime = {}, DWORD entryType = NORMAL_CACHE_ENTRY,
                         const QString &headers = {}, const QString &extension = {},
                         const QString &originalUrl = {});
bool DeleteUrlCacheEntry(const QString &url);
// Deletes the entries of several addresses in one rewrite of the index; the addresses that had
// no entry or could not be deleted.
QStringList DeleteUrlCacheEntries(const QStringList &urls);
// Enumeration in index order; the pattern is ignored (every entry).
HINTERNET FindFirstUrlCacheEntry(const QString &pattern, INTERNET_CACHE_ENTRY_INFO *info, DWORD *size);
bool FindNextUrlCacheEntry(HINTERNET find, INTERNET_CACHE_ENTRY_INFO *info, DWORD *size);
bool FindCloseUrlCache(HINTERNET find);

// All entries whose file still exists.
QList<INTERNET_CACHE_ENTRY_INFO> urlCacheEntries();
// Every entry's address, in the form it is compared in (fragment cut, fully encoded, scheme and
// host in lower case), with its file (native path), as the index lists them: whether a file is
// still there is the caller's to find out when it opens it.
QHash<QString, QString> urlCacheFiles();

} // namespace WinInet
