// Compaction of the database, list-view settings, icons, temporary files and the web-page
// request to the shell.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/cJpeg.h"
#include "Lomdex/NullConv.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Seams.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace Lomdex {

using namespace Dao;

// --- Compaction ----------------------------------------------------------------------------

namespace {
// The hook lives inside a function so that it is constructed on first use, whatever the order in
// which static objects of the program are initialised.
std::function<void(const QString &)> &progressHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Does nothing without an installed hook. CompactAddressDatabase sends a null caption when it ends
// after starting work.
void step(const QString &caption)
{
    if (progressHook())
        progressHook()(caption);
}

// Writes a compacted copy of the database beside target and renames it over target, so an
// older reserve copy is replaced whole or not at all.
void writeReserve(const QString &db, const QString &target)
{
    const QString tmp = target + QStringLiteral(".new");
    // A temporary copy left by an interrupted run is removed first, because DAO refuses to compact
    // into a file that already exists.
    if (Fso::FileExists(tmp))
        Fso::DeleteFile(tmp, true);
    DBEngine::CompactDatabase(db, tmp);
    // If the rename fails, the temporary copy is removed and the failure raised as an error, which
    // stops the compaction in CompactAddressDatabase before the database is touched.
    if (!AtomicFile::renameOver(WinPath::toNative(tmp), WinPath::toNative(target))) {
        QFile::remove(WinPath::toNative(tmp));
        Vb::raise(Vb::errPermissionDenied);
    }
}
} // namespace

void setCompactProgress(std::function<void(const QString &)> hook) { progressHook() = std::move(hook); }

namespace {
const bool compactProgressDeclared =
    Seams::declare(QStringLiteral("Lomdex::setCompactProgress"), [] { return bool(progressHook()); });
}

// Does nothing if the database file does not exist. The reserve copy is made before anything else,
// so an error there means the database itself is not compacted.
void CompactAddressDatabase()
{
    const QString path = GetDatabasePath();
    if (!Fso::FileExists(path))
        return;
    cQuenta &q = cQuenta::instance();
    const QString folder = Fso::GetParentFolderName(path);
    const QString name = Fso::GetFileName(path);
    const QString reserve = ReservePath(path);
    const QString leftover = q.PathAndSlash(folder) + QStringLiteral("~~") + name;
    try {
        step(QStringLiteral("Создание резервной копии базы ..."));
        writeReserve(path, reserve);
        step(QStringLiteral("Подготовка к сжатию базы ..."));
        if (Fso::FileExists(leftover))
            Fso::DeleteFile(leftover, true);
        step(QStringLiteral("Сжатие базы ..."));
        // The compacted copy takes the database's name in one rename while the file is held
        // alone: a failure at any point leaves the database as it was, and is not reported
        // (the reserve copy stays, the next run tries again).
        try {
            DBEngine::CompactInPlace(path);
        } catch (const Vb::VbError &) {
            step(QString());
            return;
        }
        step(QStringLiteral("Удаление старых копий ..."));
        step(QStringLiteral("Перемещение базы ..."));
        // The compacted file is a new one, so the hidden attribute is set again after it has taken
        // the name.
        Files::SetAttr(path, Files::vbHidden);
    } catch (const Vb::VbError &e) {
        // A database that cannot be opened exclusively is an expected case and passes without a
        // message; other errors are shown.
        if (e.number() != errExclusive)
            NullConv::msgError(e, QStringLiteral("LOMDEX.dll\\CompressDB"));
    }
    step(QString());
}

// --- Settings ------------------------------------------------------------------------------

QString GetIniFilePath()
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(LibraryAppPath());
    return q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini");
}

void SaveListViewMode(qint32 list, qint32 mode)
{
    Profile::WritePrivateProfileString(QStringLiteral("LOMDEX"), QStringLiteral("View") + QString::number(list),
                                       QString::number(mode), GetIniFilePath());
}

// The default is used when the key is absent. Stored text that is not a number reads as 0, and so
// does a number too large for the conversion, which raises an error.
qint32 LoadListViewMode(qint32 list, qint32 defaultMode)
{
    const QString v = Profile::GetPrivateProfileString(QStringLiteral("LOMDEX"),
                                                       QStringLiteral("View") + QString::number(list),
                                                       QString::number(defaultMode), 1000, GetIniFilePath());
    try {
        return Vb::CLng(Vb::Val(v));
    } catch (const Vb::VbError &) {
        return 0;
    }
}

// Returns false and leaves picture unchanged when the icon library is absent. size is cast
// directly, so it must be a value of IconSize.
bool ExtractLibraryIcon(qint32 number, int size, QImage &picture)
{
    cQuenta &q = cQuenta::instance();
    const QString path = q.PathAndSlash(LibraryAppPath()) + QStringLiteral("Tovrel.icl");
    if (!Fso::FileExists(path))
        return false;
    return q.Icon_Extract2(path, picture, static_cast<IconSize>(size), number, false, true);
}

// Creates an empty file and returns its path, so the name is already taken on disk. The caller
// owns the file and must delete it. An empty result means it could not be created.
QString GetTempFilePath()
{
    QTemporaryFile f(QDir::tempPath() + QStringLiteral("/cstXXXXXX.tmp"));
    // Without this QTemporaryFile would delete the file when f goes out of scope.
    f.setAutoRemove(false);
    if (!f.open())
        return {};
    // The unique name replaces the XXXXXX of the template when the file is opened, so it is read
    // after open.
    const QString native = f.fileName();
    f.close();
    return WinPath::fromNative(native);
}

QByteArray PictureToJpegBytes(const QImage &picture)
{
    return cJpeg::encode(picture);
}

// --- Web pages -----------------------------------------------------------------------------

namespace {
ShellRequest &shellRequest()
{
    static ShellRequest request;
    return request;
}
} // namespace

void setShellRequest(ShellRequest request) { shellRequest() = std::move(request); }

bool shellRequestInstalled() { return bool(shellRequest()); }

namespace {
const bool declared = Seams::declare(QStringLiteral("Lomdex::setShellRequest"), &shellRequestInstalled);
}

// Without an installed request function the address is dropped silently; shellRequestInstalled
// lets a caller check beforehand.
void SendWebPageToShell(const QString &address)
{
    if (!shellRequest())
        return;
    QByteArray data = CodePage::toAnsi(address);
    // QByteArray does not count its own terminator in its size, so the zero byte is appended to
    // make it part of the data sent.
    data.append('\0');
    shellRequest()(QStringLiteral("Tovrel.exe"), QStringLiteral("webNavigate"), data);
}

} // namespace Lomdex
