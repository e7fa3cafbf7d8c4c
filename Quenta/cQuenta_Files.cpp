// Text files, folder deletion, the connection state and name input of cQuenta.

#include "Quenta/cQuenta.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file-system object's error for a folder that cannot be removed.
constexpr int kErrFolderNotEmpty = int(0x80070010u);

// Turns the errno left by unlink or rmdir into the number carried by a VbError. The grouping
// decides what the user sees: FolderDeletion::step ends a level silently on permission denied and
// on "not empty", and shows a message for the rest. So EBUSY from rmdir passes quietly, while
// ENOENT is reported.
int errnoToVb(int e)
{
    switch (e) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case EROFS:
    case ETXTBSY:
        return Vb::errPermissionDenied;
    // POSIX lets rmdir report a folder that still has entries with either of these two values.
    case ENOTEMPTY:
    case EEXIST:
        return kErrFolderNotEmpty;
    case ENOENT:
        return Vb::errFileNotFound;
    case ENOSPC:
        return Vb::errDiskFull;
    default:
        return Vb::errPathFileAccess;
    }
}

// Call it only after an operation on f has failed: with no error recorded, the default branch
// still gives a path/file access error.
int fileErrorToVb(const QFileDevice &f)
{
    switch (f.error()) {
    case QFileDevice::PermissionsError:
        return Vb::errPermissionDenied;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
        return Vb::errDeviceIO;
    case QFileDevice::ResourceError:
        return Vb::errDiskFull;
    default:
        return Vb::errPathFileAccess;
    }
}

// The folder error is a negative HRESULT-style number, so its text is given here and not looked
// up.
QString describe(int number)
{
    return number == kErrFolderNotEmpty ? QStringLiteral("Path/File access error") : Vb::errorDescription(number);
}

// ReadTextFile and SaveTextFile end their failures here instead of throwing, so their callers get
// a message box but no error value.
void textFileError(const char *procedure, int number, const QString &description)
{
    Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(number) + QStringLiteral("в пп ")
                      + QLatin1String(procedure) + u' ' + u'\n' + description,
                  Boxes::vbOKOnly);
}

const QString kInternetSettings =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// The connected state as the internet functions keep it for every program of the user.
bool setConnectedState(bool online, const char *source)
{
    try {
        // The stored flag means "offline", so the argument is inverted: online writes 0, offline
        // writes 1.
        return Registry::setDword(Registry::HKEY_CURRENT_USER, kInternetSettings,
                                  QStringLiteral("GlobalUserOffline"), online ? 0u : 1u);
    } catch (const Vb::VbError &e) {
        // The object-error base plus 1000, in 32-bit signed arithmetic.
        const qint32 number = qint32(quint32(e.number()) + quint32(-2147220504));
        // Error 70, for example, leaves as -2147220434. The sum is made unsigned because it may
        // wrap, and signed overflow is undefined in C++.
        throw Vb::VbError(number, e.description(), QLatin1String(source));
    }
}

// One level of the folder deletion; its own errors 70 and "not empty" end it silently.
class FolderDeletion {
public:
    // Deletes in a fixed order: own attributes, then files and links, then subfolders, and the
    // folder itself last, because rmdir takes only an empty one. The recursion returns no result.
    // A subfolder that could not be emptied shows up here as a final rmdir failing with "not
    // empty", which is silent; its siblings are still deleted, but every folder above it, up to
    // the starting one, remains.
    void run(const QString &winPath)
    {
        const QString native = WinPath::toNative(winPath);
        const QByteArray enc = QFile::encodeName(native);
        if (!step([&] { Files::setNativeAttributes(native, Files::vbNormal); }))
            return;
        const QDir dir(native);
        // One listing serves both loops. Hidden and System bring in dot files and broken links,
        // which would otherwise stay behind and make rmdir fail; NoDotAndDotDot keeps the
        // recursion from re-entering this folder or climbing to its parent.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (entries.isEmpty()) {
            step([&] { removeDir(enc); });
            return;
        }
        for (const QFileInfo &e : entries) {
            // isDir follows links, so the isSymLink test is what sends a link to a folder into
            // this loop. The second loop uses the same condition, so an entry is handled by
            // exactly one of them.
            if (e.isDir() && !e.isSymLink())
                continue;
            // Files and links of any kind: a link to a folder goes as a link, never its target.
            const QString path = e.filePath();
            const bool ok = step([&] {
                if (!e.isSymLink())
                    Files::setNativeAttributes(path, Files::vbNormal);
                unlinkPath(QFile::encodeName(path));
            });
            // Reached on permission denied or "not empty": the level stops before its subfolders
            // are touched. After other errors step has shown its message and the loop goes on with
            // the next entry.
            if (!ok)
                return;
        }
        for (const QFileInfo &e : entries) {
            if (e.isDir() && !e.isSymLink())
                FolderDeletion().run(WinPath::fromNative(e.filePath()));
        }
        step([&] { removeDir(enc); });
    }

    // Removes a link itself.
    static void unlinkPath(const QByteArray &enc)
    {
        // Public because SaveTextFile and Del_Folder delete single entries with it; enc must come
        // from QFile::encodeName. Failure throws, so a caller outside step needs its own catch.
        if (::unlink(enc.constData()) != 0)
            throw Vb::VbError(errnoToVb(errno), describe(errnoToVb(errno)));
    }

