#pragma once
// Replacing a file whole. The new content goes to a temporary file created exclusively beside
// the target (never a fixed name, so nothing planted there is followed), is synced, takes the
// target's name in one rename, and then the folder is synced so that the new name itself
// survives a power cut. A failure on the way leaves the old file as it was.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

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
    bool commit();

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

// Folder syncs made by this process so far (diagnostics; tests check writers through it).
quint64 folderSyncCount();

} // namespace AtomicFile
