#pragma once
// The FTP site of a panel: its connection record, the listing of a remote folder, the recursive
// collection of a remote tree, and the transfer of one file each way. No windows: failures come
// back as an FtpError whose text the panels show; conflicts are asked through a callback.
//
// Downloads are written beside their target under a temporary name and renamed over it only
// when complete, so a failure (a full disk, a dropped connection) never damages an existing
// file; only the one over an existing file waits for the disk before the rename. Names a server lists are used as local names only when they are single safe names.

#include "Platform/Internet/WinInet.h"
#include "Tovrel/services/ShellNames.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

struct PanelFtpState {
    QString Server;
    QString Port = QStringLiteral("21");
    QString User;
    QString Password;
    bool PassiveMode = false;
    bool ShowFolders = true;
    bool UseTemplforSubFolders = true;
    QString Template = QStringLiteral("*.*");
    bool IsFtpPanel = false;
    QString StartDir;
    QString CurrentDir;
    WinInet::HINTERNET hOpen = 0;
    WinInet::HINTERNET hConnect = 0;
    bool Connected = false;
    QString WorkName;
    QString LocalPath;  // the work's local folders as one line of the works list
};

struct FtpError {
    quint32 number = 0;
    QString operation;
    QString text;  // the failure as the user reads it
};

struct FtpEntry {
    QString name;
    bool folder = false;
    quint64 size = 0;
    WinInet::FILETIME time;
};

// The answers of the conflict dialog, by its button numbers.
enum class Conflict { None = 0, Resume = 1, Replace = 2, Skip = 3, Rename = 4, ReplaceAll = 6, SkipAll = 7, Cancel = 8 };

struct ConflictAsk {
    QString shownName;
    qint64 localSize = 0;
    qint64 remoteSize = 0;
    bool canResume = false;
    bool batch = false;  // more than one file: the "for all" row is offered
    QString iconPath;    // the local file (Windows path) whose icon the question shows
};

struct ConflictReply {
    Conflict answer = Conflict::Cancel;
    // For Rename: the name and the extension as typed ("" for none); the transfer cleans them
    // into a file name.
    QString newName;
    QString newExt;
};

struct TransferHooks {
    // The data of the current file begins to move, `offset` bytes of it already at the target.
    std::function<void(qint64 offset)> begin;
    // Bytes of the current file done so far; false cancels after the block in progress.
    std::function<bool(qint64 done)> progress;
    std::function<ConflictReply(const ConflictAsk &)> conflict;
};

struct UnlinkedDownload;

// The batch values shared by the calls of one batch.
struct TransferBatch {
    int answer = 0;       // 0 one file, 1 several; 7 "Заменить все", 8 "Пропустить все" once given
    bool resumeOK = false;
    // The local folder the last download went into (as given and native) and the letter-case
    // folded names it holds, read once and kept up to date by the batch: the next file of a new
    // name into it is placed without reading the folder again.
    QString folder, nativeFolder;
    QSet<QString> foldedNames;
    // Where the last download was written (a Windows path), and after a rename at its conflict
    // the name and the extension as typed, for a display name ("" without a rename).
    QString placed, newName, newExt;
    // The display names of the folder the last download went into (its Newname.dat), read once.
    QString namesFolder;
    QList<NameRecord> names;
    // Set: a download of a new name that came whole is put under its name only while the next
    // file's first command waits on the server (or by finishDownloads), so the server never
    // waits on the disk. A failure to put it there is that file's, returned by the next call.
    bool overlap = false;
    std::shared_ptr<UnlinkedDownload> unlinked;
    // The batch's next file (a Windows path), "" when not known or none: in an overlapping
    // batch its name is looked up while this file's first command waits on the server, and a
    // name absent then (lookedUp, at lookedUpAt) is not looked up again when its turn comes
    // within a few milliseconds.
    QString next, lookedUp;
    std::chrono::steady_clock::time_point lookedUpAt;
};

enum class TransferResult { Done, Skipped, Failed, Cancelled };