private:
    static void removeDir(const QByteArray &enc)
    {
        if (::rmdir(enc.constData()) != 0)
            throw Vb::VbError(errnoToVb(errno), describe(errnoToVb(errno)));
    }

    // Runs one step; false when the level must end.
    template <typename F>
    bool step(F f)
    {
        try {
            f();
            return true;
        } catch (const Vb::VbError &e) {
            // The result means "go on", not "succeeded": these two errors give false without a
            // message, while any other VbError is shown and gives true.
            if (e.number() == Vb::errPermissionDenied || e.number() == kErrFolderNotEmpty)
                return false;
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Del_Folder ") + u'\n' + QString::number(e.number())
                              + u' ' + e.description(),
                          Boxes::vbOKOnly);
            return true;
        }
    }
};

} // namespace

QString cQuenta::ReadTextFile(const QString &fPath)
{
    const QString native = WinPath::toNative(fPath);
    const QFileInfo fi(native);
    // A missing file or a folder gives an empty text without a message, so the caller cannot tell
    // it from an empty file.
    if (!fi.exists() || fi.isDir())
        return {};
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly)) {
        const int n = fileErrorToVb(f);
        textFileError("ReadTextFile", n, Vb::errorDescription(n));
        return {};
    }
    const QByteArray bytes = f.read(fi.size());
    // QFileInfo keeps the size it has read, so both lines compare with the same value. Fewer bytes
    // than that count as a failure, and the part already read is dropped.
    if (bytes.size() != fi.size()) {
        textFileError("ReadTextFile", Vb::errInputPastEnd, Vb::errorDescription(Vb::errInputPastEnd));
        return {};
    }
    return CodePage::fromAnsi(bytes);
}

void cQuenta::SaveTextFile(const QString &fPath, const QString &Text)
{
    const QString native = WinPath::toNative(fPath);
    const QFileInfo fi(native);
    try {
        if (Text.isEmpty()) {
            // An empty text for a missing file has nothing to do, and a folder of that name is
            // left alone.
            if (!fi.exists() || fi.isDir())
                return;
            // Deleted without forcing: a read-only file stays and the attempt fails.
            if (Files::nativeAttributes(native) & Files::vbReadOnly)
                throw Vb::VbError(Vb::errPermissionDenied, Vb::errorDescription(Vb::errPermissionDenied));
            FolderDeletion::unlinkPath(QFile::encodeName(native));
            return;
        }
        // Unlike the deletion above, a read-only file is not refused here: its attributes are
        // reset before the save.
        if (fi.exists())
            Files::setNativeAttributes(native, Files::vbNormal);
        // Written as a new file and renamed over the old one, so a failed write loses nothing.
        AtomicFile::SaveFile f(native);
        if (!f.open(QIODevice::WriteOnly))
            throw Vb::VbError(fileErrorToVb(f), Vb::errorDescription(fileErrorToVb(f)));
        const QByteArray bytes = CodePage::toAnsi(Text);
        // A short write skips commit, so the new content never takes the old file's name.
        if (f.write(bytes) != bytes.size() || !f.commit())
            throw Vb::VbError(fileErrorToVb(f), Vb::errorDescription(fileErrorToVb(f)));
        // Must follow commit, since only then does the new file stand under this name.
        Files::setNativeAttributes(native, Files::vbHidden);
    } catch (const Vb::VbError &e) {
        textFileError("SaveTextFile", e.number(), e.description());
    }
}

void cQuenta::Del_Folder(const QString &Path)
{
    const QString native = WinPath::toNative(Path);
    const QFileInfo fi(native);
    // Tested before isDir, which would follow the link and let the deletion empty its target. A
    // failure to remove the link is ignored.
    if (fi.isSymLink()) {
        // A link to a folder is removed as a link; what it points to stays.
        try {
            FolderDeletion::unlinkPath(QFile::encodeName(native));
        } catch (const Vb::VbError &) {
        }
        return;
    }
    // A plain file ends here too, with the same message as a missing folder.
    if (!fi.isDir()) {
        Boxes::MsgBox(QStringLiteral("Папка ") + Path + QStringLiteral(" не существует!"), Boxes::vbCritical);
        return;
    }
    // The folder to delete must not be the current one.
    if (WinPath::isAtOrUnder(WinPath::fromNative(QDir::currentPath()), Path))
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    // Nothing reports whether the tree is gone: refused deletions are silent, so a caller that
    // depends on it must check the folder afterwards.
    FolderDeletion().run(Path);
}

// Besides returning false, this can throw a VbError with the shifted number and this member name
// as its source; SetGlobalOffline does the same.
bool cQuenta::SetGlobalOnline()
{
    return setConnectedState(true, "CWinInetConnection.SetGlobalOnline");
}

bool cQuenta::SetGlobalOffline()
{
    return setConnectedState(false, "CWinInetConnection.SetGlobalOffline");
}

bool cQuenta::InputFileName(QString &FileName, QString &FileExt, const QString &IconFilePath)
{
    const QVariantMap answer =
        Boxes::Dialog(QStringLiteral("frmInputFileName"),
                      {{QStringLiteral("FileName"), FileName},
                       {QStringLiteral("FileExtension"), FileExt},
                       {QStringLiteral("FilePath"), IconFilePath},
                       {QStringLiteral("Caption"), QStringLiteral("Переименование файла или папки")}});
    // A missing OKFlag reads as false and counts as Cancel, which leaves both caller variables as
    // they were.
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return false;
    FileName = answer.value(QStringLiteral("FileName")).toString();
    FileExt = answer.value(QStringLiteral("FileExtension")).toString();
    return true;
}
