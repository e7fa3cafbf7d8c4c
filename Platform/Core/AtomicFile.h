#pragma once
// Replacing a file whole. The new content goes to a temporary file created exclusively beside
// the target (never a fixed name, so nothing planted there is followed), is synced, takes the
// target's name in one rename, and then the folder is synced so that the new name itself
// survives a power cut. A failure on the way leaves the old file as it was.

#include <QByteArray>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <vector>

namespace AtomicFile {

// QSaveFile whose commit() also syncs the folder of the file it replaced (the folder of the
// final file when the name is a symbolic link, as QSaveFile replaces the link's target).
class SaveFile : public QSaveFile {
public:
    explicit SaveFile(const QString &nativePath) : QSaveFile(nativePath) { setDirectWriteFallback(false); }
    // As QSaveFile::commit, then the folder's sync; false when either fails (the file has its
    // new content when only the folder's sync failed, but its name may not survive a crash).
    // A write refused anywhere, the last buffered bytes and the sync included, fails it and
    // leaves the old file.
    [[nodiscard]] bool commit();

private:
    // The buffered bytes written and the file synced; false with the error string set.
    bool writtenOut();
};

// Writes bytes to a native path through SaveFile. False with error set when the old file
// stays as it was.
bool writeFile(const QString &nativePath, const QByteArray &bytes, QString *error = nullptr);

// rename(2) of a finished temporary file over a target (native paths), then the folder's sync.
// False with errno set when the rename failed; the temporary file is then left to the caller.
bool renameOver(const QString &fromNative, const QString &toNative);
bool renameOver(const char *fromNative, const char *toNative);

// fsync of the folder holding a native path, so its entries (a rename, a new name) are on the
// disk. File systems that cannot sync a folder count as success.
bool syncFolderOf(const QString &nativePath);
bool syncFolderOf(const char *nativePath);

// Several files replaced whole with one durable point: each is written to an unnamed file of its
// own beside its name (a named one made exclusively where the file system has none), and none is
// synced alone; commit() syncs them all together (a few at a time on threads, so the journal
// takes them in few commits), then gives each its name in one link or rename and syncs each
// folder once. A name is only ever given a whole synced file; a name that is a symbolic link is
// replaced, not followed. What a write, sync or naming refused (a full disk) is that file's
// failure: its old file stays, and the others go on.
class Group {
public:
    Group() = default;
    ~Group();  // what was not committed is dropped
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    // Writes bytes for a native path; its number in the group. A failed write is known at once
    // from ok(), and commit() leaves that file alone.
    int add(const QString &nativePath, const QByteArray &bytes);
    // Syncs, names and syncs the folders of the files written; true when all of them made it.
    [[nodiscard]] bool commit();
    // Whether the file has (or, before commit, may still get) its new content under its name.
    bool ok(int i) const { return m_files[size_t(i)].error == 0; }
    QString errorString(int i) const;

private:
    struct File {
        QByteArray path;
        QByteArray temp;  // the named temporary file, "" for an unnamed one
        int fd = -1;
        int error = 0;  // errno of the first step that failed
    };
    std::vector<File> m_files;
};

// fdatasync of open files together, on a few threads after their writing-out is started, so that
// the file system commits them in few journal commits; each file's errno, 0 when synced (file
// systems that cannot sync count as success).
QList<int> syncAll(const QList<int> &fds);

// Folder syncs made by this process so far (diagnostics; tests check writers through it).
quint64 folderSyncCount();

} // namespace AtomicFile