namespace FtpSite {

// The text of a failure of the internet functions (error number and operation).
QString errorText(quint32 number, const QString &operation);
FtpError lastError(const QString &operation);

// Opens the panel's connection from its record (an empty user and password become the
// anonymous login and stay in the record); `status`, when given, is installed on the root
// handle before the login.
bool Connect1(PanelFtpState &state, const QString &agent, FtpError *error,
              WinInet::INTERNET_STATUS_CALLBACK status = {});
void DisConnect1(PanelFtpState &state);
// Makes the folder current ("/" put in front).
bool FtpChangeDir(WinInet::HINTERNET connection, const QString &folder, FtpError *error);

// The entries of a remote folder that the panel shows: its template (per the record) and its
// folder option applied, "." and ".." left out, unsafe names left out and counted. `rows`, when
// given, gets the entries taken from each part of the listing as it arrives (before the call
// ends); false from it ends the listing as failed.
bool listFolder(const PanelFtpState &state, const QString &folder, QList<FtpEntry> *entries, FtpError *error,
                int *refused = nullptr, const std::function<bool(const QList<FtpEntry> &fresh)> &rows = {});

// Every file and folder below `folder` (relative to `base`): files and folders as relative
// paths, a folder's own entries, then each of its sub-folders' in the order met (folders before
// what they hold). Unsafe names are refused; `maxEntries` bounds the tree. `status` gets, for
// each folder listed, "Ищем первый файл внутри папки " and the folder, then "Ищем другие файлы
// внутри папки " while its further entries are read, or "Не найдено ни одного файла внктри
// папки " for a folder without entries or one that cannot be entered or listed: such a folder
// brings nothing, is named in `unreadable` (its failure in `error`) and the walk goes on. False
// only past `maxEntries`.
struct RemoteTree {
    QStringList files;
    QList<quint64> sizes;
    QStringList folders;
    QStringList unreadable;
    int refused = 0;
};
bool FilesRemoteCollection(WinInet::HINTERNET connection, const QString &base, const QString &folder,
                           RemoteTree &tree, FtpError *error, int maxEntries = 1000000,
                           const std::function<void(const QString &)> &status = {});

// One file from the server into localPath (a Windows path). A cancelled download of a new file
// leaves nothing; one over an existing file leaves that file as it was.
TransferResult download(WinInet::HINTERNET connection, const QString &remotePath, const QString &localPath,
                        qint64 remoteSize, TransferBatch &batch, const TransferHooks &hooks, FtpError *error);
// The same from an address already opened (InternetOpenUrl), whose handle the call closes;
// `size` is the answer's length, -1 when not known.
TransferResult downloadOpened(WinInet::HINTERNET data, const QString &localPath, qint64 size, TransferBatch &batch,
                              const TransferHooks &hooks, FtpError *error);
// Puts the batch's last download under its name when it waits for that (an overlapping batch);
// false, with its failure, when it cannot. The files downloaded show whole only after it.
bool finishDownloads(TransferBatch &batch, FtpError *error);
// One local file to remotePath; remoteSize < 0 when no file of that name is on the server. A
// cancelled upload from the file's start deletes what reached the server.
TransferResult upload(WinInet::HINTERNET connection, const QString &localPath, const QString &remotePath,
                      qint64 remoteSize, TransferBatch &batch, const TransferHooks &hooks, FtpError *error);
// The size of a remote file, or -1 when there is none (a folder of that name gives -1 too).
qint64 remoteFileSize(WinInet::HINTERNET connection, const QString &remotePath);

// Whether the server takes restart offsets: "REST 1" accepted (then "REST 0" undoes it). Asked
// once a batch, before its first file.
bool ServerSupportsResume(WinInet::HINTERNET connection);

// Remote operations.
bool makeFolder(WinInet::HINTERNET connection, const QString &path, FtpError *error);
bool rename(WinInet::HINTERNET connection, const QString &from, const QString &to, FtpError *error);
bool deleteFile(WinInet::HINTERNET connection, const QString &path, FtpError *error);
// Deletes a folder with everything below it, files first, each folder after what it holds. A
// refused object stays and the rest goes on; `failed` gets what stayed (relative paths), `each`
// every object before it goes. True when all went; `error` tells the first refusal.
bool deleteTree(WinInet::HINTERNET connection, const QString &base, const QString &folder, FtpError *error,
                QStringList *failed = nullptr, const std::function<void(const QString &)> &each = {});

} // namespace FtpSite
